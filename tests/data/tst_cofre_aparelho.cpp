#include "SenhaLembrada.h"
#include "TestRuntime.h"
#include "data/Dados.h"
#include "runtime/SecureStore.h"
#include <QtTest>

// The device keychain on a machine without a secret service: it must say
// so at once, and remembered passwords must still work through the key file.
class TstCofreAparelho : public QObject {
    Q_OBJECT
    std::unique_ptr<TestRuntime> rt;

private slots:
    void initTestCase()
    {
        // No session bus at all, whatever the machine running the tests has.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vornak-test-bus");
    }
    void init() { rt = std::make_unique<TestRuntime>(); }
    void cleanup()
    {
        Dados::reiniciar();
        rt.reset();
    }

    void semServicoNaoBloqueia()
    {
        KeychainSecureStore store;
        QVERIFY(!store.available());
        // Each job ends at once, with one failure.
        QList<int> respostas;
        store.read("senha:x", [&](SecureStore::Read r, const QByteArray&) { respostas << int(r == SecureStore::Read::Failed); });
        store.write("senha:x", "y", [&](bool ok) { respostas << int(!ok); });
        store.remove("senha:x", [&](bool ok) { respostas << int(!ok); });
        QCOMPARE(respostas, (QList<int>{1, 1, 1}));
    }

    void dadosUsamAChaveLocal()
    {
        Dados::reiniciar();
        Dados::carregar();
        const Conta c = Dados::lembrarConta("ana", "Ana", QStringLiteral("pw"), true);
        QVERIFY(c.s.has_value());
        QCOMPARE(c.s->size(), 4);
        QVERIFY(QFile::exists(rt->path("vornak-chave.bin")));
        Dados::reiniciar();
        Dados::carregar();
        QCOMPARE(*senhaLembrada(Dados::conta("ana")), QStringLiteral("pw"));
    }
};

QTEST_GUILESS_MAIN(TstCofreAparelho)
#include "tst_cofre_aparelho.moc"
