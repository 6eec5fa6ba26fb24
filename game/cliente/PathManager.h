/*
 * Answers switches and page addresses. The configured ones are looked up anew at each call, so a
 * changed configuration shows at the next call; the map and dotted-line switches are fixed.
 */
#pragma once
#include "GameContext.h"
#include "sdk/Names.h"

// "volo.manager.PathManager" (class object): the game's addresses and
// switches, from the server configuration.
class PathManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.manager.PathManager")
public:
    PathManager(GameContext* ctx, QObject* parent) : QObject(parent), ctx_(ctx) {}
    // Only the exact text "true" switches it on; "True", "1" or a missing value count as off.
    Q_INVOKABLE bool solveFeedbackEnable() const { return value(QStringLiteral("feedbackEnable")) == QLatin1String("true"); }
    Q_INVOKABLE QString solveLogin() const { return site() + QStringLiteral("entrar"); }
    Q_INVOKABLE QString solveFillPage() const { return site() + QStringLiteral("recarregar"); }
    Q_INVOKABLE QString solveFillFbapp() const { return site() + QStringLiteral("recarregar?app=1"); }
    Q_INVOKABLE bool dottelineEnable() const { return false; }
    Q_INVOKABLE bool smallMapAlpha() const { return false; }
    Q_INVOKABLE bool smallMapBorderEnable() const { return true; }

private:
    QString value(const QString& name) const
    {
        return GameSpace::call<QString>(ctx_->instance(GameName::ServerConfigManager), "value", QString(), name);
    }
    // The page name is appended as it stands, so a configured siteUrl must end in a slash. The
    // local address serves when none is set.
    QString site() const
    {
        const QString s = ctx_->space()->field(QString::fromLatin1(GameName::VOLO), "siteUrl").toString();
        return s.isEmpty() ? QStringLiteral("http://127.0.0.1/") : s;
    }
    GameContext* ctx_;
};
