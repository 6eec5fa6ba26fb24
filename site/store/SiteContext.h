#pragma once
#include "store/PassStore.h"
#include "common/PasswordWorkers.h"
#include "common/Secrets.h"
#include "common/SiteConfig.h"
#include "store/SiteDatabase.h"
#include "store/VipStore.h"
#include "common/SiteTimer.h"
#include <functional>
#include <memory>

// What every part of one running site shares: settings, the database, the
// secrets helper, the time source and the log.
struct SiteContext {
    SiteConfig config;
    SiteDatabase db;
    std::unique_ptr<Secrets> secrets;
    std::unique_ptr<PassStore> pass;  // battle pass tables, in the same file
    std::unique_ptr<VipStore> vip;    // VIP tables, in the same file
    std::function<qint64()> now;  // wall-clock milliseconds since the epoch
    quint32 battleSeed = 0;       // fixed battle seed (repeatable runs); 0: from the clock
    std::function<void(const QString&)> log;
    SiteScheduler* timers = nullptr;  // what its timers run on; null: real time
    QString dataDir;
    QString publicBase;  // scheme, host and port, no trailing "/"
    qint64 startedAt = 0;
    // Last, so it ends (waiting for its threads) before the secrets it uses.
    std::unique_ptr<PasswordWorkers> hashers;

    const SiteServer* server(const QString& areaId) const;
    QString requestUrl(const SiteServer& s) const;
    QString downloadUrl() const;
    QString gatewayUrl() const;
    // The demo count, moving a few players every half minute.
    int onlineNow(const SiteServer& s) const;
};
