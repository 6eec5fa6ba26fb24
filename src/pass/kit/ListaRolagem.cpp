/*
 * Shows a column of rows through a clipping window and scrolls it by moving the content node
 * upwards. The owner adds rows to conteudo() and then calls atualizar(), which measures them;
 * until then the old height stays in use. Wheel and track presses change deslocamento_ and leave
 * redesenhar() to clamp it and place content and thumb. A drag works the other way round, deriving
 * the offset from the thumb through a temporary stage listener.
 */
#include "ListaRolagem.h"
#include "kit/Protegido.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include <QMetaObject>
#include <cmath>

namespace {
constexpr double LARGURA_BARRA = 9;
constexpr double POLEGAR_MIN = 24;
}  // namespace

// A negative xBarra selects the default, 10 units in from the right edge: x = 390 for a width of
// 400.
ListaRolagem::ListaRolagem(ArtePasse& kit, double larg, double alt, double passo, double xBarra, double folgaCima)
    : larg_(larg), alt_(alt), passo_(passo), xBarra_(xBarra < 0 ? larg - 10 : xBarra), folgaCima_(folgaCima), kit_(&kit)
{
    // The wheel works over the empty parts too.
    fundoToque_ = new Shape(this);
    fundoToque_->beginFill(Qt::black, 0);
    fundoToque_->drawRect(0, 0, larg_, alt_);
    fundoToque_->endFill();

    recorte_ = new Node(this);
    QPainterPath janela;
    // The clip starts folgaCima_ above the list, so art that rises over the first row is not cut
    // off.
    janela.addRect(0, -folgaCima_, larg_, alt_ + folgaCima_);
    recorte_->setMask(janela);
    conteudo_ = new Node(recorte_);

    barra_ = new Node(this);
    barra_->setX(xBarra_);
    trilho_ = new Shape(barra_);
    polegar_ = new Shape(barra_);
    trilho_->on(PointerType::Down, [this](PointerEvent& e) { pressionarTrilho(e); });
    polegar_->on(PointerType::Down, [this](PointerEvent& e) { comecarArrasto(e); });

    on(PointerType::Wheel, [this](PointerEvent& e) {
        // With nothing to scroll the event is not stopped. Otherwise each one moves a single
        // passo_, whatever the size of its delta.
        if (maximo() <= 0)
            return;
        deslocamento_ += e.wheelDelta > 0 ? -passo_ : e.wheelDelta < 0 ? passo_ : 0;
        e.stop();
        redesenhar();
    });
    redesenhar();
}

// A drag's stage listener captures `this`, so it must go even if dispose() never ran.
ListaRolagem::~ListaRolagem() { pararArrasto(); }

double ListaRolagem::maximo() const { return qMax(0.0, fundo_ - alt_); }

bool ListaRolagem::barraVisivel() const { return barra_->isVisible(); }

double ListaRolagem::alturaPolegar() const
{
    // The thumb takes the visible share of the track: height 300 over content 900 gives 100.
    // Content of 6000 would give 15, so the minimum of 24 applies.
    return fundo_ > 0 ? qMax(POLEGAR_MIN, alt_ * alt_ / fundo_) : alt_;
}

double ListaRolagem::yPolegar() const { return yPolegar_; }

void ListaRolagem::atualizar(bool voltarAoTopo)
{
    const QRectF caixa = conteudo_->childrenBoundingRect();
    // Measured to the bottom edge from y = 0, so a gap above the first row counts as content. An
    // empty list gives 0.
    fundo_ = caixa.height() > 0 ? caixa.bottom() : 0;
    if (voltarAoTopo)
        deslocamento_ = 0;
    redesenhar();
}

void ListaRolagem::redesenhar()
{
    const double mais = maximo();
    // Clamping here lets callers add or subtract freely, and pulls the offset back when the
    // content has shrunk.
    deslocamento_ = qBound(0.0, deslocamento_, mais);
    conteudo_->setY(-std::lround(deslocamento_));
    if (mais <= 0) {
        barra_->setVisible(false);
        return;
    }
    barra_->setVisible(true);
    trilho_->clear();
    trilho_->beginFill(QColor(0x3B2414), 0.55);
    trilho_->drawRoundRect(0, 0, LARGURA_BARRA, alt_, LARGURA_BARRA);
    trilho_->endFill();
    const double h = alturaPolegar();
    // With height 300, thumb 100 and a maximum of 600, an offset of 300 puts the thumb at 200 *
    // 300 / 600 = 100.
    yPolegar_ = std::lround((alt_ - h) * deslocamento_ / mais);
    polegar_->clear();
    polegar_->lineStyle(1, QColor(0x5A3212));
    polegar_->beginFill(QColor(0xD9A95B));
    polegar_->drawRoundRect(0, 0, LARGURA_BARRA, h, LARGURA_BARRA);
    polegar_->endFill();
    polegar_->setY(yPolegar_);
}

void ListaRolagem::pressionarTrilho(PointerEvent& e)
{
    if (maximo() <= 0)
        return;
    const double y = barra_->fromStage(e.stagePos).y();
    // A press above or below the thumb moves one visible height; a press level with it moves
    // nothing.
    if (y < yPolegar_)
        deslocamento_ -= alt_;
    else if (y > yPolegar_ + alturaPolegar())
        deslocamento_ += alt_;
    e.stop();
    redesenhar();
}

void ListaRolagem::comecarArrasto(PointerEvent& e)
{
    e.stop();
    if (maximo() <= 0 || encerrado_)
        return;
    pararArrasto();
    palco_ = stage();
    if (!palco_)
        return;
    yInicio_ = barra_->fromStage(e.stagePos).y();
    polegarInicio_ = yPolegar_;
    // Listens on the stage so the drag goes on when the pointer leaves the thumb.
    ouvinte_ = palco_->onPointerAny([this](const PointerEvent& ev) {
        if (ev.type == PointerType::Up) {
            pararArrasto();
            redesenhar();
            return;
        }
        if (ev.type != PointerType::Move)
            return;
        const double curso = alt_ - alturaPolegar();
        // A list shorter than the minimum thumb has no travel, and the division below needs a
        // positive one.
        if (curso <= 0)
            return;
        // Adds the pointer's movement to the thumb's starting place, so the thumb does not jump to
        // the pointer: start 50, pressed at 60, now at 90, gives 80.
        const double y = qBound(0.0, polegarInicio_ + barra_->fromStage(ev.stagePos).y() - yInicio_, curso);
        yPolegar_ = y;
        polegar_->setY(y);
        deslocamento_ = y / curso * maximo();
        conteudo_->setY(-std::lround(deslocamento_));
    });
}

void ListaRolagem::pararArrasto()
{
    if (palco_ && ouvinte_)
        palco_->removeListener(ouvinte_);
    ouvinte_ = 0;
    palco_ = nullptr;
}

void ListaRolagem::limpar()
{
    for (Node* filho : conteudo_->childNodes()) {
        // A row's own dispose() may delete it, so the guarded pointer is checked before the row is
        // touched again. Rows without an invokable dispose() are just destroyed.
        QPointer<Node> f(filho);
        if (filho->metaObject()->indexOfMethod("dispose()") >= 0)
            protegido(kit_, QStringLiteral("descarte de uma linha da lista"),
                      [filho] { QMetaObject::invokeMethod(filho, "dispose", Qt::DirectConnection); });
        // What its own dispose already took out is not taken out again.
        if (f && f->parentNode() == conteudo_)
            f->destroy();
    }
}

void ListaRolagem::dispose()
{
    if (encerrado_)
        return;
    // Set first, so a nested call returns at once and no new drag can begin during teardown. Rows
    // are cleared before destroy() so that their own dispose() still runs.
    encerrado_ = true;
    limpar();
    pararArrasto();
    clearListeners();
    trilho_->clearListeners();
    polegar_->clearListeners();
    destroy();
}
