#pragma once
#include <QObject>
#include <functional>

// What the game calls back by name: the money check's continuation
// (continuar) or an alert's answer (responder). Runs its function once and
// then goes, which also detaches it from whatever it listened to.
class ContinuacaoPasse : public QObject {
    Q_OBJECT
public:
    explicit ContinuacaoPasse(std::function<void(int)> fn, QObject* parent = nullptr)
        : QObject(parent), fn_(std::move(fn))
    {
    }
    bool usada() const { return usada_; }
    // Never runs; goes at the next turn of the loop.
    void cancelar()
    {
        usada_ = true;
        fn_ = nullptr;
        deleteLater();
    }

public slots:
    void continuar() { responder(0); }
    void responder(int codigo)
    {
        if (usada_)
            return;
        usada_ = true;
        auto fn = std::move(fn_);
        fn_ = nullptr;
        deleteLater();
        if (fn)
            fn(codigo);
    }

private:
    std::function<void(int)> fn_;
    bool usada_ = false;
};
