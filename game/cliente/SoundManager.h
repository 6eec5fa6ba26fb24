#pragma once
#include <QObject>
#include <QStringList>

class GameContext;

// "volo.manager.SoundManager" instance: the game's short effects by id.
// The runtime gives modules no audio yet, so play() keeps the id (last 20)
// and logs the first of each, which is what the hall and tests look at.
class SoundManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.manager.SoundManager")
    Q_PROPERTY(QStringList played READ played)
public:
    SoundManager(GameContext* ctx, QObject* parent) : QObject(parent), ctx_(ctx) {}
    QStringList played() const { return played_; }
    Q_INVOKABLE void play(const QString& id);
    Q_INVOKABLE void stopAll() {}

private:
    GameContext* ctx_;
    QStringList played_;
    QStringList seen_;
};
