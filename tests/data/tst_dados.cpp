#include "SenhaLembrada.h"
#include "MemorySecureStore.h"
#include "TestRuntime.h"
#include "data/CifraLocal.h"
#include "data/Dados.h"
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// Remembered accounts, remembered passwords and the earlier app's import.
class TstDados : public QObject {
    Q_OBJECT
    std::unique_ptr<TestRuntime> rt;
    // Dados is given its address through usarCofre, so the tests flip its switches or assign a new
    // value in place.
    MemorySecureStore store;

    void escrever(const QString& nome, const QByteArray& bytes)
    {
        QFile f(rt->path(nome));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A missing or broken file gives an empty object, so contas then reads as an empty list.
    QJsonObject arquivo()
    {
        QFile f(rt->path("vornak-app.json"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }
    // The raw bytes show a change in the file that comparing parsed JSON could hide.
    QByteArray arquivoBruto()
    {
        QFile f(rt->path("vornak-app.json"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void esperarCofre()
    {
        auto feito = std::make_shared<bool>(false);
        Dados::depoisDoCofre([feito] { *feito = true; });
        QTRY_VERIFY(*feito);
    }
    // A fresh run of the app over the same storage.
    void novaExecucao()
    {
        Dados::reiniciar();
        // The store is set after the reset and before the load, so that the new run starts with
        // it. Its items stay, as a keychain's would.
        Dados::usarCofre(&store);
        Dados::carregar();
    }
    // Two bytes of length, high byte first, then the text. The length counts UTF-8 bytes:
    // "1:joão:pé" has 9 characters but 11 bytes, so it starts with 00 0B.
    static QByteArray userdata(const QByteArray& texto)
    {
        QByteArray b;
        b.append(char(texto.size() >> 8)).append(char(texto.size() & 0xFF)).append(texto);
        return b;
    }
    QStringList usuarios()
    {
        QStringList out;
        for (const Conta& c : Dados::contas())
            out << c.usuario;
        return out;
    }

private slots:
    void init()
    {
        rt = std::make_unique<TestRuntime>();
        // A new value clears the items and the switches that the test before left on; it must come
        // before novaExecucao loads.
        store = MemorySecureStore();
        novaExecucao();
    }
    void cleanup()
    {
        Dados::reiniciar();
        rt.reset();
    }

    void ordemELimite_data()
    {
        QTest::addColumn<QStringList>("logins");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("mais recente primeiro") << QStringList{"a", "b", "c"} << QStringList{"c", "b", "a"};
        QTest::newRow("volta ao topo") << QStringList{"a", "b", "c", "a"} << QStringList{"a", "c", "b"};
        // The list keeps six: g pushes out a, the one used longest ago.
        QTest::newRow("sete contas") << QStringList{"a", "b", "c", "d", "e", "f", "g"}
                                     << QStringList{"g", "f", "e", "d", "c", "b"};
        // The second login matches joao without regard to case; it moves to the top under the
        // spelling first stored.
        QTest::newRow("caixa diferente e a mesma conta") << QStringList{"joao", "b", "Joao"}
                                                         << QStringList{"joao", "b"};
        // After the second a the order is a f e d c b, so g drops b and not a.
        QTest::newRow("antiga volta e salva do corte") << QStringList{"a", "b", "c", "d", "e", "f", "a", "g"}
                                                       << QStringList{"g", "a", "f", "e", "d", "c"};
    }
    void ordemELimite()
    {
        QFETCH(QStringList, logins);
        QFETCH(QStringList, esperado);
        for (const QString& u : logins)
            Dados::lembrarConta(u, QString(), QStringLiteral("pw-") + u.toLower(), true);
        QCOMPARE(usuarios(), esperado);
        novaExecucao();
        QCOMPARE(usuarios(), esperado);
        // Exactly the kept accounts still have a password in the store.
        QStringList itens;
        for (const QString& u : esperado)
            itens << QStringLiteral("senha:") + u.toLower();
        // The store's keys are compared in sorted order. An account cut from the list must lose
        // its item: with seven logins, senha:a is gone.
        itens.sort();
        QCOMPARE(store.items.keys(), itens);
    }

    void contaRelembradaGuardaCamposERenova()
    {
        Dados::lembrarConta("joao", "Joao Silva", QStringLiteral("x"), true);
        Dados::atualizarPersonagem("JOAO", QStringLiteral("Tanque"), 12);
        // The login time comes from the app's clock, not the machine's.
        rt->clock.setWallStart(1717171717000);
        // 1717171717000 plus these 171 gives the 1717171717171 checked below.
        rt->clock.advance(171);
        const Conta c = Dados::lembrarConta("Joao", QString(), QStringLiteral("y"), true);
        QCOMPARE(c.usuario, QStringLiteral("joao"));
        QCOMPARE(c.nome, QStringLiteral("Joao Silva"));  // empty name keeps the earlier one
        QCOMPARE(c.apelido, std::optional<QString>(QStringLiteral("Tanque")));
        QCOMPARE(c.nivel, 12);
        QCOMPARE(c.ultimo, qint64(1717171717171));
        QCOMPARE(*senhaLembrada(Dados::conta("JoAo")), QStringLiteral("y"));

        const QJsonObject salvo = arquivo().value("contas").toArray().at(0).toObject();
        QCOMPARE(salvo.value("usuario").toString(), QStringLiteral("joao"));
        QCOMPARE(salvo.value("apelido").toString(), QStringLiteral("Tanque"));
        QVERIFY(!salvo.contains("s"));
    }

    void senhaNoCofreDoAparelho()
    {
        Dados::lembrarConta("Maria", "Maria", QStringLiteral("segredo é"), true);
        // Item names are lower case, so Maria and MARIA reach the same one.
        QCOMPARE(store.items.value("senha:maria"), QStringLiteral("segredo é").toUtf8());
        novaExecucao();
        QCOMPARE(senhaLembrada(Dados::conta("maria")), std::optional<QString>(QStringLiteral("segredo é")));

        // Not remembering any more erases the stored password.
        Dados::lembrarConta("maria", "Maria", QStringLiteral("segredo é"), false);
        QVERIFY(!store.items.contains("senha:maria"));
        QVERIFY(!senhaLembrada(Dados::conta("maria")));

        Dados::lembrarConta("maria", "Maria", QStringLiteral("outra"), true);
        Dados::esquecerConta("MARIA");
        // Forgetting must take the item too, or the password would outlive its account.
        QVERIFY(store.items.isEmpty());
        QVERIFY(!Dados::conta("maria"));
        QVERIFY(arquivo().value("contas").toArray().isEmpty());
    }

    void senhaCifradaComAChaveLocal_data()
    {
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("cifrada");
        // Key bytes are 0x01, 0x02, ... 0x20.
        QTest::newRow("ascii") << "Senha1" << "52676d6c6437";  // 53^01 65^02 6e^03 68^04 61^05 31^06
        QTest::newRow("utf-8 de dois bytes") << "pé" << "71c1aa";  // 70^01 c3^02 a9^03
        // 33 bytes: the last one goes back to key byte 0.
        QTest::newRow("passa do tamanho da chave") << QString(33, 'a')
                                                   << "6063626564676669686b6a6d6c6f6e71707372757477767978"
                                                      "7b7a7d7c7f7e4160";
    }
    // Fixes the format of "s": UTF-8 bytes XORed with the repeating key, as hex. A change here
    // would make passwords already saved unreadable.
    void senhaCifradaComAChaveLocal()
    {
        QFETCH(QString, senha);
        QFETCH(QString, cifrada);
        QByteArray chave;
        for (int i = 1; i <= 32; ++i)
            chave.append(char(i));
        escrever(CifraLocal::ARQUIVO, chave);
        store.usable = false;

        Dados::lembrarConta("ana", "Ana", senha, true);
        const QJsonObject salvo = arquivo().value("contas").toArray().at(0).toObject();
        QCOMPARE(salvo.value("s").toString(), cifrada);
        // Two digits a byte, not a character: "pé" is 3 bytes and gives 6 digits.
        QCOMPARE(salvo.value("s").toString().size(), senha.toUtf8().size() * 2);
        novaExecucao();
        QCOMPARE(senhaLembrada(Dados::conta("ana")), std::optional<QString>(senha));
    }

    void semCofreAvisadoUmaVezPorExecucao()
    {
        store.usable = false;
        const auto avisos = [] { return Log::ultimas().filter("dados: sem cofre no aparelho; senhas lembradas com a chave local").size(); };
        QCOMPARE(avisos(), 0);
        Dados::lembrarConta("ana", "Ana", QStringLiteral("s1"), true);
        Dados::lembrarConta("bia", "Bia", QStringLiteral("s2"), true);
        QCOMPARE(senhaLembrada(Dados::conta("ana")), std::optional<QString>(QStringLiteral("s1")));
        QCOMPARE(avisos(), 1);
        novaExecucao();
        QCOMPARE(senhaLembrada(Dados::conta("bia")), std::optional<QString>(QStringLiteral("s2")));
        QCOMPARE(avisos(), 2);
    }

    void chaveLocalCriadaOuTrocada_data()
    {
        QTest::addColumn<QByteArray>("antes");
        QTest::newRow("sem arquivo") << QByteArray();
        // One byte short of the 32 that the test above writes; a key of full size must take its
        // place.
        QTest::newRow("curta demais") << QByteArray(31, 'k');
    }
    void chaveLocalCriadaOuTrocada()
    {
        QFETCH(QByteArray, antes);
        if (!antes.isNull())
            escrever(CifraLocal::ARQUIVO, antes);
        store.usable = false;
        Dados::lembrarConta("ana", "Ana", QStringLiteral("pw"), true);
        QFile chave(rt->path(CifraLocal::ARQUIVO));
        QVERIFY(chave.open(QIODevice::ReadOnly));
        QCOMPARE(chave.size(), qint64(CifraLocal::TAMANHO_CHAVE));
        // The key must not be readable by group or others: masking those two bits has to leave
        // nothing.
        QCOMPARE(chave.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
        novaExecucao();
        QCOMPARE(*senhaLembrada(Dados::conta("ana")), QStringLiteral("pw"));
    }

    void cofreQueFalha()
    {
        // An item from an earlier run must not shadow the newer password.
        Dados::lembrarConta("ana", "Ana", QStringLiteral("velha"), true);
        store.failWrites = true;
        Dados::lembrarConta("ana", "Ana", QStringLiteral("nova"), true);
        QVERIFY(Dados::conta("ana")->s.has_value());
        QVERIFY(!store.items.contains("senha:ana"));
        QCOMPARE(*senhaLembrada(Dados::conta("ana")), QStringLiteral("nova"));

        store.failWrites = false;
        // With "s" in the account, getting the password must not depend on the store, even one
        // whose reads fail.
        store.failReads = true;
        QCOMPARE(*senhaLembrada(Dados::conta("ana")), QStringLiteral("nova"));
    }

    // A store that answers later, as a real keychain does: no call waits for it, and its jobs keep their order.
    void cofreQueRespondeDepois()
    {
        store.later = true;
        Dados::lembrarConta("ana", "Ana", QStringLiteral("velha"), true);
        Dados::lembrarConta("ana", "Ana", QStringLiteral("nova"), true);
        QCOMPARE(store.jobs, 0);  // nothing was answered inside the calls
        auto veio = std::make_shared<int>(0);
        // The callback runs from the event loop, so veio is shared and counts its calls.
        Dados::senhaDe(Dados::conta("ana"), [veio](const std::optional<QString>& s) {
            QCOMPARE(s, std::optional<QString>(QStringLiteral("nova")));
            ++*veio;
        });
        QCOMPARE(*veio, 0);
        QTRY_COMPARE(*veio, 1);
        // The two writes ran in the order asked; reversed, "velha" would be left.
        QCOMPARE(store.items.value("senha:ana"), QByteArray("nova"));

        // A copy taken before forgetting, since conta("ana") is empty afterwards. The removal is
        // queued ahead of the read, so the read finds nothing.
        const std::optional<Conta> antes = Dados::conta("ana");
        Dados::esquecerConta("ana");
        QVERIFY(!senhaLembrada(antes));
        QVERIFY(store.items.isEmpty());
    }

    // A write refused after the call returned still leaves the password in the file,
    // unless the account changed meanwhile.
    void falhaQueChegaDepois_data()
    {
        QTest::addColumn<bool>("esquecidaAntes");
        QTest::newRow("falha depois") << false;
        QTest::newRow("deixou de lembrar antes da falha chegar") << true;
    }
    void falhaQueChegaDepois()
    {
        QFETCH(bool, esquecidaAntes);
        store.later = true;
        store.failWrites = true;
        Dados::lembrarConta("ana", "Ana", QStringLiteral("pw"), true);
        // The failure is not known yet, so the account has no "s" until esperarCofre lets it
        // arrive.
        QVERIFY(!Dados::conta("ana")->s);
        // The account stops being remembered while the failing write is pending; the late failure
        // must not bring the password back to the file.
        if (esquecidaAntes)
            Dados::lembrarConta("ana", "Ana", QStringLiteral("pw"), false);
        esperarCofre();
        const QJsonObject salvo = arquivo().value("contas").toArray().at(0).toObject();
        QCOMPARE(salvo.contains("s"), !esquecidaAntes);
        novaExecucao();
        QCOMPARE(senhaLembrada(Dados::conta("ana")),
                 esquecidaAntes ? std::optional<QString>() : std::optional<QString>(QStringLiteral("pw")));
    }

    // A read asked while a write is still running sees where that write ended up.
    void leituraNaFilaVeAFalhaAnterior()
    {
        store.later = true;
        Dados::lembrarConta("ana", "Ana", QStringLiteral("pw"), true);
        auto veio = std::make_shared<std::optional<std::optional<QString>>>();
        Dados::senhaDe(Dados::conta("ana"), [veio](const std::optional<QString>& s) { *veio = s; });
        store.usable = false;  // gone while the write runs: the write fails, the read fails at once
        QTRY_VERIFY(veio->has_value());
        // The read fails, yet the answer is the password: the write's failure has already put it
        // in the account's "s".
        QCOMPARE(**veio, std::optional<QString>(QStringLiteral("pw")));
        QVERIFY(Dados::conta("ana")->s);
    }

    // A run without the store keeps the new password in the file; the store's
    // older item, which it could not remove then, must not win once it is back.
    void senhaDoArquivoVenceItemAntigo()
    {
        Dados::lembrarConta("ana", "Ana", QStringLiteral("velha"), true);
        store.usable = false;
        novaExecucao();
        Dados::lembrarConta("ana", "Ana", QStringLiteral("nova"), true);
        store.usable = true;
        novaExecucao();
        // The old item is really still there; without this check the next line could pass with
        // nothing to compete.
        QCOMPARE(store.items.value("senha:ana"), QByteArray("velha"));
        QCOMPARE(*senhaLembrada(Dados::conta("ana")), QStringLiteral("nova"));
    }

    // An answer that arrives after the data were reset (a new run) changes nothing.
    void respostaDepoisDeReiniciar()
    {
        store.later = true;
        store.failWrites = true;
        Dados::lembrarConta("ana", "Ana", QStringLiteral("pw"), true);
        const QByteArray antes = arquivoBruto();
        novaExecucao();
        // Waits until the old run's write has answered, so the checks after it are not made too
        // early.
        QTRY_COMPARE(store.jobs, 1);
        QCOMPARE(arquivoBruto(), antes);
        QVERIFY(!Dados::conta("ana")->s);
    }

    void senhaGuardadaIlegivel()
    {
        // z is no hex digit, so "zz12" cannot be decoded though its length is even. The log must
        // say so instead of a wrong password coming back.
        escrever("vornak-app.json",
                 R"({"contas":[{"usuario":"ana","nome":"Ana","ultimo":1,"lembrar":true,"s":"zz12"}]})");
        novaExecucao();
        QVERIFY(!senhaLembrada(Dados::conta("ana")));
        QVERIFY(Log::ultimas().join('\n').contains("dados: senha guardada ilegivel"));
    }

    void importaDoAppAntigo_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("usuario");  // empty: nothing imported
        QTest::addColumn<QString>("senha");
        QTest::addColumn<bool>("apagado");
        QTest::addColumn<QString>("log");
        // Only the first two colons split, so the rest, "se:nha", is the password.
        QTest::newRow("quatro pedacos") << userdata("x:maria:se:nha") << "maria" << "se:nha" << true
                                        << "dados: conta do app antigo importada";
        QTest::newRow("tres pedacos") << userdata("1:joão:pé") << "joão" << "pé" << true
                                      << "dados: conta do app antigo importada";
        // This and the two rows after it are readable but hold no usable account: nothing is
        // imported, yet the old file is deleted.
        QTest::newRow("dois pedacos") << userdata("x:maria") << "" << "" << true << "";
        QTest::newRow("usuario vazio") << userdata("x::pw") << "" << "" << true << "";
        QTest::newRow("senha vazia") << userdata("x:maria:") << "" << "" << true << "";
        // The length says 10 but only "x:ma" follows, 4 bytes. An unreadable file is kept on disk.
        QTest::newRow("texto cortado") << userdata("x:maria:pw").left(6) << "" << "" << false
                                       << "dados: userdata do app antigo ilegivel (texto cortado)";
        QTest::newRow("sem tamanho") << QByteArray("\x01", 1) << "" << "" << false
                                     << "dados: userdata do app antigo ilegivel (sem o tamanho)";
    }
    void importaDoAppAntigo()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, usuario);
        QFETCH(QString, senha);
        QFETCH(bool, apagado);
        QFETCH(QString, log);
        escrever("userdata", bytes);
        novaExecucao();
        QCOMPARE(QFile::exists(rt->path("userdata")), !apagado);
        if (usuario.isEmpty()) {
            QVERIFY(Dados::contas().isEmpty());
        } else {
            QCOMPARE(usuarios(), QStringList{usuario});
            // The old format has no display name, so the user name stands in.
            QCOMPARE(Dados::contas().first().nome, usuario);
            QCOMPARE(*senhaLembrada(Dados::conta(usuario)), senha);
        }
        if (!log.isEmpty())
            QVERIFY2(Log::ultimas().join('\n').contains(log), qPrintable(Log::ultimas().join('\n')));
    }

    // The names match apart from case, so the remembered account keeps its spelling and password.
    // The old file is removed all the same, so it is not tried again at the next start.
    void importNaoPisaEmContaLembrada()
    {
        Dados::lembrarConta("Maria", "Maria", QStringLiteral("antiga"), true);
        escrever("userdata", userdata("x:maria:nova"));
        novaExecucao();
        QCOMPARE(usuarios(), QStringList{"Maria"});
        QCOMPARE(*senhaLembrada(Dados::conta("maria")), QStringLiteral("antiga"));
        QVERIFY(!QFile::exists(rt->path("userdata")));
    }
};

QTEST_GUILESS_MAIN(TstDados)
#include "tst_dados.moc"
