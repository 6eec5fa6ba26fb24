#pragma once
#include "runtime/Clock.h"
#include <QObject>
#include <QPointer>
#include <QRectF>

class GameContext;
class Node;

// A pulsing gold glow on a node (effect kind 1).
class GlowEffect : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "com.lumenfold.effect.GlowEffect")
    Q_PROPERTY(bool playing READ playing)
public:
    GlowEffect(GameContext* ctx, Node* target, QObject* parent);
    ~GlowEffect() override;
    bool playing() const { return tick_.active(); }
    Q_INVOKABLE void play();
    Q_INVOKABLE void stop();

private:
    GameContext* ctx_;
    QPointer<Node> target_;
    Handle tick_;
};

// "com.lumenfold.effect.EffectManager" Instance.
class EffectManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "com.lumenfold.effect.EffectManager")
public:
    EffectManager(GameContext* ctx, QObject* parent) : QObject(parent), ctx_(ctx) {}
    // Kind 1 (glow) is the only one; `name` and `rect` are kept for the log.
    Q_INVOKABLE QObject* creatEffect(int kind, QObject* target, const QString& name, const QRectF& rect = QRectF());
    Q_INVOKABLE void removeEffect(QObject* effect);

private:
    GameContext* ctx_;
};
