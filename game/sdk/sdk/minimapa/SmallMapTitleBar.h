#pragma once
#include "runtime/Node.h"
#include <QPointer>

class Shape;
class Text;

// The minimap's title bar: the battle's difficulty (or the room's own
// title) on a navy strip as wide as the minimap, and the barrier count.
class SmallMapTitleBar : public Node {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(QString barrier READ barrier)
    Q_PROPERTY(bool enableExit READ enableExit WRITE setEnableExit)
public:
    static constexpr int ALTURA = 18;

    explicit SmallMapTitleBar(int largura, Node* parent = nullptr);
    QString title() const;
    void setTitle(const QString& t);
    QString barrier() const;
    Q_INVOKABLE void setBarrier(int a, int b);
    bool enableExit() const { return saida_; }
    void setEnableExit(bool on) { saida_ = on; }
    Q_INVOKABLE void dispose();

private:
    void centrar();
    int largura_;
    QPointer<Text> titulo_;
    QPointer<Text> barreira_;
    bool saida_ = false;
};
