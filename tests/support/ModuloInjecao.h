#pragma once
#include "runtime/ClassSpace.h"
#include "runtime/Module.h"
#include <QFile>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <memory>

// The app's injection module file as the build made it (`arquivo`), loaded
// for real into `espaco` under the name "injecao", its log lines into `log`.
// Null (with a warning) when it did not load.
inline std::unique_ptr<Module> carregarInjecao(const char* arquivo, ClassSpace* espaco, QStringList* log)
{
    QFile f(QString::fromLocal8Bit(arquivo));
    if (!f.open(QIODevice::ReadOnly)) {
        qWarning("no injection module at %s", arquivo);
        return nullptr;
    }
    ModuleOptions o;
    o.name = QStringLiteral("injecao");
    o.log = [log](const QString& l) { log->append(l); };
    auto m = std::make_unique<Module>(espaco, o);
    QSignalSpy ok(m.get(), &Module::loaded);
    QSignalSpy falhou(m.get(), &Module::failed);
    m->load(f.readAll());
    if (!QTest::qWaitFor([&] { return ok.count() + falhou.count() > 0; }, 10000) || ok.count() != 1) {
        qWarning("the injection module did not load: %s", qPrintable(m->error()));
        return nullptr;
    }
    return m;
}
