#pragma once
#include "runtime/Clock.h"
#include <QHash>
#include <QObject>
#include <QVariant>

class GameContext;

// What a UI module event carries: the module and its loader's progress.
class UIModuleEvent : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "com.lumenfold.loader.UIModuleEvent")
    Q_PROPERTY(QString module MEMBER module_)
    Q_PROPERTY(QObject* loader READ loader)
public:
    explicit UIModuleEvent(QObject* parent = nullptr) : QObject(parent), loader_(new QObject(this)) {}
    QObject* loader() const { return loader_; }
    void set(const QString& module, double progress)
    {
        module_ = module;
        loader_->setProperty("progress", progress);
    }

private:
    QString module_;
    QObject* loader_;
};

// "com.lumenfold.loader.UIModuleLoader" Instance: prepares a named part of
// the game's UI. The game's parts live in the main module already, so a
// load is the preparation of that part's pictures, in steps that announce
// uiMoudleProgress (spelled so) and then uiModuleComplete.
class UIModuleLoader : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "com.lumenfold.loader.UIModuleLoader")
public:
    static constexpr int STEPS = 8;
    static constexpr int STEP_MS = 60;
    UIModuleLoader(GameContext* ctx, QObject* parent) : QObject(parent), ctx_(ctx) {}
    Q_INVOKABLE void addUIModuleImp(const QString& name);
    Q_INVOKABLE bool loaded(const QString& name) const { return done_.contains(name); }

signals:
    void uiMoudleProgress(QObject* event);
    void uiModuleComplete(QObject* event);

private:
    void step(const QString& name, int n);
    GameContext* ctx_;
    QHash<QString, Handle> running_;
    QStringList done_;
};
