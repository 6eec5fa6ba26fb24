/*
 * Scrolls tall content behind a mask by changing its y alone, from 0 at the top to -excesso() at
 * the bottom. A press hooks move and release on the stage's root; the release turns the last speed
 * into a per-frame glide, while the wheel moves the content directly. Drag, glide and wheel then
 * redraw the bar and refresh the fades and chevron through atualizarSinais(). A glide that stops
 * with the bottom edge inside a row of linhas_ is followed by a short tween to one of that row's
 * edges. encerrar() is final, while leaving the scene only drops the drag and the glide.
 */
#include "ui/Rolagem.h"
#include "base/Medidas.h"
#include "runtime/Clock.h"
#include "runtime/Runtime.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "ui/Animacao.h"
#include "ui/Desenho.h"
#include <QGraphicsScene>
#include <algorithm>
#include <cmath>

bool Rolagem::arrastou(const Node* n)
{
    const Stage* s = n ? n->stage() : nullptr;
    return s && s->touchDragged();
}

void Rolagem::setArrastou(const Node* n, bool v)
{
    if (Stage* s = n ? n->stage() : nullptr)
        s->setTouchDragged(v);
}

Rolagem::Rolagem(Node* conteudo, double w, double h, Node* parent) : Node(parent), conteudo_(conteudo), w_(w), h_(h)
{
    setName(QStringLiteral("rolagem"));
    QPainterPath janela;
    janela.addRect(0, 0, w_, h_);
    setMask(janela);
    if (conteudo_)
        addChild(conteudo_);
    barra_ = new Shape(this);
    barra_->setInteractive(false);
    barra_->setAlpha(0);
    on(PointerType::Down, [this](PointerEvent& e) { apertar(e); });
    // A mouse has no drag to scroll with on the desktop: the wheel moves the content.
    on(PointerType::Wheel, [this](PointerEvent& e) { rodar(e); });
}

Rolagem::~Rolagem() { encerrar(); }

void Rolagem::encerrar()
{
    // Stays set for good: press, wheel and release test it, so a late event cannot start a new
    // drag or glide.
    encerrada_ = true;
    pararSeguir();
    inercia_.parar();
    if (conteudo_)
        Animacao::parar(conteudo_);
    if (barra_)
        Animacao::parar(barra_);
}

double Rolagem::alturaConteudo() const
{
    if (!conteudo_)
        return 0;
    // Subtracting y makes the height independent of the scroll: content at y -100 whose bottom
    // lies at 500 in the window is 600 tall.
    return std::max(0.0, conteudo_->boundsInParent().bottom() - conteudo_->y());
}

double Rolagem::excesso() const { return std::max(0.0, alturaConteudo() - h_); }

double Rolagem::limitar(double y, bool elastico) const
{
    // With an excess of 200, an elastic y of 40 gives 14 and -240 gives -214: only 35% of the
    // overshoot shows. Without elastic they give 0 and -200.
    const double ex = excesso();
    if (y > 0)
        return elastico ? y * 0.35 : 0;
    if (y < -ex)
        return elastico ? -ex + (y + ex) * 0.35 : -ex;
    return y;
}

void Rolagem::apertar(const PointerEvent& e)
{
    // Cleared before the early return, so a press on content too short to scroll also forgets the
    // previous drag.
    setArrastou(this, false);
    if (encerrada_ || !conteudo_ || excesso() <= 0 || !onStage())
        return;
    arrastando_ = true;
    yToque_ = e.stagePos.y();
    yConteudoToque_ = conteudo_->y();
    yUltimo_ = yToque_;
    tUltimo_ = Runtime::clock().now();
    velocidade_ = 0;
    inercia_.parar();
    Animacao::parar(conteudo_, {QStringLiteral("y")});
    // Takes off listeners left by a press whose release never came. It must run before raiz_ is
    // set, because it needs the old root and then clears it.
    pararSeguir();
    raiz_ = stage()->root();
    // Moves and the release are followed anywhere on the display.
    dedo_ = e.pointerId;
    idMover_ = raiz_->on(PointerType::Move, [this](PointerEvent& ev) {
        if (ev.pointerId == dedo_)
            mover(ev);
    });
    idSoltar_ = raiz_->on(PointerType::Up, [this](PointerEvent& ev) {
        if (ev.pointerId == dedo_)
            soltar();
    });
}

void Rolagem::rodar(PointerEvent& e)
{
    if (encerrada_ || arrastando_ || !conteudo_ || excesso() <= 0 || e.wheelDelta == 0)
        return;
    // The wheel has no elastic ends. A positive delta raises y, which brings the top of the
    // content nearer.
    const double y = limitar(conteudo_->y() + e.wheelDelta * Medidas::pxf(PASSO_RODA), false);
    if (y == conteudo_->y())
        return;  // at the end: an outer scroller may take it
    e.stop();
    inercia_.parar();
    Animacao::parar(conteudo_, {QStringLiteral("y")});
    conteudo_->setY(y);
    // Drawing makes the bar opaque and stops its fade, and repousarBarra() then schedules a new
    // one, so each wheel step restarts the wait.
    desenharBarra();
    atualizarSinais();
    repousarBarra();
}

void Rolagem::mover(const PointerEvent& e)
{
    if (!arrastando_ || !conteudo_)
        return;
    const double y = e.stagePos.y();
    const double d = y - yToque_;
    // Up to 10 dp of movement still counts as a tap and leaves the content still. Once the flag is
    // set, coming back near the start does not undo it.
    if (!arrastou(this) && std::fabs(d) > Medidas::pxf(10))
        setArrastou(this, true);
    if (!arrastou(this))
        return;
    // Worked out from the press point rather than the last position, so the elastic damping is
    // applied once and does not build up from move to move.
    conteudo_->setY(limitar(yConteudoToque_ + d, true));
    const qint64 agora = Runtime::clock().now();
    // Speed in pixels per 16 units of the clock, added once per frame by the glide: 24 px in 12
    // units gives 32. The minimum of 1 avoids a division by zero when two moves share an instant.
    velocidade_ = (y - yUltimo_) / double(std::max<qint64>(1, agora - tUltimo_)) * 16;
    yUltimo_ = y;
    tUltimo_ = agora;
    desenharBarra();
    atualizarSinais();
}

void Rolagem::soltar()
{
    arrastando_ = false;
    pararSeguir();
    if (encerrada_)
        return;
    // Runs after a plain tap too, with speed 0: the press may have stopped a glide beyond an end
    // or inside a row, and this brings the content back to a resting place.
    inercia_.parar();
    inercia_ = Animacao::cadaQuadro(this, [this] { passoInercia(); });
}

void Rolagem::pararSeguir()
{
    if (raiz_) {
        raiz_->off(idMover_);
        raiz_->off(idSoltar_);
    }
    raiz_ = nullptr;
    idMover_ = idSoltar_ = 0;
}

void Rolagem::passoInercia()
{
    if (!conteudo_ || !onStage()) {
        inercia_.parar();
        return;
    }
    // Away from the ends, a speed of 30 decaying by 8% a frame travels close to 30 / 0.08 = 375 px
    // in total.
    double y = conteudo_->y() + velocidade_;
    velocidade_ *= 0.92;
    const double lim = limitar(y, false);
    // Beyond an end, each frame recovers 30% of the overshoot and halves the speed: with the limit
    // at -200 and no speed left, -214 becomes -209.8.
    if (lim != y) {
        y += (lim - y) * 0.3;
        velocidade_ *= 0.5;
    }
    conteudo_->setY(y);
    desenharBarra();
    atualizarSinais();
    // Both tests are needed: low speed alone could stop the content beyond an end, and closeness
    // alone could stop a fast glide passing by.
    if (std::fabs(velocidade_) < 0.2 && std::fabs(lim - conteudo_->y()) < 0.5) {
        conteudo_->setY(lim);
        inercia_.parar();
        const double alvo = repousoSemCorte(lim);
        // An exact comparison works because repousoSemCorte() returns its argument untouched when
        // no row is cut.
        if (alvo == lim) {
            atualizarSinais();
            repousarBarra();
            return;
        }
        // The bottom edge came to rest inside a row: settle to the nearer edge of that row.
        QPointer<Rolagem> eu(this);
        OpcoesAnimacao o;
        o.cada = [eu](double) {
            if (eu) {
                eu->desenharBarra();
                eu->atualizarSinais();
            }
        };
        o.fim = [eu] {
            if (eu)
                eu->repousarBarra();
        };
        Animacao::para(conteudo_, 0.2, {{QStringLiteral("y"), alvo}}, o);
    }
}

void Rolagem::repousarBarra()
{
    OpcoesAnimacao o;
    o.atraso = 0.5;
    // fadeBase_ exists only after sinalizar(), so it doubles as the sign that the bar must stay in
    // sight.
    Animacao::para(barra_, 0.4, {{QStringLiteral("alpha"), fadeBase_ ? BARRA_REPOUSO : 0.0}}, o);
}

double Rolagem::repousoSemCorte(double y) const
{
    // The window's bottom edge in content coordinates. With a height of 300 and y -50 it is 350; a
    // row from 320 to 380 can rest at -80 (whole) or -20 (left out). Both are 30 away, and a tie
    // shows the whole row.
    const double base = -y + h_;
    const double ex = excesso();
    for (const auto& [topo, fim] : linhas_) {
        if (!(topo < base - 0.5 && fim > base + 0.5) || fim - topo > h_)
            continue;
        // Either show the whole row or stop just above it, whichever moves less.
        const double mostrarInteira = -(fim - h_);
        const double pararAntes = -(topo - h_);
        // Each stop must lie within the scroll range: showing the row cannot pass the content's
        // end, and stopping above it cannot need a positive y.
        const bool podeInteira = -mostrarInteira <= ex + 0.5;
        const bool podeAntes = pararAntes <= 0.5;
        if (podeInteira && (!podeAntes || std::fabs(mostrarInteira - y) <= std::fabs(pararAntes - y)))
            return std::max(-ex, mostrarInteira);
        if (podeAntes)
            return std::min(0.0, pararAntes);
        return y;
    }
    return y;
}

namespace {
// What an item draws, hidden children left out (a field's hidden error line
// would otherwise join it to the row below).
QRectF visivel(const QGraphicsItem* n)
{
    QRectF r = n->boundingRect();
    for (const QGraphicsItem* c : n->childItems()) {
        if (c->isVisible())
            r |= c->mapRectToParent(visivel(c));
    }
    return r;
}
}  // namespace

Rolagem::Faixas Rolagem::linhasDe(const Node* conteudo, double dy)
{
    Faixas brutas;
    if (!conteudo)
        return brutas;
    for (Node* n : conteudo->childNodes()) {
        if (!n->isVisible())
            continue;
        const QRectF r = n->mapRectToParent(visivel(n));
        if (r.height() > 0)
            brutas.append({r.top() + dy, r.bottom() + dy});
    }
    // With spans ordered by top, each one can only overlap the last merged one. Spans that merely
    // touch stay apart: 0-40, 30-60 and 60-90 give 0-60 and 60-90.
    std::sort(brutas.begin(), brutas.end());
    Faixas unidas;
    for (const auto& f : brutas) {
        if (!unidas.isEmpty() && f.first < unidas.last().second)
            unidas.last().second = std::max(unidas.last().second, f.second);
        else
            unidas.append(f);
    }
    return unidas;
}

double Rolagem::alturaSemCorte(const Faixas& linhas, double altura)
{
    // Rows 0-40 and 50-90 turn a height of 70 into 50, while 45 falls in the gap and stays. The
    // spans must not overlap, or the returned top could cut another one.
    for (const auto& [topo, fim] : linhas) {
        if (topo < altura && fim > altura)
            return topo > 0 ? topo : altura;  // a row taller than the window is cut anyway
    }
    return altura;
}

void Rolagem::sinalizar(const QColor& fundo)
{
    if (!fadeBase_) {
        fadeTopo_ = new Shape(this);
        fadeBase_ = new Shape(this);
        for (Shape* s : {fadeTopo_, fadeBase_})
            s->setInteractive(false);
        setChildIndex(barra_, int(childNodes().size()) - 1);  // the bar stays above the fades
    }
    fundo_ = fundo;
    // No real height is -1, so both fades are redrawn even when only the colour changed.
    alturaFadeTopo_ = alturaFadeBase_ = -1;
    atualizarSinais();
    if (excesso() > 0) {
        desenharBarra();
        barra_->setAlpha(BARRA_REPOUSO);
    }
}

// The fade fills the gap between the edge and the nearest whole row, so a
// page at rest dims no row; an edge through a row gets the full fade.
double Rolagem::alturaFade(bool base) const
{
    const double cheia = std::min(Medidas::pxf(18), h_ / 4);
    const double y = conteudo_ ? conteudo_->y() : 0;
    if (linhas_.isEmpty())
        return cheia;
    const double borda = base ? h_ - y : -y;  // the edge in content coordinates
    double vao = cheia;
    for (const auto& [topo, fim] : linhas_) {
        if (topo < borda - 0.5 && fim > borda + 0.5)
            return cheia;
        // Later rows overwrite the gap, so linhas_ must run from top to bottom for the last row
        // above the edge to win.
        if (base && fim <= borda + 0.5)
            vao = borda - fim;
        if (!base && topo >= borda - 0.5) {
            vao = topo - borda;
            break;
        }
    }
    // A row ending right on the edge leaves a gap of 0, and the fade still gets 4 dp.
    return std::clamp(vao, Medidas::pxf(4), cheia);
}

void Rolagem::desenharFade(Shape* s, bool base, double f)
{
    QColor claro = fundo_;
    claro.setAlphaF(0);
    s->clear();
    if (base)
        s->beginGradientFill(Gradient::linear({0, h_ - f}, {0, h_}, {{0, claro}, {1, fundo_}}));
    else
        s->beginGradientFill(Gradient::linear({0, 0}, {0, f}, {{0, fundo_}, {1, claro}}));
    s->drawRect(0, base ? h_ - f : 0, w_, f);
    s->endFill();
}

Node* Rolagem::indicadorMais()
{
    // mais_ is a guarded pointer: if the owner destroyed the chevron, the next call builds
    // another.
    if (!mais_) {
        const double lado = Medidas::pxf(14);
        Shape* s = Desenho::icone(QStringLiteral("baixo"), lado, Medidas::cor(Medidas::APAGADO));
        s->setInteractive(false);
        s->setAlpha(0.85);
        mais_ = s;
        atualizarSinais();
    }
    return mais_;
}

void Rolagem::atualizarSinais()
{
    if (!conteudo_)
        return;
    const double y = conteudo_->y();
    const bool maisAbaixo = y > -excesso() + 0.5;
    if (mais_)
        mais_->setVisible(maisAbaixo);
    if (!fadeBase_)
        return;
    fadeTopo_->setVisible(y < -0.5);
    fadeBase_->setVisible(maisAbaixo);
    const double topo = alturaFade(false), base = alturaFade(true);
    // This runs on every scroll step, so a fade is redrawn only when its height changed by half a
    // pixel or more.
    if (std::fabs(topo - alturaFadeTopo_) >= 0.5) {
        alturaFadeTopo_ = topo;
        desenharFade(fadeTopo_, false, topo);
    }
    if (std::fabs(base - alturaFadeBase_) >= 0.5) {
        alturaFadeBase_ = base;
        desenharFade(fadeBase_, true, base);
    }
}

void Rolagem::desenharBarra()
{
    const double ex = excesso();
    if (ex <= 0 || !conteudo_)
        return;
    const double alt = alturaConteudo();
    // A 300 px window over 900 px of content gets a 100 px bar; at y -300, half of the excess of
    // 600, its top is at 100. The bounded fraction keeps it inside the window during an elastic
    // overshoot.
    const double comp = std::max(Medidas::pxf(24), h_ * h_ / alt);
    const double fracao = qBound(0.0, -conteudo_->y() / ex, 1.0);
    const double topo = (h_ - comp) * fracao;
    const double larg = Medidas::pxf(3);
    barra_->clear();
    Desenho::caixa(*barra_, w_ - Medidas::pxf(5) - larg, topo, larg, comp, Medidas::pxf(1.5),
                   Medidas::cor(Medidas::APAGADO), 0.4);
    // Without this, a fade still waiting from the last rest would dim the bar in mid-scroll.
    Animacao::parar(barra_);
    barra_->setAlpha(1);
}

void Rolagem::mostrar(double y0, double y1)
{
    if (!conteudo_)
        return;
    const double topo = -conteudo_->y();
    QPointer<Rolagem> eu(this);
    OpcoesAnimacao o;
    o.cada = [eu](double) {
        if (eu)
            eu->atualizarSinais();
    };
    // A span already in view moves nothing, and one sticking out at both ends is brought to its
    // top. With 8 px of margin, a 300 px window at y -100 shows 420-460 by going to -168.
    if (y0 < topo)
        Animacao::para(conteudo_, 0.25, {{QStringLiteral("y"), -std::max(0.0, y0 - Medidas::pxf(8))}}, o);
    else if (y1 > topo + h_)
        Animacao::para(conteudo_, 0.25, {{QStringLiteral("y"), -std::min(excesso(), y1 - h_ + Medidas::pxf(8))}}, o);
}

QVariant Rolagem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (change == ItemSceneHasChanged && !value.value<QGraphicsScene*>()) {
        // Off the display: no glide, no following the pointer.
        inercia_.parar();
        // The release may never arrive once off the scene, and rodar() ignores the wheel while
        // this is set.
        arrastando_ = false;
        pararSeguir();
    }
    return Node::itemChange(change, value);
}
