#pragma once
#include "ui/Animacao.h"
#include "runtime/Node.h"
#include <QPointer>
#include <functional>

class Rotulo;
class Shape;

// The launcher's push button: kinds gold, normal, danger, icon and link,
// with press feedback, a busy spinner and, on gold, a shine.
class Botao : public Node {
    Q_OBJECT
public:
    enum class Tipo { Ouro, Normal, Perigo, Icone, Link };
    Q_ENUM(Tipo)
    // Which side of the label the icon sits on.
    enum class Lado { Direita, Esquerda };

    Botao(Tipo tipo, const QString& rotulo, double larguraDp = 0, double alturaDp = 46,
          const QString& icone = QString(), Lado iconeLado = Lado::Direita, double tamTextoDp = 15,
          Node* parent = nullptr);
    ~Botao() override;

    // Runs on a completed tap; encerrar() clears it.
    std::function<void()> aoTocar;

    Tipo tipo() const { return tipo_; }
    int larguraPx() const { return w_; }
    int altura() const { return h_; }
    void mover(double nx, double ny);

    bool ligado() const { return ligado_; }
    void setLigado(bool v);
    bool ocupado() const { return ocupado_; }
    void setOcupado(bool v);
    bool apertado() const { return apertado_; }
    void textoBotao(const QString& texto);
    void brilharSozinho();

    // Parts, for layout code and tests.
    Node* corpo() const { return corpo_; }
    // Null when the button was built with an empty label.
    Rotulo* rotulo() const { return rotulo_; }
    Shape* fundo() const { return fundo_; }
    Node* faixaBrilho() const { return faixa_; }
    Shape* roda() const { return roda_; }
    bool brilhando() const { return inicioBrilho_ >= 0; }
    bool brilhoAutomatico() const { return brilhoAutomatico_; }

    void encerrar();

protected:
    // Local, unscaled bounds, also used to tell whether a pressed finger has left.
    QRectF contentRect() const override { return QRectF(0, 0, w_, h_); }
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void desenharFundo(bool apertado);
    void aplicarFiltros();
    void apertar(int dedo);
    void soltar(bool tocar);
    void escalar(double k);
    void passarBrilho();
    void passoBrilho();
    void garantirPassoBrilho();
    void pararSeguir();
    void girar();

    Tipo tipo_;
    int w_ = 0, h_ = 0;
    Shape* fundo_ = nullptr;
    Node* corpo_ = nullptr;
    Rotulo* rotulo_ = nullptr;
    Node* faixa_ = nullptr;  // clip of the shine band
    Shape* banda_ = nullptr;
    Shape* roda_ = nullptr;
    Shape* realce_ = nullptr;  // gold only: the top highlight line
    int dedo_ = 0;
    bool ligado_ = true;
    bool ocupado_ = false;
    bool apertado_ = false;
    bool brilhoAutomatico_ = false;
    qint64 proximoBrilho_ = 0;
    qint64 inicioBrilho_ = -1;
    bool temRepouso_ = false;
    double xRepouso_ = 0, yRepouso_ = 0;
    Passo giro_, brilho_;
    // Guarded pointer: the root may be destroyed before the button removes its hooks.
    QPointer<Node> raiz_;
    int idMover_ = 0, idSoltar_ = 0;
};
