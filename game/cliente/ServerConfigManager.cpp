/*
 * Keeps the server's SERVER_CONFIG reply as a table of names and texts, and parses the lists
 * inside those texts each time a getter asks. A reply replaces the whole table at once, and
 * changed() tells readers to ask again.
 */
#include "ServerConfigManager.h"
#include "GameContext.h"
#include "protocol/HallCodes.h"
#include "sdk/Names.h"

ServerConfigManager::ServerConfigManager(GameContext* ctx, QObject* parent) : QObject(parent), ctx_(ctx)
{
    if (QObject* sm = ctx->instance(GameName::SocketManager))
        connect(sm, SIGNAL(packet(QObject*)), this, SLOT(onPacket(QObject*)));
}

QVariantList ServerConfigManager::vipExp() const
{
    QVariantList out;
    for (const QString& v : analyzeData(QStringLiteral("VIPExpNeededForEachLv"))) {
        bool ok = false;
        const int n = v.trimmed().toInt(&ok);
        if (!ok)
            return {};  // a broken table counts as none
        out.append(n);
    }
    return out;
}

QStringList ServerConfigManager::analyzeData(const QString& name) const
{
    const QString v = values_.value(name);
    // Splitting an empty text would give one empty entry, so it is turned into an empty list
    // first.
    return v.isEmpty() ? QStringList() : v.split(QLatin1Char(','));
}

void ServerConfigManager::onPacket(QObject* in)
{
    using GameSpace::call;
    if (in->property("code").toInt() != HallCode::SERVER_CONFIG)
        return;
    in->setProperty("position", 20);
    // A failed read gives -1, which the range check below rejects.
    const int n = call<int>(in, "readInt", -1);
    if (n < 0 || n > ENTRIES_MAX) {
        ctx_->log(QStringLiteral("configuracao do servidor com %1 entradas (ignorada)").arg(n));
        return;
    }
    // Entries gather in a local table so that a reply cut short leaves the previous configuration
    // in place. A repeated name keeps its last text.
    QHash<QString, QString> values;
    for (int i = 0; i < n; ++i) {
        const QString name = call<QString>(in, "readUTF", QString());
        values.insert(name, call<QString>(in, "readUTF", QString()));
    }
    if (!in->property("ok").toBool()) {
        ctx_->log(QStringLiteral("configuracao do servidor ilegivel: ") + in->property("error").toString());
        return;
    }
    values_ = values;
    ready_ = true;
    emit changed();
}

int ServerConfigManager::getPrivilegeMinLevel(int id) const
{
    for (const QString& pair : analyzeData(QStringLiteral("VIPPrivilegeMinLevel"))) {
        const QStringList p = pair.split(QLatin1Char(':'));
        bool okId = false, okLevel = false;
        // With "3:5,7:2" and id 7 the second pair matches and gives 2. okId keeps an unreadable
        // id, which parses as 0, from matching privilege 0.
        if (p.size() == 2 && p[0].trimmed().toInt(&okId) == id && okId) {
            const int level = p[1].trimmed().toInt(&okLevel);
            if (okLevel && level >= 1)
                return level;
        }
    }
    return 99;
}
