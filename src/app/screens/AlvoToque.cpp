/*
 * Dims a node on press and runs an action on click. Each press puts one temporary listener on the
 * stage, because the finger may lift or move outside the node. Its id sits in a shared Escuta,
 * which the press handler, the listener and the node's destruction all use to remove it.
 */
#include "app/screens/AlvoToque.h"
#include "runtime/Node.h"
#include "runtime/Stage.h"
#include "ui/Rolagem.h"
#include <QCursor>
#include <QPointer>
#include <memory>

namespace {
// The stage listener that restores the look once the finger leaves or lifts.
struct Escuta {
    QPointer<Stage> palco;
    int id = 0;
    void parar()
    {
        if (palco && id)
            palco->removeListener(id);
        id = 0;
    }
};
}  // namespace

void AlvoToque::ligar(Node* alvo, std::function<void()> acao)
{
    if (!alvo)
        return;
    alvo->setChildrenInteractive(false);
    alvo->setCursor(Qt::PointingHandCursor);
    QPointer<Node> eu(alvo);
    auto escuta = std::make_shared<Escuta>();
    alvo->on(PointerType::Down, [eu, escuta](PointerEvent&) {
        if (!eu || !eu->stage())
            return;
        eu->setAlpha(0.6);
        // A second press while the listener is still active must not register another, or the
        // first id would be lost.
        if (escuta->id)
            return;
        escuta->palco = eu->stage();
        escuta->id = escuta->palco->onPointerAny([eu, escuta](const PointerEvent& e) {
            if (!eu) {
                escuta->parar();
                return;
            }
            const QPointF local = eu->fromStage(e.stagePos);
            const bool fora = !(eu->boundingRect() | eu->childrenBoundingRect()).contains(local);
            // Lifting restores the look anywhere; a move does so only outside the node or once it
            // scrolls.
            if (e.type == PointerType::Up || (e.type == PointerType::Move && (fora || Rolagem::arrastou(eu)))) {
                eu->setAlpha(1);
                escuta->parar();
            }
        });
    });
    alvo->on(PointerType::Click, [eu, acao](PointerEvent&) {
        if (eu && !Rolagem::arrastou(eu) && acao)
            acao();
    });
    // Covers a node deleted in mid-press.
    QObject::connect(alvo, &QObject::destroyed, [escuta] { escuta->parar(); });
}
