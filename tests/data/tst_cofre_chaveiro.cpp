/*
 * Starts a private message bus and a keyring daemon, then drives Dados against them and checks
 * where a password ended up: in the keyring, asked through a separate store, or in the JSON file.
 * It belongs in the keyring, and the account's "s" field appears in the file only when the keyring
 * failed. The bus address must be known before the daemon starts and before this process opens its
 * session bus. The app's storage is new for each test, but the keyring lives on across them, so a
 * test can see items left by an earlier one.
 */
#include "SenhaLembrada.h"
#include "TestRuntime.h"
#include "data/Dados.h"
#include "runtime/SecureStore.h"
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibrary>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <signal.h>
#include <sys/prctl.h>

// Remembered passwords in a real keychain: gnome-keyring's Secret Service on
// a private session bus, both started (and the keyring stopped) by the test.
class TstCofreChaveiro : public QObject {
    Q_OBJECT
    QTemporaryDir casa;  // the keyring's home and the bus socket
    // Both processes are declared after casa and so destroyed before it: QProcess kills a child
    // that still runs, and only then is the folder removed.
    QProcess barramento;
    QProcess chaveiro;
    QString programaChaveiro;
    QByteArray endereco;
    std::unique_ptr<TestRuntime> rt;

    // interface() is null without a connection, and a failed reply has the value false, so a bus
    // that is down reads as no service.
    static bool servicoNoAr()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        return bus.isConnected() && bus.interface()
               && bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value();
    }
    // Children that go with the test, even when it crashes.
    static void ligarAoTeste(QProcess& p)
    {
        // Runs in the child between fork and exec, so it must stay a bare system call; it has to
        // be set before start.
        p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        // Only standard error is forwarded. Standard output stays readable here, which
        // initTestCase needs to get the bus address.
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    // Called again after fecharChaveiro. The keyring's files live under casa, so the second start
    // opens the same keyring with the same password rather than a new one.
    void abrirChaveiro()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", casa.path());
        env.insert("XDG_DATA_HOME", casa.filePath("dados"));
        env.insert("XDG_RUNTIME_DIR", casa.filePath("run"));
        env.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromUtf8(endereco));
        chaveiro.setProcessEnvironment(env);
        ligarAoTeste(chaveiro);
        // The login keyring is created, or opened, with the password on standard input.
        chaveiro.start(programaChaveiro, {"--foreground", "--unlock", "--components=secrets"});
        QVERIFY(chaveiro.waitForStarted(15000));
        chaveiro.write("senha-do-chaveiro");
        // End of input marks the end of the password; the daemon would go on waiting without it.
        chaveiro.closeWriteChannel();
        QTRY_VERIFY_WITH_TIMEOUT(servicoNoAr(), 15000);
    }
    void fecharChaveiro()
    {
        chaveiro.kill();
        QVERIFY(chaveiro.waitForFinished(15000));
        // The bus drops the name a little after the process dies; going on sooner could still find
        // the service registered.
        QTRY_VERIFY_WITH_TIMEOUT(!servicoNoAr(), 15000);
    }
    // A fresh run of the app over the same storage, with the device keychain.
    void novaExecucao()
    {
        Dados::reiniciar();
        Dados::usarCofre(nullptr);
        Dados::carregar();
    }
    void esperarCofre()
    {
        // Shared, not a local taken by reference: if the wait times out, the callback may still
        // come after this function has returned.
        auto feito = std::make_shared<bool>(false);
        Dados::depoisDoCofre([feito] { *feito = true; });
        QTRY_VERIFY_WITH_TIMEOUT(*feito, 15000);
    }
    // What the keychain itself holds, asked by a store of its own.
    std::optional<QByteArray> noChaveiro(const QString& usuario)
    {
        KeychainSecureStore store;
        auto r = std::make_shared<std::optional<std::pair<SecureStore::Read, QByteArray>>>();
        store.read(QStringLiteral("senha:") + usuario.toLower(),
                   [r](SecureStore::Read lido, const QByteArray& dados) { *r = std::make_pair(lido, dados); });
        // No answer in time, or a failed read, returns no value just as a missing item does, but
        // it also marks the test failed, so a caller that expects an absent item does not pass by
        // mistake.
        if (!QTest::qWaitFor([r] { return r->has_value(); }, 15000) || (*r)->first == SecureStore::Read::Failed) {
            QTest::qFail("the keychain did not answer", __FILE__, __LINE__);
            return std::nullopt;
        }
        if ((*r)->first == SecureStore::Read::Missing)
            return std::nullopt;
        return (*r)->second;
    }
    // Gives an empty object when the file or the account is absent, so a missing "s" proves
    // something only if the account is known to be there. usuario must match the stored spelling
    // exactly.
    QJsonObject salvo(const QString& usuario)
    {
        QFile f(rt->path("vornak-app.json"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        for (const QJsonValue& v : QJsonDocument::fromJson(f.readAll()).object().value("contas").toArray()) {
            if (v.toObject().value("usuario").toString() == usuario)
                return v.toObject();
        }
        return {};
    }

private slots:
    void initTestCase()
    {
        const QString programaBarramento = QStandardPaths::findExecutable("dbus-daemon");
        programaChaveiro = QStandardPaths::findExecutable("gnome-keyring-daemon");
        QLibrary libsecret(QStringLiteral("secret-1"), 0);
        if (programaBarramento.isEmpty() || programaChaveiro.isEmpty() || !libsecret.load())
            QSKIP("dbus-daemon, gnome-keyring-daemon or libsecret is not installed (scripts/setup installs them)");
        QVERIFY(casa.isValid());
        QVERIFY(QDir(casa.path()).mkpath("dados"));
        QVERIFY(QDir(casa.path()).mkpath("run"));
        // The XDG rules want the runtime directory open to its owner only, which is mode 0700.
        QVERIFY(QFile::setPermissions(casa.filePath("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

        ligarAoTeste(barramento);
        // --nofork keeps the bus as the direct child, so that kill reaches it; the address goes to
        // descriptor 1 and is read below.
        barramento.start(programaBarramento, {"--config-file=" VORNAK_TEST_FIXTURES "/data/barramento-privado.conf", "--nofork",
                                              "--print-address=1", "--address=unix:dir=" + casa.path()});
        QVERIFY(barramento.waitForStarted(15000));
        // Waits for a whole line, as a partial one would give a cut address.
        QVERIFY(QTest::qWaitFor([this] { return barramento.canReadLine(); }, 15000));
        endereco = barramento.readLine().trimmed();
        QVERIFY(!endereco.isEmpty());
        // Before anything in this process opens the session bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", endereco);
        abrirChaveiro();
    }
    void cleanupTestCase()
    {
        Dados::reiniciar();
        for (QProcess* p : {&chaveiro, &barramento}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(15000);
            }
        }
    }
    void init()
    {
        rt = std::make_unique<TestRuntime>();
        // The real clock, so that the store's own time limit stands behind every wait.
        Runtime::setClock(nullptr);
        novaExecucao();
    }
    void cleanup()
    {
        // processId is 0 when nothing runs, and kill with 0 would signal the test's own process
        // group; hence the state check.
        if (chaveiro.state() == QProcess::Running)
            ::kill(pid_t(chaveiro.processId()), SIGCONT);  // a test that stopped it may have failed midway
        Dados::reiniciar();
        rt.reset();
    }

    void guardaLeTrocaEApaga_data()
    {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("senha");
        QTest::newRow("ascii") << "ana" << "pw-1";
        QTest::newRow("acentos e emoji") << "João" << QStringLiteral("senha é ç 🙂");
        QTest::newRow("dois-pontos e brancos") << "caio@x.com" << " a:b c ";
        QTest::newRow("longa") << "duda" << QString(300, 'x');
    }
    void guardaLeTrocaEApaga()
    {
        QFETCH(QString, usuario);
        QFETCH(QString, senha);
        Dados::lembrarConta(usuario, usuario, senha, true);
        esperarCofre();
        QVERIFY(!salvo(usuario).isEmpty());
        QVERIFY(!salvo(usuario).contains("s"));  // in the keychain, not in the file
        QCOMPARE(noChaveiro(usuario), std::optional<QByteArray>(senha.toUtf8()));

        novaExecucao();
        // A new run has nothing in memory and the file has no "s", so this can only come from the
        // keyring.
        QCOMPARE(senhaLembrada(Dados::conta(usuario)), std::optional<QString>(senha));

        Dados::lembrarConta(usuario, usuario, senha + "-nova", true);
        esperarCofre();
        novaExecucao();
        QCOMPARE(senhaLembrada(Dados::conta(usuario)), std::optional<QString>(senha + "-nova"));
        QVERIFY(!salvo(usuario).contains("s"));

        Dados::esquecerConta(usuario);
        esperarCofre();
        QVERIFY(!Dados::conta(usuario));
        QCOMPARE(noChaveiro(usuario), std::optional<QByteArray>());
    }

    // A keychain that stops answering: past the store's time limit the password
    // goes to the file, the store is off for the run, and its late answer changes nothing.
    void chaveiroQueNaoResponde()
    {
        Runtime::setClock(&rt->clock);
        novaExecucao();
        Dados::lembrarConta("eva", "Eva", QStringLiteral("antes"), true);
        esperarCofre();
        // A stopped daemon keeps its name on the bus but answers nothing, unlike a dead one.
        QVERIFY(::kill(pid_t(chaveiro.processId()), SIGSTOP) == 0);
        Dados::lembrarConta("eva", "Eva", QStringLiteral("parado"), true);
        // The outer optional says whether the answer came, the inner one whether there is a
        // password.
        auto veio = std::make_shared<std::optional<std::optional<QString>>>();
        Dados::senhaDe(Dados::conta("eva"), [veio](const std::optional<QString>& s) { *veio = s; });
        QVERIFY(!salvo("eva").contains("s"));
        QVERIFY(!veio->has_value());
        // Only the fake clock moves, so the limit passes without real waiting, and the file must
        // hold "s" as soon as advance returns.
        rt->clock.advance(3000);
        QVERIFY(salvo("eva").contains("s"));
        QTRY_VERIFY_WITH_TIMEOUT(veio->has_value(), 15000);
        QCOMPARE(**veio, std::optional<QString>("parado"));

        QVERIFY(::kill(pid_t(chaveiro.processId()), SIGCONT) == 0);
        QCOMPARE(noChaveiro("eva"), std::optional<QByteArray>("parado"));  // the late write landed
        novaExecucao();
        QCOMPARE(senhaLembrada(Dados::conta("eva")), std::optional<QString>("parado"));
        Runtime::setClock(nullptr);
    }

    // The keychain dies mid-run: passwords then go to the file, and nothing
    // remembered before or after is lost once it is back.
    void chaveiroSomeNoMeio()
    {
        Dados::lembrarConta("bia", "Bia", QStringLiteral("antes"), true);
        esperarCofre();
        QCOMPARE(noChaveiro("bia"), std::optional<QByteArray>("antes"));

        fecharChaveiro();
        Dados::lembrarConta("caio", "Caio", QStringLiteral("sem-chaveiro"), true);
        Dados::lembrarConta("bia", "Bia", QStringLiteral("trocada"), true);
        esperarCofre();
        QVERIFY(salvo("caio").contains("s"));
        QVERIFY(salvo("bia").contains("s"));
        QVERIFY(Log::ultimas().join('\n').contains("dados: cofre do aparelho falhou; senha guardada com a chave local"));
        QCOMPARE(senhaLembrada(Dados::conta("caio")), std::optional<QString>("sem-chaveiro"));
        QCOMPARE(senhaLembrada(Dados::conta("bia")), std::optional<QString>("trocada"));

        abrirChaveiro();
        novaExecucao();
        // The keyring was last seen holding "antes" for bia, so the file's newer password has to
        // win.
        QCOMPARE(senhaLembrada(Dados::conta("bia")), std::optional<QString>("trocada"));
        QCOMPARE(senhaLembrada(Dados::conta("caio")), std::optional<QString>("sem-chaveiro"));
        Dados::lembrarConta("duda", "Duda", QStringLiteral("de-volta"), true);
        esperarCofre();
        QVERIFY(!salvo("duda").contains("s"));
        QCOMPARE(noChaveiro("duda"), std::optional<QByteArray>("de-volta"));
    }
};

QTEST_GUILESS_MAIN(TstCofreChaveiro)
#include "tst_cofre_chaveiro.moc"
