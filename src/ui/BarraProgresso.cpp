/*
 * Draws a progress bar in layers: a fixed frame and track, then fill, sparks and stars that
 * desenhar() clears and redraws. The percentage exists twice at the same spot, one light copy and
 * one dark, and their masks meet at the fill's end so that they read as one figure. Stripes, shine
 * and twinkle follow the clock time passed in, while sparks advance by dt, so the caller has to
 * keep the two consistent.
 */
#include "ui/BarraProgresso.h"
#include "base/Medidas.h"
#include "runtime/Random.h"
#include "runtime/Shape.h"
#include "ui/Desenho.h"
#include "ui/Rotulo.h"
#include "ui/Texto.h"
#include <QPainterPath>
#include <cmath>

namespace {
using M = Medidas;
const double PI = 3.14159265358979323846;
}  // namespace

BarraProgresso::BarraProgresso(double w, double h, qint64 agora, Node* parent)
    : Node(parent), w_(w), h_(h), proximaPiscada_(agora + 900)
{
    setName(QStringLiteral("barraProgresso"));
    // The fill lies deeper than the frame's inner edge, which leaves a dark gap between them: at h
    // = 20, inset_ is 3.2, borda 1.8 and hf_ 13.6.
    inset_ = std::max(2.0, h * 0.16);
    hf_ = h - 2 * inset_;
    auto* moldura = new Shape(this);
    moldura->beginGradientFill(Gradient::linear({0, 0}, {0, h}, {{0, M::cor(M::OURO_TOPO)}, {1, M::cor(M::OURO_2)}}));
    moldura->drawRoundRect(0, 0, w, h, h / 2);
    moldura->endFill();
    const double borda = std::max(1.5, h * 0.09);
    moldura->beginFill(M::cor(M::CAMPO));
    moldura->drawRoundRect(borda, borda, w - 2 * borda, h - 2 * borda, (h - 2 * borda) / 2);
    moldura->endFill();
    cheio_ = new Shape(this);
    centelhas_ = new Shape(this);
    centelhas_->setBlendAdd(true);
    estrelas_ = new Shape(this);

    // The figure twice: light over the track, dark through a window that follows the fill.
    janelaClara_ = new Node(this);
    rotulo_ = Texto::criar(QStringLiteral("0%"), 12, M::cor(M::TEXTO), QString::fromLatin1(M::INTER_700));
    Texto::sombra(rotulo_, 1, 3, 0.8);
    janelaClara_->addChild(rotulo_);
    janelaOuro_ = new Node(this);
    rotuloOuro_ = Texto::criar(QStringLiteral("0%"), 12, M::cor(M::OURO_TEXTO), QString::fromLatin1(M::INTER_700));
    janelaOuro_->addChild(rotuloOuro_);
    Texto::centrar(rotulo_, 0, 0, w_, h_);
    Texto::centrar(rotuloOuro_, 0, 0, w_, h_);
    // cheioMostrado_ starts at -1, so this call sets up the windows even though the fill is 0.
    mostrarPorcento(0, 0);
}

void BarraProgresso::desenhar(double porcento, qint64 agora, double dt, bool faiscas, qint64 brilhoEm)
{
    const double trilha = w_ - 2 * inset_;
    // Rounding to whole units lets mostrarPorcento() skip its masks while small gains leave the
    // width unchanged. With trilha = 293.6, 50 % gives 146.8, drawn as 147.
    const double cheio = std::round(trilha * std::clamp(porcento, 0.0, 100.0) / 100);
    desenharCheio(cheio, agora, brilhoEm);
    mostrarPorcento(porcento, cheio);
    // The last argument governs only the release of new sparks; those in flight still move and
    // fade.
    moverFaiscas(inset_ + cheio, dt, faiscas && cheio > 0 && cheio < trilha);
    desenharEstrelas(agora);
}

void BarraProgresso::desenharCheio(double cheio, qint64 t, qint64 brilhoEm)
{
    Shape* f = cheio_;
    f->clear();
    if (cheio <= 0)
        return;
    const double inset = inset_, hf = hf_, raio = hf / 2;
    // A fill narrower than its height could not keep its round ends, so the drawn width has a
    // floor. mostrarPorcento() must use the same floor, or the figure would change colour away
    // from the gold's edge.
    const double largura = std::max(cheio, hf);
    f->beginGradientFill(Gradient::linear({0, inset}, {0, inset + hf},
                                          {{0, M::cor(M::OURO_CLARO)}, {0.5, M::cor(M::OURO)}, {1, M::cor(M::OURO_2)}}));
    f->drawRoundRect(inset, inset, largura, hf, raio);
    f->endFill();
    QPainterPath clip;
    clip.addRoundedRect(inset, inset, largura, hf, raio, raio);
    // Moving diagonal stripes, clipped to the fill.
    const double passo = hf * 1.2;
    // The shift wraps after exactly one stripe step, so the pattern repeats without a jump. With
    // hf = 10 the step is 12 and the speed 16 a second, a cycle of 0.75 s.
    const double deslocamento = std::fmod(t / 1000.0 * hf * 1.6, passo);
    QPainterPath listras;
    for (double x = inset - passo * 2 + deslocamento; x < inset + cheio; x += passo) {
        QPainterPath p;
        p.moveTo(x, inset + hf);
        p.lineTo(x + hf * 0.5, inset + hf);
        p.lineTo(x + hf * 1.1, inset);
        p.lineTo(x + hf * 0.6, inset);
        p.closeSubpath();
        listras.addPath(p);
    }
    f->beginFill(Qt::white, 0.16);
    f->drawPath(listras.intersected(clip));
    f->endFill();
    // The shine crossing the fill.
    const double fase = double(t % FAIXA_MS) / FAIXA_MS;
    // The band starts just left of the fill and ends beyond its right end: with hf = 10 and cheio
    // = 100, bx goes from inset - 20 to inset + 120.
    const double bx = inset - hf * 2 + fase * (cheio + hf * 4);
    QPainterPath brilho;
    brilho.addRect(bx, inset, hf * 2, hf);
    f->beginGradientFill(Gradient::linear({bx, 0}, {bx + hf * 2, 0},
                                          {{0, QColor(255, 255, 255, 0)}, {0.5, QColor(255, 255, 255, 110)},
                                           {1, QColor(255, 255, 255, 0)}}));
    f->drawPath(brilho.intersected(clip));
    f->endFill();
    if (brilhoEm > 0 && t - brilhoEm < BRILHO_MS) {
        // Half a sine wave: the white layer rises from 0 to an opacity of 0.55 at 210 ms and fades
        // out again by 420 ms.
        const double k = std::sin(PI * (t - brilhoEm) / double(BRILHO_MS));
        f->beginFill(Qt::white, 0.55 * k);
        f->drawRoundRect(inset, inset, largura, hf, raio);
        f->endFill();
    }
}

void BarraProgresso::mostrarPorcento(double porcento, double cheio)
{
    // Rounding down shows 99.9 as 99%, so 100% appears only once the value gets there.
    const QString texto = QStringLiteral("%1%").arg(int(std::floor(porcento)));
    if (rotulo_->text() != texto) {
        rotulo_->setText(texto);
        rotuloOuro_->setText(texto);
        Texto::centrar(rotulo_, 0, 0, w_, h_);
        Texto::centrar(rotuloOuro_, 0, 0, w_, h_);
    }
    if (cheio == cheioMostrado_)
        return;
    cheioMostrado_ = cheio;
    // Each window shows its copy on its side of the fill's end; an empty mask would show
    // all, so a window with nothing to show is hidden instead.
    const double fim = cheio > 0 ? inset_ + std::max(cheio, hf_) : 0;
    janelaOuro_->setVisible(fim > 0);
    const bool vazia = fim < w_ - inset_;  // some track left beyond the fill
    janelaClara_->setVisible(vazia);
    QPainterPath ouro, clara;
    ouro.addRect(0, 0, fim, h_);
    // This window reaches one bar height above and below the bar, which leaves room for the light
    // label's shadow.
    clara.addRect(fim, -h_, w_ - fim, 3 * h_);
    if (fim > 0)
        janelaOuro_->setMask(ouro);
    if (vazia)
        janelaClara_->setMask(clara);
}

void BarraProgresso::moverFaiscas(double ponta, double dt, bool soltar)
{
    if (soltar) {
        // The fraction carries over between calls: at 26 a second and dt = 0.02, each call adds
        // 0.52, so a spark comes about every second call. At the cap a due spark is dropped rather
        // than owed, so no burst follows when room appears.
        acumulado_ += FAISCAS_POR_S * dt;
        while (acumulado_ >= 1) {
            acumulado_ -= 1;
            if (int(faiscas_.size()) >= MAX_FAISCAS)
                continue;
            const double ang = PI + (Random::unit() - 0.5) * 1.4;
            const double v = M::pxf(40 + 70 * Random::unit());
            faiscas_.push_back({ponta, inset_ + hf_ * Random::unit(), std::cos(ang) * v, std::sin(ang) * v - M::pxf(20),
                                0.45 + 0.5 * Random::unit(), 0});
        }
    }
    Shape* c = centelhas_;
    c->clear();
    for (auto it = faiscas_.begin(); it != faiscas_.end();) {
        it->idade += dt;
        // Removing spent sparks first keeps k above 0 in the drawing below.
        if (it->idade >= it->vida) {
            it = faiscas_.erase(it);
            continue;
        }
        it->vy += M::pxf(90) * dt;  // a light pull downward
        it->x += it->vx * dt;
        it->y += it->vy * dt;
        const double k = 1 - it->idade / it->vida;
        c->beginFill(M::cor(M::OURO_CLARO), 0.9 * k);
        c->drawCircle(it->x, it->y, std::max(0.8, M::pxf(1.6) * k));
        c->endFill();
        ++it;
    }
}

void BarraProgresso::desenharEstrelas(qint64 t)
{
    // piscadaEm_ is -1 between twinkles, and a new star is picked only then, so one star twinkles
    // at a time.
    if (piscadaEm_ < 0 && t >= proximaPiscada_) {
        piscadaEm_ = t;
        estrelaPiscando_ = int(Random::below(5));
    }
    double brilho = 0;
    if (piscadaEm_ >= 0) {
        const double f = double(t - piscadaEm_) / PISCADA_MS;
        if (f >= 1) {
            piscadaEm_ = -1;
            proximaPiscada_ = t + 700 + qint64(Random::below(1900));
        } else {
            brilho = std::sin(PI * f);
        }
    }
    Shape* s = estrelas_;
    s->clear();
    for (int i = 0; i < 5; ++i) {
        const double cx = w_ * (i + 1) / 6.0;
        // The chosen star keeps the lighter colour after its twinkle ends, until another is
        // picked.
        const bool pisca = i == estrelaPiscando_;
        const double r = M::pxf(4.5) * (pisca ? 1 + 0.7 * brilho : 1);
        if (pisca && brilho > 0) {
            s->beginFill(M::cor(M::OURO_CLARO), 0.35 * brilho);
            s->drawCircle(cx, 0, r * 2.2);
            s->endFill();
        }
        Desenho::estrelaCheia(*s, cx, 0, r, M::cor(pisca ? M::OURO_CLARO : M::OURO));
    }
}
