/*
 * Wraps one picture in pointer feedback and runs the owner's action on a click. A move over the
 * node starts the hover in entrar(), which also puts a listener on the stage; that listener calls
 * sair() once the pointer is outside or the button is hidden. clicar() plays the kit's sound
 * before the action and logs whatever the action throws. After dispose() the encerrado_ flag
 * refuses further hovers and clicks.
 */
#include "BotaoArte.h"
#include "ArtePasse.h"
#include "RotuloPasse.h"
#include "runtime/Picture.h"
#include "runtime/Stage.h"
#include <QCursor>
#include <exception>

BotaoArte::BotaoArte(ArtePasse& kit, const QImage& arte, std::function<void()> aoClicar, double x, double y,
                     RotuloPasse* rotulo)
    : kit_(&kit), aoClicar_(std::move(aoClicar))
{
    arte_ = new Picture(arte, this);
    arte_->setSmoothing(true);
    if (rotulo) {
        rotulo_ = rotulo;
        addChild(rotulo);
    }
    setPos(x, y);
    setChildrenInteractive(false);
    setCursor(Qt::PointingHandCursor);
    on(PointerType::Move, [this](PointerEvent&) { entrar(); });
    on(PointerType::Down, [this](PointerEvent&) {
        if (habilitado_)
            arte_->setY(yRepouso_ + 1);
    });
    on(PointerType::Up, [this](PointerEvent&) { arte_->setY(yRepouso_); });
    on(PointerType::Click, [this](PointerEvent& e) { clicar(e); });
}

// Covers a button deleted without dispose(): the stage's listener captures this and must not
// outlive it.
BotaoArte::~BotaoArte()
{
    if (palco_ && ouvinte_)
        palco_->removeListener(ouvinte_);
}

BotaoArte* BotaoArte::daArte(ArtePasse& kit, const QString& nome, std::function<void()> aoClicar, double x, double y,
                             RotuloPasse* rotulo)
{
    return new BotaoArte(kit, kit.dados(nome), std::move(aoClicar), x, y, rotulo);
}

void BotaoArte::setHabilitado(bool on)
{
    habilitado_ = on;
    setInteractive(on);
    if (on)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    // habilitado_ is already false here, so sair() ends the hover and drops the stage listener but
    // leaves the filters to the next line.
    if (!on)
        sair();
    arte_->setFilters(on ? QVector<Filter>() : QVector<Filter>{ArtePasse::cinza(0.9)});
    arte_->setY(yRepouso_);
    if (rotulo_)
        rotulo_->setAlpha(on ? 1 : 0.75);
}

void BotaoArte::entrar()
{
    // Moves keep coming while the pointer is over the button; sobre_ lets just the first one set
    // the filter and the listener.
    if (!habilitado_ || sobre_ || encerrado_)
        return;
    sobre_ = true;
    arte_->setFilters({ArtePasse::claro()});
    // The stage tells when the pointer has left: nodes hear only moves over them.
    palco_ = stage();
    if (palco_ && !ouvinte_) {
        ouvinte_ = palco_->onPointerAny([this](const PointerEvent& e) {
            if (!sceneBoundingRect().contains(e.stagePos) || !isVisible())
                sair();
        });
    }
}

void BotaoArte::sair()
{
    if (palco_ && ouvinte_)
        palco_->removeListener(ouvinte_);
    // Zero means no listener, which is what lets the next entrar() add one.
    ouvinte_ = 0;
    if (!sobre_)
        return;
    sobre_ = false;
    if (habilitado_)
        arte_->setFilters({});
    arte_->setY(yRepouso_);
}

void BotaoArte::clicar(PointerEvent& e)
{
    // Stopped before the checks, so a click that runs no action is stopped as well.
    e.stop();
    if (!habilitado_ || !aoClicar_ || encerrado_)
        return;
    if (kit_)
        kit_->som();
    // The action may dispose this button (a tab strip rebuilt): run a copy.
    const std::function<void()> acao = aoClicar_;
    try {
        acao();
    } catch (const std::exception& erro) {
        if (kit_)
            kit_->log(QStringLiteral("passe: erro no clique: ") + QString::fromUtf8(erro.what()) +
                      QStringLiteral("\n(sem pilha)"));
    } catch (...) {
        if (kit_)
            kit_->log(QStringLiteral("passe: erro no clique: erro desconhecido\n(sem pilha)"));
    }
}

void BotaoArte::dispose()
{
    if (encerrado_)
        return;
    encerrado_ = true;
    // The hover listener sits on the stage, not on this node, so clearing the node's own listeners
    // would not remove it.
    sair();
    clearListeners();
    aoClicar_ = nullptr;
    destroy();
}
