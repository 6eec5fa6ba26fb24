#pragma once
#include "app/screens/Janela.h"

// One row of the account menu.
struct ItemMenu {
    QString texto;
    QString icone;
    bool perigo = false;
    std::function<void()> acao;
};

// The small account menu, anchored under the account button.
class MenuConta : public Janela {
    Q_OBJECT
public:
    MenuConta(QString cabecalho, QString detalhe, QList<ItemMenu> itens, double ancoraDireita, double ancoraBaixo);

    QString cabecalho() const { return cabecalho_; }
    QString detalhe() const { return detalhe_; }
    const QList<ItemMenu>& itens() const { return itens_; }
    double ancoraDireita() const { return direita_; }
    double ancoraBaixo() const { return baixo_; }
    void tocar(int i);  // a tap on row i: close, then act

    void montarCartao(double largura, double altura) override;

private:
    QString cabecalho_, detalhe_;
    QList<ItemMenu> itens_;
    double direita_, baixo_;
};
