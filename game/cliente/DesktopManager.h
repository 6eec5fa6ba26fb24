/*
 * Answers false to the question whether a desktop client hosts the game, and turns a request to
 * return to the desktop login into a log line with no other effect.
 */
#pragma once
#include "GameContext.h"

// "volo.manager.DesktopManager" Instance: the game runs in no desktop client.
class DesktopManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.manager.DesktopManager")
    Q_PROPERTY(bool isDesktop READ isDesktop CONSTANT)
public:
    DesktopManager(GameContext* ctx, QObject* parent) : QObject(parent), ctx_(ctx) {}
    bool isDesktop() const { return false; }
    Q_INVOKABLE void backToLogin() { ctx_->log(QStringLiteral("voltar ao login do cliente de desktop")); }

private:
    GameContext* ctx_;
};
