#pragma once
#include "app/screens/Janela.h"

// The alert: a title, an optional text and icon, and a row of buttons.
// Each button closes the alert first, then runs its action.
class JanelaAviso : public Janela {
    Q_OBJECT
public:
    JanelaAviso(QString titulo, QString texto, QList<EspecBotao> botoes, QString icone = {});

    QString titulo() const { return titulo_; }
    QString texto() const { return texto_; }
    QString icone() const { return icone_; }
    const QList<EspecBotao>& botoes() const { return botoes_; }
    // What a tap on button i does.
    void tocar(int i);

    void montarCartao(double largura, double altura) override;

private:
    QString titulo_, texto_, icone_;
    QList<EspecBotao> botoes_;
};
