#pragma once
#include "runtime/Node.h"
#include <QPointer>
#include <vector>

class Rotulo;
class Shape;

// A gold progress bar: a gold frame round a dark track, a striped fill with
// a shine crossing it, sparks flying back from the fill's end, five stars on
// the top edge (one twinkling now and then) and the percentage inside, dark
// where it lies on the gold and light on the track. Its owner drives it once
// per frame with the value and the clock.
class BarraProgresso : public Node {
    Q_OBJECT
public:
    static constexpr qint64 FAIXA_MS = 2000;    // the shine crosses the fill this often
    static constexpr qint64 BRILHO_MS = 420;    // the gleam at 100 %
    static constexpr qint64 PISCADA_MS = 750;   // a star's twinkle
    static constexpr double FAISCAS_POR_S = 26;
    static constexpr int MAX_FAISCAS = 40;

    // Sizes in pixels; `agora` is the clock time the first twinkle counts from.
    BarraProgresso(double largura, double altura, qint64 agora, Node* parent = nullptr);

    // Redraws for `porcento` (0 to 100) at clock time `agora`, `dt` seconds after the last
    // call. Sparks fly only when `faiscas` is on; `brilhoEm` is when the gleam began (0: not).
    void desenhar(double porcento, qint64 agora, double dt, bool faiscas, qint64 brilhoEm);

    double largura() const { return w_; }
    double altura() const { return h_; }
    int faiscas() const { return int(faiscas_.size()); }
    Rotulo* rotulo() const { return rotulo_; }
    Rotulo* rotuloSobreOuro() const { return rotuloOuro_; }

private:
    struct Faisca {
        double x, y, vx, vy, vida, idade;
    };
    void desenharCheio(double cheio, qint64 agora, qint64 brilhoEm);
    void moverFaiscas(double ponta, double dt, bool soltar);
    void desenharEstrelas(qint64 agora);
    void mostrarPorcento(double porcento, double cheio);

    double w_, h_, inset_, hf_;
    Shape* cheio_ = nullptr;
    Shape* centelhas_ = nullptr;
    Shape* estrelas_ = nullptr;
    Rotulo* rotulo_ = nullptr;
    Rotulo* rotuloOuro_ = nullptr;
    Node* janelaOuro_ = nullptr;
    Node* janelaClara_ = nullptr;
    double cheioMostrado_ = -1;
    double acumulado_ = 0;
    std::vector<Faisca> faiscas_;
    qint64 proximaPiscada_ = 0, piscadaEm_ = -1;
    int estrelaPiscando_ = 0;
};
