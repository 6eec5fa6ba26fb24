#pragma once
#include "app/screens/Janela.h"

#include "ui/Botao.h"

// The alert: a title, an optional text and icon, and its buttons in one
// right-aligned row, or stacked at full width when the row does not fit.
// Each button closes the alert first, then runs its action.
class JanelaAviso : public Janela {
    Q_OBJECT
public:
    JanelaAviso(QString titulo, QString texto, QList<ModeloBotao> botoes, QString icone = {});

    QString titulo() const { return titulo_; }
    QString texto() const { return texto_; }
    QString icone() const { return icone_; }
    const QList<ModeloBotao>& botoes() const { return botoes_; }
    // What a tap on button i does; nothing once the alert is closing.
    void tocar(int i);

    void montarCartao(double largura, double altura) override;

    // The buttons of the last layout, in the given order.
    QList<Botao*> botoesMontados() const;
    bool empilhados() const { return empilhados_; }

private:
    QString titulo_, texto_, icone_;
    QList<ModeloBotao> botoes_;
    QList<QPointer<Botao>> montados_;
    bool empilhados_ = false;
};
