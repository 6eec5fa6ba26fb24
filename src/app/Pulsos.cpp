/*
 * Keeps one disc for each call of pulsar and moves them all from one shared step. pulsar adds a
 * disc and starts the step if it is idle. animar then places, scales and fades the discs, drops
 * those whose dot is gone, and stops the step once the list is empty.
 */
#include "app/Pulsos.h"
#include "base/Medidas.h"
#include "runtime/Runtime.h"
#include "runtime/Clock.h"
#include "runtime/Shape.h"

Pulsos::~Pulsos() { encerrar(); }

void Pulsos::pulsar(Node* ponto)
{
    if (!ponto)
        return;
    const QRectF b = ponto->childrenBoundingRect() | ponto->boundingRect();
    // The floor of 0.5 keeps the division by raio in animar away from zero.
    const double r = qMax(0.5, b.width() / 2);
    auto* disco = new Shape;
    disco->setInteractive(false);
    disco->beginFill(Medidas::cor(Medidas::OK));
    disco->drawCircle(0, 0, r);
    disco->endFill();
    aneis_.push_back({disco, ponto, r, b.center().x(), b.center().y(), Runtime::clock().now()});
    if (!passo_.ativo())
        passo_ = Animacao::cadaQuadro(nullptr, [this] { animar(Runtime::clock().now()); },
                                      OpcoesPasso{true, PASSO_MS});
    // Placed at once, with its dot; the steps move it from then on.
    animar(Runtime::clock().now());
}

void Pulsos::animar(qint64 agora)
{
    // Runs backwards, so an erase shifts only entries already visited.
    for (int i = int(aneis_.size()) - 1; i >= 0; --i) {
        Anel& a = aneis_[size_t(i)];
        if (!a.disco) {
            aneis_.erase(aneis_.begin() + i);
            continue;
        }
        if (!a.ponto || !a.ponto->onStage()) {
            a.disco->removeFromParent();
            // A dot that is not on the stage has until one second after the ring began; past that
            // the ring is dropped.
            if (agora - a.inicio > 1000) {
                delete a.disco;
                aneis_.erase(aneis_.begin() + i);
            }
            continue;
        }
        Node* pai = a.ponto->parentNode();
        if (!pai)
            continue;
        if (a.disco->parentNode() != pai)
            pai->addChild(a.disco);
        // Directly under the dot.
        const int ip = pai->childIndex(a.ponto), id = pai->childIndex(a.disco);
        // A disc above the dot takes the dot's index and pushes it up: dot 2, disc 5 gives 2.
        if (id != ip - 1)
            pai->setChildIndex(a.disco, id > ip ? ip : ip - 1);
        a.disco->setPos(a.ponto->x() + a.cx * a.ponto->scaleX(), a.ponto->y() + a.cy * a.ponto->scaleY());
        const double p = double((agora - a.inicio) % 2400) / 2400.0;
        const double k = qMin(1.0, p / 0.7);
        // Growth ends at 70 % of the cycle: 840 ms in, p is 0.35, k is 0.5 and alpha 0.275.
        const double s = 1 + k * (7 * Medidas::u() / a.raio);
        a.disco->setScaleXY(s, s);
        a.disco->setAlpha(0.55 * (1 - k));
    }
    if (aneis_.empty())
        passo_.parar();
}

void Pulsos::encerrar()
{
    passo_.parar();
    for (Anel& a : aneis_) {
        if (a.disco) {
            a.disco->removeFromParent();
            delete a.disco;
        }
    }
    aneis_.clear();
}
