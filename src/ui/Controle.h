#pragma once
#include "runtime/Node.h"
#include <QVariant>
#include <functional>

// The state holder every small control carries.
struct ValorObj {
    QVariant v;  // bool for the checkbox and the switch, int index for segments
};

// A checkbox, switch or segmented choice: its state lives in valorObj.
class Controle : public Node {
    Q_OBJECT
public:
    explicit Controle(Node* parent = nullptr) : Node(parent) {}
    ValorObj valorObj;
    std::function<void(const QVariant&)> aoMudar;
    std::function<void()> redesenhar;  // draws the look of valorObj.v
};
