#pragma once
#include "runtime/Node.h"
#include <QPointer>
#include <functional>

#include "ui/Botao.h"
#include "ui/Painel.h"
#include "runtime/Shape.h"

// A button of an alert: label, kind and action.
struct ModeloBotao {
    QString texto;
    Botao::Tipo tipo = Botao::Tipo::Normal;
    std::function<void()> acao;
};

// Base of the modal windows: a card over a dimmed backdrop that covers the
// whole stage. A window never reopens once it starts closing.
class Janela : public Node {
    Q_OBJECT
public:
    static constexpr double ESCURO = 0.66;  // backdrop opacity of a plain window

    Janela();
    ~Janela() override;

    bool fechavel() const { return fechavel_; }
    void setFechavel(bool f) { fechavel_ = f; }
    std::function<void()> aoFechar;

    // Lays the window out for the safe-area size: backdrop, then a new card.
    virtual void montar(double largura, double altura);
    virtual void montarCartao(double, double) {}
    virtual void mostrar();
    virtual void fechar();
    bool aberta() const;
    bool fechando() const { return fechando_; }
    bool mostrada() const { return mostrada_; }
    Painel* cartao() const { return cartao_; }
    Shape* escuro() const { return escuro_; }
    double larguraPx() const { return largura_; }
    double alturaPx() const { return altura_; }

    // An alert with these buttons; the caller opens it with abrirJanela.
    static Janela* aviso(const QString& titulo, const QString& texto, const QList<ModeloBotao>& botoes,
                         const QString& icone = {}, bool fechavel = true);

    // The whole stage in the window layer's coordinates, which the backdrop
    // covers; set by whoever lays the window out. Empty: the laid-out size.
    QRectF areaTotal() const { return areaTotal_; }
    void setAreaTotal(const QRectF& r) { areaTotal_ = r; }

protected:
    // Backdrop opacity while fully shown; the account menu dims less.
    virtual double opacidadeEscuro() const { return ESCURO; }
    virtual void aoTocarFundo();

private:
    void tirar();

    bool fechavel_ = true;
    bool fechando_ = false;
    bool mostrada_ = false;
    double largura_ = 0, altura_ = 0;
    QRectF areaTotal_;
    Shape* escuro_ = nullptr;
    QPointer<Painel> cartao_;
};
