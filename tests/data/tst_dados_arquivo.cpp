/*
 * Drives the static Dados settings store against a real vornak-app.json inside the TestRuntime
 * folder and a password store held in memory. Most tests write raw bytes to the file or call
 * setters, then use novaExecucao to drop the in-memory state and load again, which stands in for
 * restarting the app. Results are read back through the getters, the bytes on disk, the kept
 * .ilegivel copies and the log lines. Since Dados is global, init and cleanup give each test and
 * data row a fresh folder, store and state.
 */
#include "SenhaLembrada.h"
#include "MemorySecureStore.h"
#include "Permissoes.h"
#include "TestRuntime.h"
#include "data/Dados.h"
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// The settings file: what it holds, how it reads back, and what a broken one does.
class TstDadosArquivo : public QObject {
    Q_OBJECT
    std::unique_ptr<TestRuntime> rt;
    // Dados receives the address of this member, so it has to outlive the loaded state. init
    // assigns a new value into it instead of replacing the object, which keeps that address the
    // same.
    MemorySecureStore store;

    QString arquivo() const { return rt->path("vornak-app.json"); }
    // WriteOnly truncates, so the bytes replace the earlier content, and the destructor of f
    // closes the file before the caller loads it. A failed QVERIFY returns from this helper, not
    // from the test that called it.
    void escrever(const QByteArray& bytes)
    {
        QFile f(arquivo());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that cannot be opened gives the same empty array as an empty file, so tests that care
    // about the difference check QFile::exists as well.
    QByteArray lido(const QString& caminho)
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The order matters: old state goes first, and the store is in place before carregar, because
    // loading can already delete passwords from it, as contasLimpas expects.
    void novaExecucao()
    {
        Dados::reiniciar();
        Dados::usarCofre(&store);
        Dados::carregar();
    }
    static QByteArray fixture(const char* nome)
    {
        QFile f(QStringLiteral(VORNAK_TEST_FIXTURES "/data/") + QLatin1String(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    // Runs before each data row too. The fresh store also undoes usable = false and any items left
    // by the test before.
    void init()
    {
        rt = std::make_unique<TestRuntime>();
        store = MemorySecureStore();
    }
    // The state is dropped while its folder still exists; only then does the runtime go.
    void cleanup()
    {
        Dados::reiniciar();
        rt.reset();
    }

    // No salvar call is needed here: the setters write the file themselves. "b" is remembered
    // first and "a" second, yet "a" is expected at index 0, so the latest remembered account leads
    // the list, and the later character update of "b" does not move it back up. Looking up "B"
    // finds "b" because user names match in any case.
    void idaEVolta()
    {
        novaExecucao();
        Dados::mudarSom(false);
        QVERIFY(Dados::mudarQualidade("high"));
        Dados::mudarFps(45);
        QVERIFY(Dados::mudarTelaJogo("original"));
        Dados::lembrarConta("b", "Bruno", QStringLiteral("1"), true);
        Dados::lembrarConta("a", "Ana", std::nullopt, false);
        Dados::atualizarPersonagem("b", QStringLiteral("Canhao"), 7);

        const QJsonObject o = QJsonDocument::fromJson(lido(arquivo())).object();
        QCOMPARE(o.value("versao").toInt(), 1);
        QCOMPARE(o.value("som"), QJsonValue(false));
        QCOMPARE(o.value("fps"), QJsonValue(45));
        const QJsonObject a = o.value("contas").toArray().at(0).toObject();
        QCOMPARE(a.value("apelido"), QJsonValue(QJsonValue::Null));
        QCOMPARE(a.value("nivel"), QJsonValue(0));
        QCOMPARE(a.value("lembrar"), QJsonValue(false));

        novaExecucao();
        QCOMPARE(Dados::som(), false);
        QCOMPARE(Dados::qualidade(), QStringLiteral("high"));
        QCOMPARE(Dados::fps(), 45);
        QCOMPARE(Dados::telaJogo(), QStringLiteral("original"));
        QCOMPARE(Dados::contas().size(), 2);
        const Conta b = *Dados::conta("B");
        QCOMPARE(b.nome, QStringLiteral("Bruno"));
        QCOMPARE(b.apelido, std::optional<QString>(QStringLiteral("Canhao")));
        QCOMPARE(b.nivel, 7);
        QVERIFY(b.lembrar);
    }

    // Text settings outside their list are refused with false and keep the default, while fps has
    // no refusal: 240 is pulled down to the top of its range, 60.
    void recusaValoresForaDaLista()
    {
        novaExecucao();
        QVERIFY(!Dados::mudarQualidade("ultra"));
        QVERIFY(!Dados::mudarTelaJogo("esticar"));
        Dados::mudarFps(240);
        QCOMPARE(Dados::qualidade(), QStringLiteral("medium"));
        QCOMPARE(Dados::telaJogo(), QStringLiteral("preencher"));
        QCOMPARE(Dados::fps(), 60);
    }

    void arquivoEscritoAMao()
    {
        // A hand-written file in the documented format, with a key this app does not know.
        escrever(fixture("configuracoes.json"));
        novaExecucao();
        QCOMPARE(Dados::som(), false);
        QCOMPARE(Dados::qualidade(), QStringLiteral("low"));
        QCOMPARE(Dados::fps(), 60);
        QCOMPARE(Dados::contas().size(), 2);
        QCOMPARE(Dados::contas().at(0).usuario, QStringLiteral("Joao"));
        // 1717171717171 does not fit in 32 bits, so this value has to travel as qint64. It is
        // below 2^53, which lets a JSON double carry it exactly through the save further down.
        QCOMPARE(Dados::contas().at(0).ultimo, qint64(1717171717171));
        Dados::salvar();
        const QJsonObject conta = QJsonDocument::fromJson(lido(arquivo())).object()
                                      .value("contas").toArray().at(0).toObject();
        // This key must survive load and save, so that rewriting the file does not strip data the
        // app does not use.
        QCOMPARE(conta.value("moldura").toString(), QStringLiteral("ouro"));
        QCOMPARE(conta.value("ultimo").toDouble(), 1717171717171.0);
    }

    // The fps rows pin a range of 30 to 60: 75 becomes 60, 12 becomes 30 and text gives 30. 44.9
    // becomes 44, which QJsonValue::toInt would not give, since it returns its default for a
    // number that is not whole. 1e300 must end at 60, so the range has to be applied before
    // narrowing to int. For som, 0 and "" count as false, but null keeps the default true.
    void valoresLidos_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("som");
        QTest::addColumn<QString>("qualidade");
        QTest::addColumn<int>("fps");
        QTest::addColumn<QString>("tela");
        QTest::newRow("fps 75") << QByteArray(R"({"fps":75})") << true << "medium" << 60 << "preencher";
        QTest::newRow("fps 12") << QByteArray(R"({"fps":12})") << true << "medium" << 30 << "preencher";
        QTest::newRow("fps texto") << QByteArray(R"({"fps":"abc"})") << true << "medium" << 30 << "preencher";
        QTest::newRow("fps fracao") << QByteArray(R"({"fps":44.9})") << true << "medium" << 44 << "preencher";
        QTest::newRow("fps enorme") << QByteArray(R"({"fps":1e300})") << true << "medium" << 60 << "preencher";
        QTest::newRow("qualidade ultra") << QByteArray(R"({"qualidade":"ultra","som":0})") << false << "medium" << 30
                                         << "preencher";
        QTest::newRow("tela esticar") << QByteArray(R"({"telaJogo":"esticar","fps":50})") << true << "medium" << 50
                                      << "preencher";
        QTest::newRow("som nulo fica o padrao") << QByteArray(R"({"som":null})") << true << "medium" << 30
                                                << "preencher";
        QTest::newRow("tipos errados, o resto fica")
            << QByteArray(R"({"som":"","qualidade":5,"fps":[1],"telaJogo":"original","contas":{}})") << false
            << "medium" << 30 << "original";
    }
    void valoresLidos()
    {
        QFETCH(QByteArray, json);
        escrever(json);
        novaExecucao();
        QTEST(Dados::som(), "som");
        QTEST(Dados::qualidade(), "qualidade");
        QTEST(Dados::fps(), "fps");
        QTEST(Dados::telaJogo(), "tela");
    }

    // Qt calls this before init, so rt is still null here; fixture is static and does not need it.
    // Half of a valid file is broken JSON, like an interrupted write. The last row is well-formed,
    // so it can be rejected just for its size: 2 << 20 letters plus 8 bytes of wrapping make
    // 2097160 bytes.
    void arquivoIlegivel_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray bom = fixture("configuracoes.json");
        QTest::newRow("vazio") << QByteArray("");
        QTest::newRow("nao e JSON") << QByteArray("som=1\nfps=40\n");
        QTest::newRow("cortado no meio da escrita") << bom.left(bom.size() / 2);
        QTest::newRow("lista em vez de objeto") << QByteArray("[1,2,3]");
        QTest::newRow("enorme") << QByteArray(R"({"x":")") + QByteArray(2 << 20, 'a') + QByteArray(R"("})");
    }
    void arquivoIlegivel()
    {
        QFETCH(QByteArray, bytes);
        escrever(bytes);
        novaExecucao();
        QCOMPARE(Dados::som(), true);
        QCOMPARE(Dados::fps(), 30);
        QVERIFY(Dados::contas().isEmpty());
        QVERIFY2(Log::ultimas().join('\n').contains("dados: nao consegui ler as configuracoes ("),
                 qPrintable(Log::ultimas().join('\n')));
        QVERIFY(Log::ultimas().join('\n').contains("); usando o padrao"));

        // The next save writes a good file and the broken one is still there to recover.
        Dados::lembrarConta("ana", "Ana", std::nullopt, false);
        QVERIFY(QFile::exists(arquivo() + ".ilegivel"));
        QCOMPARE(lido(arquivo() + ".ilegivel"), bytes);
        // Loading once more proves that the save left a readable file holding the new account.
        novaExecucao();
        QCOMPARE(Dados::contas().size(), 1);
    }

    // Every run that finds a broken file keeps it; earlier broken copies move up, the oldest beyond three goes.
    void copiasIlegiveisAntigasFicam_data()
    {
        QTest::addColumn<int>("ruins");
        QTest::addColumn<QStringList>("esperado");  // ".ilegivel", ".ilegivel.1", ... newest first
        QTest::newRow("duas") << 2 << QStringList{"ruim 2", "ruim 1"};
        QTest::newRow("tres") << 3 << QStringList{"ruim 3", "ruim 2", "ruim 1"};
        QTest::newRow("cinco: as duas mais antigas saem") << 5 << QStringList{"ruim 5", "ruim 4", "ruim 3"};
    }
    // Each round breaks the file, loads it, which moves it aside, and then changes fps so that a
    // good file is written in its place. With five rounds, "ruim 5" ends in .ilegivel, "ruim 4" in
    // .ilegivel.1 and "ruim 3" in .ilegivel.2.
    void copiasIlegiveisAntigasFicam()
    {
        QFETCH(int, ruins);
        QFETCH(QStringList, esperado);
        for (int i = 1; i <= ruins; ++i) {
            escrever(QByteArray("ruim ") + QByteArray::number(i));
            novaExecucao();
            Dados::mudarFps(40);
            QVERIFY(QFile::exists(arquivo()));
        }
        QStringList guardadas;
        // Looks two names past the three allowed, so a copy kept beyond the limit would show up as
        // an extra entry.
        for (int n = 0; n < 5; ++n) {
            const QString nome = arquivo() + ".ilegivel" + (n ? "." + QString::number(n) : QString());
            if (QFile::exists(nome))
                guardadas << QString::fromUtf8(lido(nome));
        }
        QCOMPARE(guardadas, esperado);
    }

    // A broken file that cannot be moved aside stays untouched: this run lives in memory.
    void ilegivelSemLugarNaoESobrescrito()
    {
        const QByteArray ruim("{\"som\": fal");
        escrever(ruim);
        QVERIFY(QDir().mkpath(arquivo() + ".ilegivel"));  // a folder in the way
        QVERIFY(QFile::exists(arquivo() + ".ilegivel/."));
        // A file inside keeps the folder from being removed as an empty one to make room.
        QFile dentro(arquivo() + ".ilegivel/x");
        QVERIFY(dentro.open(QIODevice::WriteOnly));
        dentro.close();
        novaExecucao();
        QVERIFY(Log::ultimas().join('\n').contains("so na memoria nesta execucao"));

        Dados::mudarSom(false);
        Dados::lembrarConta("ana", "Ana", QStringLiteral("pw"), true);
        QCOMPARE(Dados::som(), false);
        QCOMPARE(Dados::contas().size(), 1);
        QVERIFY(!Dados::salvar());
        QCOMPARE(lido(arquivo()), ruim);
        // Two setters and salvar all ran into the blocked save, but the message may appear just
        // once per run.
        QCOMPARE(Log::ultimas().filter("o arquivo ilegivel continua no lugar").size(), 1);

        // Once the way is clear, the next run moves it aside and saves again.
        QVERIFY(QDir(arquivo() + ".ilegivel").removeRecursively());
        novaExecucao();
        // Checked before anything is saved: the load itself moves the broken file aside.
        QCOMPARE(lido(arquivo() + ".ilegivel"), ruim);
        QVERIFY(Dados::salvar());
    }

    // The earlier app's account is not deleted while it cannot reach the settings file.
    void importadoSemSalvarGuardaUserdata()
    {
        escrever("{ruim");
        QVERIFY(QDir().mkpath(arquivo() + ".ilegivel/x"));
        const QByteArray texto("x:velho:senha");
        QFile u(rt->path("userdata"));
        QVERIFY(u.open(QIODevice::WriteOnly));
        // The format is a two-byte length, high byte first, then the text. "x:velho:senha" has 13
        // characters, so the file starts with 0 and 13, and the account is expected under the
        // second field, "velho".
        u.write(QByteArray(1, char(0)) + char(texto.size()) + texto);
        u.close();
        novaExecucao();
        QVERIFY(Dados::conta("velho"));
        QVERIFY(QFile::exists(rt->path("userdata")));
    }

    void pastaEChaveSoDoDono_data()
    {
        QTest::addColumn<bool>("larga");
        QTest::newRow("ja restritas") << false;
        QTest::newRow("abertas a outros") << true;
    }
    void pastaEChaveSoDoDono()
    {
        QFETCH(bool, larga);
        const QString chave = rt->path("vornak-chave.bin");
        const QFileDevice::Permissions dono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        QVERIFY(Permissoes::criar(chave, QByteArray(32, 'k'), larga ? Permissoes::LARGA : dono));
        // The owner keeps write and execute in both rows, because the settings file is still to be
        // created inside this folder.
        QVERIFY(QFile::setPermissions(rt->dir.path(), dono | QFileDevice::ExeOwner
                                                          | (larga ? QFileDevice::ReadOther | QFileDevice::ExeOther
                                                                   : QFileDevice::Permissions())));
        QVERIFY(Permissoes::criar(arquivo(), "{}", larga ? Permissoes::LARGA : dono));
        novaExecucao();
        // Found and narrowed at start-up, before anything is saved or needs the key.
        QVERIFY(Permissoes::soDono(rt->dir.path()));
        QVERIFY(Permissoes::soDono(arquivo()));
        QVERIFY(Permissoes::soDono(chave));
        // With the store refusing work, the password has to take the path that uses the key file,
        // and the run after this one must still be able to read it back.
        store.usable = false;
        Dados::lembrarConta("ana", "Ana", QStringLiteral("pw"), true);
        QVERIFY(Permissoes::soDono(rt->dir.path()));
        QVERIFY(Permissoes::soDono(chave));
        QVERIFY(Permissoes::soDono(arquivo()));
        // One line each for the folder, the settings file and the key when they were open, and
        // none when they were already narrow. Saving afterwards must not add more.
        QCOMPARE(Log::ultimas().filter("com permissao aberta a outros usuarios; agora so o dono").size(), larga ? 3 : 0);
        novaExecucao();
        QCOMPARE(*senhaLembrada(Dados::conta("ana")), QStringLiteral("pw"));
    }

    void contasLimpas()
    {
        escrever(fixture("contas-sujas.json"));
        // Both passwords are stored before loading, since the load is what cuts the list and
        // cleans up after it.
        store.items.insert("senha:h", "da oitava");
        store.items.insert("senha:a", "da primeira");
        novaExecucao();
        QStringList usuarios;
        for (const Conta& c : Dados::contas())
            usuarios << c.usuario;
        // Not objects, no text user, a repeated user (any case) are dropped; then at most six.
        QCOMPARE(usuarios, (QStringList{"a", "b", "c", "d", "e", "f"}));
        QCOMPARE(Dados::contas().at(1).nome, QStringLiteral("b"));  // wrong-typed name falls back to the user
        QVERIFY(!store.items.contains("senha:h"));                  // cut off: its password goes too
        QCOMPARE(store.items.value("senha:a"), QByteArray("da primeira"));
        QVERIFY(Log::ultimas().join('\n').contains("contas descartadas ao ler"));
    }

    void falhaAoSalvar()
    {
        novaExecucao();
        // Created after the load, so it is the write that fails. The new fps must hold in memory
        // even though salvar reports false.
        QVERIFY(QDir().mkpath(arquivo()));  // a folder where the file should be
        Dados::mudarFps(50);
        QCOMPARE(Dados::fps(), 50);
        QVERIFY(!Dados::salvar());
        QVERIFY(Log::ultimas().join('\n').contains("dados: nao consegui salvar ("));
    }
};

// No GUI application object is needed here. The .moc include below is required because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TstDadosArquivo)
#include "tst_dados_arquivo.moc"
