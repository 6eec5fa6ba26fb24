#pragma once
#include "app/screens/FichaConta.h"
#include "app/screens/Janela.h"
#include "data/Conta.h"
#include <QPointer>
#include <functional>

// Every remembered account as a chip, for a screen that has room for only
// some of them. A tap closes the window, then hands the account over.
class JanelaContas : public Janela {
    Q_OBJECT
public:
    explicit JanelaContas(std::function<void(const Conta&)> escolher);

    void montarCartao(double largura, double altura) override;
    void escolher(int i);  // a tap on chip i; nothing once closing

    const QList<QPointer<FichaConta>>& fichas() const { return fichas_; }

private:
    std::function<void(const Conta&)> escolher_;
    QList<QPointer<FichaConta>> fichas_;
};
