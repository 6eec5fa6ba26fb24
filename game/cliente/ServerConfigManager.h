#pragma once
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariantList>

class GameContext;

// "volo.manager.ServerConfigManager" Instance: the server's configuration,
// name -> text, from the SERVER_CONFIG reply.
class ServerConfigManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.manager.ServerConfigManager")
    Q_PROPERTY(QVariantList VIPExpNeededForEachLv READ vipExp NOTIFY changed)
    Q_PROPERTY(QString getVIPopenPrice READ vipPrice NOTIFY changed)
    Q_PROPERTY(bool ready READ ready NOTIFY changed)
public:
    static constexpr int ENTRIES_MAX = 500;
    ServerConfigManager(GameContext* ctx, QObject* parent);

    QVariantList vipExp() const;
    QString vipPrice() const { return value(QStringLiteral("getVIPopenPrice")); }
    bool ready() const { return ready_; }
    Q_INVOKABLE QString value(const QString& name) const { return values_.value(name); }
    // The value split at ",", one text per level; empty when absent.
    Q_INVOKABLE QStringList analyzeData(const QString& name) const;
    // The VIP level privilege `id` starts at ("VIPPrivilegeMinLevel": "id:level,..."), 99 when none.
    Q_INVOKABLE int getPrivilegeMinLevel(int id) const;

signals:
    void changed();

private slots:
    void onPacket(QObject* packageIn);

private:
    GameContext* ctx_;
    QHash<QString, QString> values_;
    bool ready_ = false;
};
