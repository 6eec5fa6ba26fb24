#include "SessaoFixture.h"
#include "runtime/Module.h"
#include "sdk/GameSpace.h"
#include "sdk/Names.h"
#include <QFile>
#include <QtTest>

// The app's toolbar inside a real session of the reference game, against
// the in-process demo site: in force in the hall, following the hall as it
// closes and opens, and gone with the session.
class TstBarraSessao : public QObject {
    Q_OBJECT

    std::unique_ptr<TestRuntime> rt;
    std::unique_ptr<SiteDeJogo> site;
    std::unique_ptr<AnfitriaoTeste> host;

    static Node* salao(ClassSpace* d)
    {
        QObject* camadas = GameSpace::instance(d, GameName::LayerManager);
        auto* l0 = qobject_cast<Node*>(GameSpace::call<QObject*>(camadas, "getLayerByType", nullptr, 0));
        for (Node* n : l0 ? l0->childNodes() : QList<Node*>())
            if (GameSpace::qualifiedName(n) == QLatin1String(GameName::HallView) && n->property("ready").toBool())
                return n;
        return nullptr;
    }
    // The server's wall clock as the game keeps it, as the plate writes it.
    static QString horaDoServidor(ClassSpace* d)
    {
        const QDateTime t = GameSpace::call<QDateTime>(GameSpace::instance(d, GameName::TimeManager), "serverWallClock", QDateTime());
        const char* dias[] = {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sáb"};
        return QString::fromUtf8(dias[t.date().dayOfWeek() % 7]) + t.toString(QStringLiteral(" dd/MM • HH:mm"));
    }
    // Into the next minute, past the plate's refresh.
    void passarMinuto(ClassSpace* d)
    {
        const QDateTime t = GameSpace::call<QDateTime>(GameSpace::instance(d, GameName::TimeManager), "serverWallClock", QDateTime());
        rt->clock.advance(60000 - (t.time().second() * 1000 + t.time().msec()) + 1500);
    }

private slots:
    void init()
    {
        montarComSite(rt, site);
        host = std::make_unique<AnfitriaoTeste>();
    }
    void cleanup()
    {
        desmontarComSite(rt, site, [this] { host.reset(); });
    }

    void appToolbarFollowsTheRealHallAndLeavesWithTheSession()
    {
        const CredenciaisDemo c = credenciaisDemo();
        QVERIFY(!c.chave.isEmpty());
        QStringList quedas;
        Sessao s(*host, c.servidor, c.uhash, c.chave);
        s.aoCair = [&](const QString& t, const QString& m) { quedas << t + "|" + m; };
        s.aoErro = [&](const QString& m) { quedas << "erro|" + m; };
        s.iniciar();
        QVERIFY(esperarJogo(*rt, [&] { return s.dominio() && salao(s.dominio()) && !s.telaCarga(); }));
        ClassSpace* d = s.dominio();
        QCOMPARE(d->ownerOf(QString::fromLatin1(GameName::DailyButtunBar)), s.carregadorInjecao()->services()->owner());
        QPointer<QObject> barra = d->field(QString::fromLatin1(GameName::DailyButtunBar), "Insance").value<QObject*>();
        QVERIFY(barra && barra->property("inited").toBool());
        QPointer<QObject> placa = barra->property("relogio").value<QObject*>();
        QVERIFY(placa && placa->property("relogioAtivo").toBool());
        // The demo server's clock, through the game's own time manager.
        passarMinuto(d);
        QVERIFY(horaDoServidor(d).startsWith(QStringLiteral("Qua 31/12 • 21:")));
        QCOMPARE(barra->property("clockText").toString(), horaDoServidor(d));
        QVERIFY(barra->property("complainBtn").value<QObject*>());  // the demo server has feedback on
        // The complaint button: the window's module loads under the small loading view, then the window opens.
        auto* reclamar = qobject_cast<Node*>(barra->property("complainBtn").value<QObject*>());
        const QPointF em = reclamar->parentNode()->toStage(reclamar->boundsInParent().center());
        host->stage.pointer(PointerType::Down, em);
        host->stage.pointer(PointerType::Up, em);
        QObject* pequena = GameSpace::instance(d, GameName::UIModuleSmallLoading);
        QVERIFY(pequena && pequena->property("shown").toBool());
        auto* camada2 = qobject_cast<Node*>(
            GameSpace::call<QObject*>(GameSpace::instance(d, GameName::LayerManager), "getLayerByType", nullptr, 2));
        QVERIFY(esperarJogo(*rt, [&] {
            for (Node* n : camada2->childNodes())
                if (n->property("titleText").toString() == QStringLiteral("Fale conosco"))
                    return true;
            return false;
        }));
        QVERIFY(!pequena->property("shown").toBool());
        QObject* passe = d->classObject(QStringLiteral("vornak.pass.Passe"));
        QVERIFY(passe && passe->property("noSalao").toBool());

        // The hall closes and a new one opens: the toolbar goes and comes back with a new plate.
        QVERIFY(GameSpace::invoke(salao(d), "dispose"));
        QVERIFY(!barra->property("inited").toBool());
        QVERIFY(!barra->property("relogio").value<QObject*>());
        QVERIFY(!passe->property("noSalao").toBool());
        QObject* novo = d->create(QString::fromLatin1(GameName::HallView));
        QVERIFY(novo);
        GameSpace::invoke(novo, "build");
        QVERIFY(esperarJogo(*rt, [&] { return salao(d) == novo; }));
        QVERIFY(barra->property("inited").toBool());
        QVERIFY(passe->property("noSalao").toBool());
        QVERIFY(!placa);
        placa = barra->property("relogio").value<QObject*>();
        QVERIFY(placa && placa->property("relogioAtivo").toBool());
        passarMinuto(d);
        QCOMPARE(barra->property("clockText").toString(), horaDoServidor(d));

        s.encerrar(QStringLiteral("teste"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!barra && !placa);
        QVERIFY(quedas.isEmpty());
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        QVERIFY(!maps.readAll().contains("memfd:vornak-"));
    }
};

QTEST_MAIN(TstBarraSessao)
#include "tst_barra_sessao.moc"
