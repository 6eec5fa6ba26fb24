#pragma once
#include "ui/Animacao.h"
#include "runtime/Node.h"
#include <QColor>
#include <QList>
#include <QPair>
#include <QPointer>

class Shape;

// A window onto taller content: drag to scroll, glide on release, elastic
// ends and a thin bar. The shared `arrastou` flag tells tap targets that
// the current touch became a drag.
class Rolagem : public Node {
    Q_OBJECT
public:
    Rolagem(Node* conteudo, double w, double h, Node* parent = nullptr);
    ~Rolagem() override;

    Node* conteudo() const { return conteudo_; }
    double excesso() const;
    double larguraVisivel() const { return w_; }
    double alturaVisivel() const { return h_; }
    bool arrastando() const { return arrastando_; }
    bool deslizando() const { return inercia_.ativo(); }
    double velocidade() const { return velocidade_; }
    Shape* barra() const { return barra_; }

    void mostrar(double y0, double y1);
    void encerrar();  // drops listeners and the glide

    // Vertical spans of the content's rows, in content coordinates: a glide
    // that comes to rest with the bottom edge inside one settles to its edge.
    using Faixas = QList<QPair<double, double>>;
    void setLinhas(const Faixas& linhas) { linhas_ = linhas; }
    const Faixas& linhas() const { return linhas_; }
    // Tells that there is more: a fade into `fundo` at each edge with content
    // beyond it, and the bar kept in sight at rest.
    void sinalizar(const QColor& fundo);
    // A small down chevron shown while there is more below; the owner places
    // it just under the window (the window's mask would clip it).
    Node* indicadorMais();
    Shape* fadeTopo() const { return fadeTopo_; }
    Shape* fadeBase() const { return fadeBase_; }

    // The direct children's vertical spans, overlapping ones merged, shifted by `dy`.
    static Faixas linhasDe(const Node* conteudo, double dy = 0);
    // The tallest window up to `altura` whose bottom edge cuts no span.
    static double alturaSemCorte(const Faixas& linhas, double altura);
    static constexpr double BARRA_REPOUSO = 0.6;  // the bar's opacity at rest when signalled
    static constexpr double PASSO_RODA = 48;      // dp the content moves per wheel step

    // Whether the current touch on `n`'s stage became a scroller drag; false off stage.
    static bool arrastou(const Node* n);
    static void setArrastou(const Node* n, bool v);

protected:
    QRectF contentRect() const override { return QRectF(0, 0, w_, h_); }
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void apertar(const PointerEvent& e);
    void mover(const PointerEvent& e);
    void rodar(PointerEvent& e);
    void soltar();
    void passoInercia();
    void desenharBarra();
    double limitar(double y, bool elastico) const;
    void pararSeguir();
    double alturaConteudo() const;
    double repousoSemCorte(double y) const;
    void atualizarSinais();
    void desenharFade(Shape* s, bool base, double altura);
    double alturaFade(bool base) const;
    void repousarBarra();

    QPointer<Node> conteudo_;
    Shape* barra_ = nullptr;
    Shape* fadeTopo_ = nullptr;
    Shape* fadeBase_ = nullptr;
    Faixas linhas_;
    QPointer<Node> mais_;
    QColor fundo_;
    double alturaFadeTopo_ = -1, alturaFadeBase_ = -1;
    double w_, h_;
    bool arrastando_ = false;
    double velocidade_ = 0;
    double yToque_ = 0, yConteudoToque_ = 0;
    double yUltimo_ = 0;
    qint64 tUltimo_ = 0;
    Passo inercia_;
    QPointer<Node> raiz_;
    int idMover_ = 0, idSoltar_ = 0;
    int dedo_ = 0;
    bool encerrada_ = false;
};
