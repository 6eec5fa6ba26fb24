#pragma once
#include <QObject>

// A holder of one animated number, for counting figures up.
class Numero : public QObject {
    Q_OBJECT
    Q_PROPERTY(double v READ v WRITE setV)
public:
    explicit Numero(double v = 0, QObject* parent = nullptr) : QObject(parent), v_(v) {}
    double v() const { return v_; }
    void setV(double v) { v_ = v; }

private:
    double v_;
};
