/*
 * Pulses a gold glow on a node. The manager creates GlowEffect objects as its children; play()
 * starts a timer that keeps rewriting the target's filters, and stop() or destruction cancels it
 * and clears them.
 */
#include "EffectManager.h"
#include "GameContext.h"
#include "sdk/GamePalette.h"
#include "runtime/Node.h"
#include <cmath>

GlowEffect::GlowEffect(GameContext* ctx, Node* target, QObject* parent) : QObject(parent), ctx_(ctx), target_(target) {}

GlowEffect::~GlowEffect()
{
    stop();
}

void GlowEffect::play()
{
    if (tick_.active() || !target_)
        return;
    const qint64 start = ctx_->services()->now();
    tick_ = ctx_->services()->every(50, [this, start] {
        if (!target_)
            return;
        const double t = (ctx_->services()->now() - start) / 1000.0;
        // Strength swings between 0.10 and 1.00 around 0.55, one pulse taking about 1.57 seconds
        // (2 pi / 4).
        const double s = 0.55 + 0.45 * std::sin(t * 4.0);
        target_->setFilters({Filter::glow(QColor(GamePalette::GOLD_LIGHT), s, 10, 10, 2)});
    });
}

void GlowEffect::stop()
{
    tick_.cancel();
    // This empties the node's whole filter list, not just the glow.
    if (target_)
        target_->setFilters({});
}

QObject* EffectManager::creatEffect(int kind, QObject* target, const QString& name, const QRectF&)
{
    Node* n = qobject_cast<Node*>(target);
    if (kind != 1 || !n) {
        ctx_->log(QStringLiteral("efeito %1 (%2) nao existe").arg(kind).arg(name));
        return nullptr;
    }
    return new GlowEffect(ctx_, n, this);
}

void EffectManager::removeEffect(QObject* effect)
{
    if (auto* e = qobject_cast<GlowEffect*>(effect)) {
        e->stop();
        e->deleteLater();
    }
}
