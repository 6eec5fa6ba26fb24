/*
 * Builds a push button from a background, a centred body of icon and label and, on the gold type,
 * a sweeping band of light, and turns pointer events into taps. A press starts in apertar(), which
 * also listens on the stage's root so that it can follow the finger outside the button; soltar()
 * ends it and calls aoTocar if the tap counts. Press effects are tweens, while spinner and shine
 * are frame steps of Animacao. Callbacks capture this, so encerrar() and leaving the scene must
 * detach them.
 */
#include "ui/Botao.h"
#include "base/Medidas.h"
#include "runtime/Random.h"
#include "runtime/Clock.h"
#include "runtime/Runtime.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "ui/Animacao.h"
#include "ui/Desenho.h"
#include "ui/Rolagem.h"
#include "ui/Rotulo.h"
#include "ui/Texto.h"
#include <QCursor>
#include <QGraphicsScene>
#include <cmath>

namespace {
using M = Medidas;
int arred(double v) { return int(std::floor(v + 0.5)); }

struct Estilo {
    quint32 corTexto;
    const char* fonte;
    quint32 corIcone;
    double traco;
    double margem;
};

// Normal and Perigo leave the switch to share the last style.
Estilo estiloDe(Botao::Tipo tipo)
{
    switch (tipo) {
    case Botao::Tipo::Ouro:
        return {M::OURO_TEXTO, M::INTER_700, M::OURO_TEXTO, 2.2, 20};
    case Botao::Tipo::Icone:
        return {M::TEXTO_2, M::INTER_700, M::TEXTO_2, 1.8, 0};
    case Botao::Tipo::Link:
        return {M::OURO, M::INTER_600, M::OURO, 1.8, 4};
    case Botao::Tipo::Normal:
    case Botao::Tipo::Perigo:
        break;
    }
    return {M::TEXTO, M::INTER_700, M::TEXTO, 1.8, 20};
}

// Rows give the new red, green, blue and alpha. The three weights add up to 1, so white stays
// white, while a pure red of 255 becomes about 54 in each channel; the last row passes alpha
// through.
std::array<float, 20> cinza()
{
    const float r = 0.2126f, g = 0.7152f, b = 0.0722f;
    return {r, g, b, 0, 0, r, g, b, 0, 0, r, g, b, 0, 0, 0, 0, 0, 1, 0};
}
}  // namespace

Botao::Botao(Tipo tipo, const QString& rotulo, double larguraDp, double alturaDp, const QString& icone, Lado iconeLado,
             double tamTextoDp, Node* parent)
    : Node(parent), tipo_(tipo)
{
    setName(QStringLiteral("botao"));
    setChildrenInteractive(false);
    const Estilo e = estiloDe(tipo_);
    h_ = M::px(alturaDp);
    fundo_ = new Shape(this);
    corpo_ = new Node(this);
    const bool temTexto = !rotulo.isEmpty();
    const double tamIcone = M::px(tipo_ == Tipo::Icone ? 20 : 17);
    const bool temIcone = !icone.isEmpty() && Desenho::temIcone(icone);
    const bool esquerda = iconeLado == Lado::Esquerda;
    const double vao = M::pxf(8);
    // x is the width of the content laid out so far. Icon and label advance it in the order they
    // appear, and the final value sizes and centres the body.
    double x = 0;
    Shape* ic = nullptr;
    if (temIcone)
        ic = Desenho::icone(icone, tamIcone, M::cor(e.corIcone), e.traco);
    if (ic && esquerda) {
        corpo_->addChild(ic);
        ic->setPos(0, arred((h_ - tamIcone) / 2));
        x += tamIcone + (temTexto ? vao : 0);
    }
    if (temTexto) {
        rotulo_ = Texto::criar(rotulo, tamTextoDp, M::cor(e.corTexto), QString::fromLatin1(e.fonte));
        corpo_->addChild(rotulo_);
        rotulo_->setPos(arred(x - Rotulo::MARGEM), arred((h_ - rotulo_->alturaCaixa()) / 2));
        x += rotulo_->textWidth();
    }
    if (ic && !esquerda) {
        x += temTexto ? vao : 0;
        corpo_->addChild(ic);
        ic->setPos(arred(x), arred((h_ - tamIcone) / 2));
        x += tamIcone;
    }
    // Without a given width the button wraps its content: at one pixel per unit, 100 of content
    // and a margin of 20 give w_ = 140 and a body at 20. An icon button is then forced square.
    w_ = larguraDp > 0 ? M::px(larguraDp) : arred(x + 2 * M::pxf(e.margem));
    if (tipo_ == Tipo::Icone)
        w_ = h_;
    corpo_->setX(arred((w_ - x) / 2));

    desenharFundo(false);
    if (tipo_ == Tipo::Ouro) {
        faixa_ = new Node(this);
        QPainterPath clip;
        clip.addRoundedRect(0, 0, w_, h_, M::px(8), M::px(8));
        faixa_->setMask(clip);
        banda_ = new Shape(faixa_);
        const double bw = 0.4 * w_, inclina = 0.18 * h_;
        const QColor branco = Qt::white;
        // Both stops are white and differ only in alpha, so the band fades out without a dark
        // fringe.
        QColor b0 = branco, b1 = branco;
        b0.setAlphaF(0);
        b1.setAlphaF(0.5f);
        banda_->beginGradientFill(Gradient::linear({-bw / 2, 0}, {bw / 2, 0}, {{0, b0}, {0.5, b1}, {1, b0}}));
        banda_->moveTo(-bw / 2 + inclina, 0);
        banda_->lineTo(bw / 2 + inclina, 0);
        banda_->lineTo(bw / 2 - inclina, h_);
        banda_->lineTo(-bw / 2 - inclina, h_);
        banda_->endFill();
        banda_->setBlendAdd(true);
        banda_->setX(-w_);
        faixa_->setVisible(false);
    }
    // The band was added after the body and would otherwise be painted over the text.
    corpo_->setZValue(1);
    aplicarFiltros();
    setCursor(Qt::PointingHandCursor);

    on(PointerType::Down, [this](PointerEvent& e) { apertar(e.pointerId); });
    on(PointerType::Up, [this](PointerEvent& e) {
        if (apertado_ && e.pointerId == dedo_)
            soltar(true);
    });
}

Botao::~Botao() { encerrar(); }

// Used by the destructor, and usable earlier to silence the button for good as far as taps go,
// since aoTocar is dropped. The root's handlers have to go too, because the root can outlive the
// button.
void Botao::encerrar()
{
    pararSeguir();
    giro_.parar();
    brilho_.parar();
    brilhoAutomatico_ = false;
    aoTocar = nullptr;
    Animacao::parar(this);
    if (corpo_)
        Animacao::parar(corpo_);
}

void Botao::desenharFundo(bool apertado)
{
    Shape& g = *fundo_;
    g.clear();
    const double r = M::px(8);
    if (tipo_ == Tipo::Ouro) {
        const QVector<QColor> cores = apertado
                                          ? QVector<QColor>{M::cor(M::OURO_CLARO), QColor(0xFFD35E), QColor(0xE8A92B)}
                                          : QVector<QColor>{M::cor(M::OURO_TOPO), M::cor(M::OURO), M::cor(M::OURO_2)};
        Desenho::caixaDegrade(g, 0, 0, w_, h_, r, cores, {1, 1, 1}, {0, 115, 255});
        // The highlight is made once and kept across redraws; it depends on the size, which is
        // fixed before the first call, and not on the pressed state.
        if (!realce_) {
            // The highlight is kept inside the rounded corners it runs between.
            realce_ = new Shape(fundo_);
            realce_->setInteractive(false);
            const double l = M::linha();
            realce_->lineStyle(l, Qt::white, 0.45);
            realce_->moveTo(0.6 * r, l / 2.0);
            realce_->lineTo(w_ - 0.6 * r, l / 2.0);
            realce_->noLine();
            QPainterPath clip;
            clip.addRoundedRect(0, 0, w_, h_, r, r);
            realce_->setMask(clip);
        }
    } else if (tipo_ == Tipo::Normal) {
        Desenho::caixa(g, 0, 0, w_, h_, r, QColor(apertado ? 0x1B2550 : 0x151D3C));
        Desenho::borda(g, 0, 0, w_, h_, r, M::linha(), QColor(apertado ? 0x35437D : 0x2A3663));
    } else if (tipo_ == Tipo::Perigo) {
        Desenho::caixaDegrade(g, 0, 0, w_, h_, r, {QColor(0xE0405A), QColor(0xB51D36)}, {1, 1}, {0, 255});
    } else if (tipo_ == Tipo::Icone) {
        Desenho::caixa(g, 0, 0, w_, h_, M::px(10), Qt::white, apertado ? 0.14 : 0.06);
    } else {
        // A transparent area that still takes the touches.
        Desenho::caixa(g, 0, 0, w_, h_, r, Qt::black, 0);
    }
}

// Builds the whole filter list anew, because the grey of a disabled button and the glow of a gold
// one can apply together.
void Botao::aplicarFiltros()
{
    QVector<Filter> f;
    if (!ligado_)
        f.append(Filter::colorMatrix(cinza()));
    if (tipo_ == Tipo::Ouro)
        f.append(Filter::dropShadow(M::pxf(4), 90, M::cor(M::OURO), 0.22, M::pxf(14), M::pxf(14)));
    fundo_->setFilters(f);
}

// A second finger going down takes the press over: dedo_ changes, and the earlier root handlers
// are removed before new ones are added.
void Botao::apertar(int dedo)
{
    // Cleared even for a disabled or busy button, so a drag mark from an earlier touch cannot
    // swallow a later tap.
    Rolagem::setArrastou(this, false);
    if (!ligado_ || ocupado_)
        return;
    apertado_ = true;
    dedo_ = dedo;
    desenharFundo(true);
    Animacao::para(corpo_, 0.08, {{QStringLiteral("alpha"), tipo_ == Tipo::Link ? 0.7 : 1.0}});
    escalar(0.97);
    if (faixa_)
        passarBrilho();
    pararSeguir();
    if (Stage* s = stage()) {
        raiz_ = s->root();
        // Other fingers do not touch this press.
        idMover_ = raiz_->on(PointerType::Move, [this](PointerEvent& e) {
            // Leaving the button while pressed undoes the press without a tap.
            if (apertado_ && e.pointerId == dedo_ && !contentRect().contains(mapFromScene(e.stagePos)))
                soltar(false);
        });
        // If the button's own Up handler has already run, apertado_ is false and this only ends
        // the following. After a finger slid off, it is likewise what removes the handlers.
        idSoltar_ = raiz_->on(PointerType::Up, [this](PointerEvent& e) {
            if (e.pointerId != dedo_)
                return;
            if (apertado_)
                soltar(false);  // released elsewhere
            pararSeguir();
        });
    }
}

// Ends the press look in all cases, but a tap needs the finger released on the button, the button
// still enabled and idle, and no scroll drag in between.
void Botao::soltar(bool tocar)
{
    apertado_ = false;
    desenharFundo(false);
    // Without this stop, a press tween still running would overwrite the alpha set on the next
    // line.
    Animacao::parar(corpo_, {QStringLiteral("alpha")});
    corpo_->setAlpha(1);
    escalar(1);
    if (tocar && ligado_ && !ocupado_ && aoTocar && !Rolagem::arrastou(this)) {
        // The callback may call encerrar() or delete the button, which would destroy the function
        // while it runs. The copy survives that, and no member is used after the call.
        auto fn = aoTocar;
        fn();
    }
}

void Botao::pararSeguir()
{
    if (raiz_) {
        raiz_->off(idMover_);
        raiz_->off(idSoltar_);
    }
    raiz_ = nullptr;
    idMover_ = idSoltar_ = 0;
}

// Scaling works from the top left corner, so the position moves along to hold the centre still:
// with w_ = 200, h_ = 40 and k = 0.97 the button shifts by 3 and 0.6.
void Botao::escalar(double k)
{
    // The resting position is taken only on first use or when a release finds the scale still at
    // 1. Halfway through a tween x() and y() include the shift, and storing them would make the
    // button drift with repeated presses.
    if (!temRepouso_ || (k == 1 && scaleX() == 1 && scaleY() == 1)) {
        temRepouso_ = true;
        xRepouso_ = x();
        yRepouso_ = y();
    }
    OpcoesAnimacao o;
    o.curva = QStringLiteral("linear");
    Animacao::para(this, 0.1,
                   {{QStringLiteral("scaleX"), k},
                    {QStringLiteral("scaleY"), k},
                    {QStringLiteral("x"), xRepouso_ + w_ * (1 - k) / 2},
                    {QStringLiteral("y"), yRepouso_ + h_ * (1 - k) / 2}},
                   o);
}

// Places the button and makes that its new resting position. Tweens stop first, as a running one
// would pull the button back towards the old place.
void Botao::mover(double nx, double ny)
{
    Animacao::parar(this);
    setScaleXY(1, 1);
    setPos(arred(nx), arred(ny));
    temRepouso_ = true;
    xRepouso_ = x();
    yRepouso_ = y();
}

void Botao::setLigado(bool v)
{
    ligado_ = v;
    if (v)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    setAlpha(v ? 1 : 0.5);
    aplicarFiltros();
}

void Botao::setOcupado(bool v)
{
    // Without this test a repeated true would create a second spinner and lose the pointer to the
    // first.
    if (v == ocupado_)
        return;
    ocupado_ = v;
    if (v) {
        corpo_->setVisible(false);
        const quint32 c = tipo_ == Tipo::Ouro ? M::OURO_TEXTO : M::TEXTO;
        roda_ = Desenho::girador(M::px(8), M::cor(c), M::cor(c), M::px(2));
        roda_->setParentItem(this);
        roda_->setPos(w_ / 2.0, h_ / 2.0);
        roda_->setZValue(2);
        // Sets the angle at once, so the spinner is not shown at a stale one before the first
        // frame step. The step is not marked as an ornament, so Animacao::rodando() stays true
        // while the button is busy.
        girar();
        giro_.parar();
        giro_ = Animacao::cadaQuadro(this, [this] { girar(); });
    } else {
        giro_.parar();
        if (roda_)
            roda_->destroy();
        roda_ = nullptr;
        corpo_->setVisible(true);
    }
}

// The angle comes from the clock and not from a running sum, so dropped frames do not slow the
// turn: 350 ms into the 700 ms cycle it is 180 degrees.
void Botao::girar()
{
    if (roda_)
        roda_->setRotation(double(Runtime::clock().now() % 700) / 700.0 * 360.0);
}

void Botao::textoBotao(const QString& texto) { Texto::mudar(rotulo_, texto); }

// Only a gold button has the band, so on other types this does nothing. The first sweep is due
// after 1400 ms.
void Botao::brilharSozinho()
{
    if (!faixa_ || brilhoAutomatico_)
        return;
    brilhoAutomatico_ = true;
    proximoBrilho_ = Runtime::clock().now() + 1400;
    garantirPassoBrilho();
}

// Restarts a sweep already under way from the left. The caller must have checked faixa_.
void Botao::passarBrilho()
{
    faixa_->setVisible(true);
    inicioBrilho_ = Runtime::clock().now();
    passoBrilho();
    garantirPassoBrilho();
}

void Botao::garantirPassoBrilho()
{
    if (!brilho_.ativo())
        brilho_ = Animacao::cadaQuadro(this, [this] { passoBrilho(); }, OpcoesPasso{true, 0});  // an ornament
}

// A negative inicioBrilho_ means no sweep is running. The step then waits for the next due time in
// automatic mode, or stops itself after a sweep set off by a press. A sweep that falls due while
// the button is disabled or busy is held back until it is neither.
void Botao::passoBrilho()
{
    const qint64 agora = Runtime::clock().now();
    if (inicioBrilho_ < 0) {
        if (brilhoAutomatico_ && agora >= proximoBrilho_ && ligado_ && !ocupado_) {
            faixa_->setVisible(true);
            inicioBrilho_ = agora;
        } else {
            if (!brilhoAutomatico_)
                brilho_.parar();
            return;
        }
    }
    const double p = (agora - inicioBrilho_) / 650.0;
    if (p >= 1) {
        faixa_->setVisible(false);
        banda_->setX(-w_);
        inicioBrilho_ = -1;
        proximoBrilho_ = agora + 4200 + qint64(Random::unit() * 1600);
        if (!brilhoAutomatico_)
            brilho_.parar();
        return;
    }
    // The band's centre runs from -0.3 to 1.3 widths. With w_ = 200 and h_ = 40 its right edge
    // starts at -12.8 and its left edge ends at 212.8, so it enters and leaves unseen.
    banda_->setX(-0.3 * w_ + Animacao::curva(QStringLiteral("suave"), p) * 1.6 * w_);
}

// Off the scene no step should run, and the root that was followed may no longer be the right one.
// The spinner resumes on return, but the automatic shine needs a new call to brilharSozinho().
QVariant Botao::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (change == ItemSceneHasChanged) {
        if (!value.value<QGraphicsScene*>()) {
            giro_.parar();
            brilho_.parar();
            brilhoAutomatico_ = false;
            pararSeguir();
        } else if (ocupado_ && !giro_.ativo()) {
            // Back on the display while busy: the spinner turns again.
            giro_ = Animacao::cadaQuadro(this, [this] { girar(); });
        }
    }
    return Node::itemChange(change, value);
}
