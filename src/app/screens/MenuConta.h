#pragma once
#include "app/screens/Janela.h"

#include "runtime/Shape.h"

// One row of the account menu.
struct ItemMenu {
    QString texto;
    QString icone;
    bool perigo = false;
    std::function<void()> acao;
};

// The small account menu, anchored under the account button: its right
// edge meets the anchor's, kept 8 dp inside the window.
class MenuConta : public Janela {
    Q_OBJECT
public:
    static constexpr double ESCURO_MENU = 0.35;

    MenuConta(QString cabecalho, QString detalhe, QList<ItemMenu> itens, double ancoraDireita, double ancoraBaixo);
    ~MenuConta() override;

    QString cabecalho() const { return cabecalho_; }
    QString detalhe() const { return detalhe_; }
    const QList<ItemMenu>& itens() const { return itens_; }
    double ancoraDireita() const { return direita_; }
    double ancoraBaixo() const { return baixo_; }
    void tocar(int i);  // a tap on row i: close, then act; nothing once closing

    void montarCartao(double largura, double altura) override;
    void fechar() override;

    // The rows of the last layout, and the one shown pressed (-1: none).
    QList<Node*> linhas() const;
    int realcada() const { return realcada_; }

protected:
    double opacidadeEscuro() const override { return ESCURO_MENU; }

private:
    void apertar(int i);
    void realcar(int i);
    void pararSeguir();

    QString cabecalho_, detalhe_;
    QList<ItemMenu> itens_;
    double direita_, baixo_;
    QList<QPointer<Shape>> linhas_;
    int realcada_ = -1;
    QPointer<Node> raiz_;
    int idMover_ = 0, idSoltar_ = 0;
};
