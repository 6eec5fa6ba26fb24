#include "SessaoFixture.h"
#include "base/Log.h"
#include "data/CacheCarregador.h"
#include "data/GuardaModulos.h"
#include "runtime/ModuleContainer.h"
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QtTest>

// One entry into the reference game against a real demo site: the session
// end to end, with its log lines, its cache rules and its drops.
class TstSessao : public QObject {
    Q_OBJECT

    using Credenciais = CredenciaisDemo;
    static Credenciais entrar() { return credenciaisDemo(); }

    // The session is returned unstarted. It holds on to *host and its callbacks write into this
    // fixture, so it has to be gone before cleanup() releases the host; as a local of the test, it
    // is.
    std::unique_ptr<Sessao> nova(const Credenciais& c)
    {
        auto s = std::make_unique<Sessao>(*host, c.servidor, c.uhash, c.chave);
        // Joining both parts lets one string check screen and message: "atualizacao|" is that
        // screen with an empty message.
        s->aoCair = [this](const QString& tipo, const QString& msg) { quedas.append(tipo + "|" + msg); };
        s->aoErro = [this](const QString& msg) { erros.append(msg); };
        return s;
    }

    // Empty while there is no game domain, so a polling wait simply sees "not there yet".
    QString estadoDoJogo(Sessao& s) const
    {
        return s.dominio() ? s.dominio()->field("volo.manager.StateManager", "currentStateType").toString() : QString();
    }

    // Both conditions are needed: the game can be in its main state while the loading screen still
    // covers it.
    bool noSalao(Sessao& s)
    {
        return esperarJogo(*rt, [&] { return estadoDoJogo(s) == QLatin1String("main") && !s.telaCarga(); });
    }

    // Counts within the latest log entries, not the whole file, so a long run can push older lines
    // out of reach.
    int linhas(const QString& trecho) const { return Log::ultimas().filter(trecho).size(); }

    // Serves the game files from a private copy, with the loader dated `data`.
    QString copiarJogo(const QDateTime& data)
    {
        // Takes the plain files at the top of the folder, not subfolders. An empty result means
        // that a copy failed; QFile::copy also fails when the target exists, so this works once
        // per test folder.
        const QDir de(QStringLiteral(VORNAK_GAME_FILES_DIR));
        const QString para = rt->path(QStringLiteral("jogo"));
        QDir().mkpath(para);
        for (const QString& n : de.entryList(QDir::Files))
            if (!QFile::copy(de.filePath(n), para + "/" + n))
                return QString();
        // The site is stopped while its folder is switched, so the new run serves from the private
        // copy.
        site->parar();
        site->arquivos = para;
        site->iniciar();
        datar(para + "/" + CacheCarregador::MODULO, data);
        return para;
    }
    // Changes the date and leaves the content alone: ReadWrite does not truncate, and
    // setFileTime() needs an open file.
    static void datar(const QString& arquivo, const QDateTime& data)
    {
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(data, QFileDevice::FileModificationTime));
    }
    // Counts back from now, so a larger number is an older date: antes(7200) is two hours ago,
    // antes(60) one minute.
    static QDateTime antes(int segundos) { return QDateTime::currentDateTimeUtc().addSecs(-segundos); }

    // The digest the crash guard keeps for a game file as the build made it.
    static QString digestoDe(const QString& arquivo)
    {
        QFile f(QStringLiteral(VORNAK_GAME_FILES_DIR) + "/" + arquivo);
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        return GuardaModulos::digesto(ModuleContainer::open(f.readAll(), Module::DEFAULT_MAX_BYTES).signature);
    }
    // A run that `arquivo` ended while it opened, then the next start.
    static void quedaAoAbrir(const QString& arquivo, const QString& digesto)
    {
        GuardaModulos::marcar(arquivo, digesto);
        QVERIFY(GuardaModulos::conferirInicio());
    }
    static bool marcaDeixada()
    {
        QFile f(GuardaModulos::caminho());
        return f.open(QIODevice::ReadOnly) && f.readAll().contains("\"abrindo\"");
    }
    // One entry into the hall, then its end: the loader stays kept on the phone.
    bool entradaCompleta()
    {
        auto s = nova(entrar());
        s->iniciar();
        const bool noHall = noSalao(*s);
        s->encerrar(QStringLiteral("nova sessao"));
        return noHall;
    }
    // As the controller does: an error ends the session at once.
    void encerrarNoErro(Sessao& s)
    {
        Sessao* p = &s;
        s.aoErro = [this, p](const QString& m) {
            erros.append(m);
            p->encerrar(QStringLiteral("erro"));
        };
    }
    bool recusado(Sessao& s)
    {
        return esperarJogo(*rt, [&] { return !erros.isEmpty() || !quedas.isEmpty() || estadoDoJogo(s) == QLatin1String("main"); })
               && erros == QStringList{QString::fromUtf8(Sessao::MSG_QUARENTENA)} && quedas.isEmpty();
    }

private slots:
    void init()
    {
        montarComSite(rt, site);
        host = std::make_unique<AnfitriaoTeste>();
        // The same fixture object serves all the test functions, so entries from the previous test
        // would otherwise remain.
        quedas.clear();
        erros.clear();
    }
    void cleanup()
    {
        // The host is released through the callback, at the point desmontarComSite() chooses, and
        // not before the call.
        desmontarComSite(rt, site, [this] { host.reset(); });
    }

    void oneEntryReachesTheHallAndLeavesNothing()
    {
        const Credenciais c = entrar();
        QVERIFY(!c.chave.isEmpty());
        auto s = nova(c);
        s->iniciar();
        QVERIFY(s->telaCarga());
        QCOMPARE(host->carregamentos, 1);
        QVERIFY(host->governador.carregando());
        QVERIFY(noSalao(*s));
        QVERIFY(host->emJogo);
        QVERIFY(!host->governador.carregando());
        QVERIFY(host->ponte.porta > 0);
        QVERIFY(quedas.isEmpty() && erros.isEmpty());
        // The game's own stage size holds whatever it is told.
        s->dominio()->setField("com.lumenfold.toplevel.StageReferance", "stageWidth", 1234);
        rt->clock.advance(20);
        QCOMPARE(s->dominio()->field("com.lumenfold.toplevel.StageReferance", "stageWidth").toInt(), 1000);
        // Corrected after every other frame listener, also one added later.
        Handle mexe = rt->clock.onFrame([&] { s->dominio()->setField("com.lumenfold.toplevel.StageReferance", "stageWidth", 1234); });
        rt->clock.frames(1);
        QCOMPARE(s->dominio()->field("com.lumenfold.toplevel.StageReferance", "stageWidth").toInt(), 1000);
        mexe.cancel();

        // The road, in order.
        const QStringList ordem{"sessao: ", "carregador.vmod: ", "sessao: carregador pronto em ",
                                "socket do jogo #1: ", "carregamento: salao montado em ", "carregamento: tela fechada (salao na tela)"};
        const QStringList log = Log::ultimas();
        int at = -1;
        for (const QString& o : ordem) {
            int i = at + 1;
            while (i < log.size() && !log[i].contains(o))
                ++i;
            QVERIFY2(i < log.size(), qPrintable("missing after the previous line: " + o));
            at = i;
        }
        QVERIFY(linhas(" -> 127.0.0.1:" + QString::number(host->ponte.porta)) >= 1);

        QPointer<Module> injecao = s->carregadorInjecao(), carregador = s->carregadorJogo();
        s->encerrar(QStringLiteral("teste"));
        s->encerrar(QStringLiteral("outra vez"));
        QCOMPARE(linhas("sessao: encerrando ("), 1);
        QVERIFY(!injecao && !carregador);
        QCOMPARE(host->stage.root()->childCount(), 1);  // only the app's root
        QVERIFY(s->custoMb() >= 0);
        QVERIFY(!host->governador.dominio());
        // No module library is still mapped (they were loaded from memfds named after them).
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapas = maps.readAll();
        QVERIFY2(!mapas.contains("memfd:vornak-"), mapas.constData());
    }

    void secondEntryRevalidatesWithA304()
    {
        const Credenciais c = entrar();
        auto s = nova(c);
        s->iniciar();
        QVERIFY(noSalao(*s));
        s->encerrar(QStringLiteral("nova sessao"));
        const QString arquivo = CacheCarregador::caminho(CacheCarregador::MODULO);
        const QFileInfo antes(arquivo);
        QVERIFY(antes.exists());
        const QDateTime quando = antes.lastModified();

        const Credenciais c2 = entrar();
        auto s2 = nova(c2);
        s2->iniciar();
        QVERIFY(noSalao(*s2));
        QCOMPARE(linhas("igual ao guardado no celular (HTTP 304"), 1);
        QCOMPARE(linhas("api carregador.vmod: ok (HTTP 304)"), 1);  // a revalidation is a success
        QCOMPARE(QFileInfo(arquivo).lastModified(), quando);  // cache files untouched
        s2->encerrar(QStringLiteral("teste"));
    }

    void corruptedCachedCopyIsDeletedAndDownloadedWhole()
    {
        const Credenciais c = entrar();
        auto s = nova(c);
        s->iniciar();
        QVERIFY(noSalao(*s));
        s->encerrar(QStringLiteral("nova sessao"));
        const QString arquivo = CacheCarregador::caminho(CacheCarregador::MODULO);
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray b = f.readAll();
        // XOR with a non-zero value is sure to change the byte, and the length stays the same, so
        // the size alone cannot give the damage away.
        b[b.size() - 10] = char(b[b.size() - 10] ^ 0x5a);  // a flipped byte fails the signature
        // readAll() left the position at the end; without the seek the bytes would be appended
        // instead of replacing the file.
        f.seek(0);
        f.write(b);
        f.close();

        auto s2 = nova(entrar());
        s2->iniciar();
        QVERIFY(noSalao(*s2));
        QCOMPARE(linhas("(o guardado no celular: apagado, baixando de novo)"), 1);
        // The bad copy is recovered from within the same entry, so no error is reported.
        QVERIFY(erros.isEmpty());
        s2->encerrar(QStringLiteral("teste"));
    }

    void moduleThatEndedTheAppIsFetchedWholeThenRefused()
    {
        const QString carregador = QLatin1String(CacheCarregador::MODULO);
        auto s = nova(entrar());
        s->iniciar();
        QVERIFY(noSalao(*s));
        QVERIFY(!marcaDeixada());  // cleared once the hall is up
        s->encerrar(QStringLiteral("nova sessao"));
        QVERIFY(CacheCarregador::ler());

        // The run ends while the loader opens; the next start drops the kept copy.
        const QString digesto = digestoDe(carregador);
        QCOMPARE(digesto.size(), 64);
        quedaAoAbrir(carregador, digesto);
        QVERIFY(!CacheCarregador::ler());
        Log::reiniciar();
        auto s2 = nova(entrar());
        s2->iniciar();
        QVERIFY(noSalao(*s2));  // once is not enough to refuse it
        const QStringList baixados = Log::ultimas().filter(QRegularExpression("carregador\\.vmod: \\d+ bytes em "));
        QCOMPARE(baixados.size(), 1);
        QVERIFY2(!baixados.last().contains(QStringLiteral("mudou no servidor")), qPrintable(baixados.last()));  // no If-Modified-Since
        QCOMPARE(linhas("HTTP 304"), 0);
        s2->encerrar(QStringLiteral("nova sessao"));

        // Twice the same file: refused, and the player told once.
        quedaAoAbrir(carregador, digesto);
        Log::reiniciar();
        auto s3 = nova(entrar());
        encerrarNoErro(*s3);
        s3->iniciar();
        QVERIFY(recusado(*s3));
        QCOMPARE(linhas(QStringLiteral("sessao: modulo em quarentena: carregador.vmod (%1)").arg(digesto.left(8))), 1);
        QVERIFY(!s3->jogo());
        QVERIFY(!s3->telaCarga());
        QVERIFY(!CacheCarregador::ler());  // a refused module is not kept
        QVERIFY(!marcaDeixada());
        s3->encerrar(QStringLiteral("erro"));
    }

    void quarantineFollowsTheFileAndItsDigest_data()
    {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<bool>("outraVersao");
        QTest::newRow("the loader") << QString::fromLatin1(CacheCarregador::MODULO) << false;
        QTest::newRow("the main module") << QStringLiteral("cliente.vmod") << false;
        QTest::newRow("a new loader lifts it") << QString::fromLatin1(CacheCarregador::MODULO) << true;
    }
    void quarantineFollowsTheFileAndItsDigest()
    {
        QFETCH(QString, arquivo);
        QFETCH(bool, outraVersao);
        const QString digesto = outraVersao ? QString(64, QLatin1Char('0')) : digestoDe(arquivo);
        QCOMPARE(digesto.size(), 64);
        quedaAoAbrir(arquivo, digesto);
        quedaAoAbrir(arquivo, digesto);
        auto s = nova(entrar());
        encerrarNoErro(*s);
        s->iniciar();
        if (outraVersao) {
            QVERIFY(noSalao(*s));
            QCOMPARE(linhas("modulo em quarentena"), 0);
        } else {
            QVERIFY(recusado(*s));
            QCOMPARE(linhas(QStringLiteral("sessao: modulo em quarentena: %1 (%2)").arg(arquivo, digesto.left(8))), 1);
        }
        // Late notices of the refused load change nothing.
        rt->clock.advance(Sessao::RESERVA_MS * 2);
        QVERIFY(quedas.isEmpty());
        QCOMPARE(erros.size(), outraVersao ? 0 : 1);
        s->encerrar(QStringLiteral("teste"));
        QVERIFY(!marcaDeixada());
    }

    void refusedDownloadIsNeverKept_data()
    {
        QTest::addColumn<bool>("comCopia");
        QTest::newRow("no earlier copy") << false;
        QTest::newRow("replacing an earlier copy") << true;
    }
    void refusedDownloadIsNeverKept()
    {
        QFETCH(bool, comCopia);
        const QString jogo = copiarJogo(antes(7200));
        QVERIFY(!jogo.isEmpty());
        if (comCopia) {
            QVERIFY(entradaCompleta());
            QVERIFY(CacheCarregador::ler());
        }
        {
            QFile f(jogo + "/" + CacheCarregador::MODULO);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QByteArray b = f.readAll();
            b[b.size() - 10] = char(b[b.size() - 10] ^ 0x5a);  // fails the signature, passes the cache's test
            QVERIFY(CacheCarregador::assinaturaValida(b));
            f.seek(0);
            f.write(b);
        }
        datar(jogo + "/" + CacheCarregador::MODULO, antes(60));
        auto s = nova(entrar());
        s->iniciar();
        QVERIFY(esperarJogo(*rt, [&] { return !erros.isEmpty() || !quedas.isEmpty(); }));
        QCOMPARE(erros, QStringList{QString::fromUtf8(Sessao::MSG_ARQUIVO)});
        QVERIFY(!QFile::exists(CacheCarregador::caminho(CacheCarregador::MODULO)));
        QVERIFY(!QFile::exists(CacheCarregador::caminho(CacheCarregador::CABECALHO)));
        s->encerrar(QStringLiteral("erro"));
    }

    void noNetworkAndNoCopyGivesTheDisconnectScreen()
    {
        const Credenciais c = entrar();
        site->parar();
        auto s = nova(c);
        s->iniciar();
        // Stops on either outcome, so the wrong kind of ending fails at the comparison below
        // instead of running into the timeout.
        QVERIFY(esperarJogo(*rt, [&] { return !quedas.isEmpty() || !erros.isEmpty(); }));
        QCOMPARE(quedas, QStringList{"atualizacao|"});
        QVERIFY(erros.isEmpty());
        QCOMPARE(linhas("carregador.vmod: erro de rede (HTTP 0)"), 1);
        s->encerrar(QStringLiteral("teste"));
    }

    void serverClosingTheGameGoesThroughTheReserveTimer()
    {
        auto s = nova(entrar());
        s->iniciar();
        QVERIFY(noSalao(*s));
        site->parar();  // the gateway and the game server go away
        QVERIFY(esperarJogo(*rt, [&] { return !quedas.isEmpty(); }));
        QCOMPARE(quedas.size(), 1);
        // Both screens are accepted here, because the message that comes with the report decides
        // between them, as exitKinds() checks.
        QVERIFY2(quedas.first().startsWith("atualizacao|") || quedas.first().startsWith("aviso|"), qPrintable(quedas.first()));
        // A second report (the game's own, then the reserve) reaches the controller once.
        s->jogoSaiu(QStringLiteral("queda"), QString());
        // Twice the reserve time, so a timer still pending would have fired by now.
        rt->clock.advance(Sessao::RESERVA_MS * 2);
        QCOMPARE(quedas.size(), 1);
        s->encerrar(QStringLiteral("teste"));
    }

    void changedModuleReplacesTheCachedCopy()
    {
        const QString jogo = copiarJogo(antes(7200));
        QVERIFY(!jogo.isEmpty());
        auto s = nova(entrar());
        s->iniciar();
        QVERIFY(noSalao(*s));
        s->encerrar(QStringLiteral("nova sessao"));
        const auto guardada = CacheCarregador::ler();
        QVERIFY(guardada);

        // The bytes stay the same and just the date moves, by about 7140 seconds, far above the
        // one-second step of HTTP dates.
        datar(jogo + "/" + CacheCarregador::MODULO, antes(60));  // a newer module on the server
        auto s2 = nova(entrar());
        s2->iniciar();
        QVERIFY(noSalao(*s2));
        const QStringList baixados = Log::ultimas().filter(QStringLiteral("carregador.vmod: "));
        QCOMPARE(baixados.filter(QStringLiteral(" (mudou no servidor)")).size(), 1);
        // The last line belongs to the second session, so the change was noticed there and not on
        // the first download.
        QVERIFY2(baixados.last().endsWith(QStringLiteral(" (mudou no servidor)")), qPrintable(baixados.last()));
        QCOMPARE(linhas("HTTP 304"), 0);
        const auto atual = CacheCarregador::ler();
        QVERIFY(atual);
        QVERIFY(atual->data != guardada->data);  // the kept copy now carries the server's new date
        QFile servido(jogo + "/" + CacheCarregador::MODULO);
        QVERIFY(servido.open(QIODevice::ReadOnly));
        QCOMPARE(atual->dados, servido.readAll());
        QVERIFY(quedas.isEmpty() && erros.isEmpty());
        s2->encerrar(QStringLiteral("teste"));
    }

    void shortBodyFromTheServer_data()
    {
        QTest::addColumn<bool>("comCopia");
        QTest::addColumn<int>("pedidos");
        QTest::newRow("with a cached copy: one whole download") << true << 2;
        QTest::newRow("no cached copy") << false << 1;
    }
    void shortBodyFromTheServer()
    {
        QFETCH(bool, comCopia);
        QFETCH(int, pedidos);
        const QString jogo = copiarJogo(antes(7200));
        QVERIFY(!jogo.isEmpty());
        if (comCopia)
            QVERIFY(entradaCompleta());
        const auto guardada = CacheCarregador::ler();
        QCOMPARE(bool(guardada), comCopia);
        {
            QFile curto(jogo + "/" + CacheCarregador::MODULO);
            QVERIFY(curto.open(QIODevice::WriteOnly | QIODevice::Truncate));
            curto.write(QByteArray(999, 'x'));
        }
        datar(jogo + "/" + CacheCarregador::MODULO, antes(60));

        auto s = nova(entrar());
        s->iniciar();
        QVERIFY(esperarJogo(*rt, [&] { return !quedas.isEmpty() || !erros.isEmpty(); }));
        QCOMPARE(quedas, QStringList{"atualizacao|"});
        QVERIFY(erros.isEmpty());
        QCOMPARE(linhas("carregador.vmod: HTTP 200, 999 bytes"), pedidos);
        QVERIFY(!s->jogo());
        // The good copy kept on the phone is not lost to a bad answer.
        const auto depois = CacheCarregador::ler();
        QCOMPARE(bool(depois), comCopia);
        if (comCopia)
            QCOMPARE(depois->dados, guardada->dados);
        s->encerrar(QStringLiteral("teste"));
    }

    void exitKinds_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("tela");
        QTest::newRow("drop, no message") << "queda" << "" << "atualizacao";
        QTest::newRow("sorry, disconnected") << "queda" << "Desculpe, você está desconectado do servidor." << "atualizacao";
        QTest::newRow("GM kick, mixed case") << "queda" << "You are KiCkInG oUt By gm" << "atualizacao";
        QTest::newRow("other message") << "queda" << "Sua conta entrou em outro aparelho." << "aviso";
        // The kind matters as well as the message: an empty message gives "atualizacao" for a drop
        // but "aviso" for a login exit.
        QTest::newRow("login, no message") << "login" << "" << "aviso";
    }
    void exitKinds()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, mensagem);
        QFETCH(QString, tela);
        Servidor sv;
        sv.serverName = "S1";
        Sessao s(*host, sv, "u", "k");
        s.aoCair = [this](const QString& t, const QString& m) { quedas.append(t + "|" + m); };
        // With bytes that are no module the game cannot report anything itself, so the exits seen
        // here are the two made by hand below.
        s.usarInjecao(QByteArray("not a module"));
        s.iniciar();
        s.jogoSaiu(tipo, mensagem);
        // The repeated report must change nothing: one callback and one log line are expected for
        // the two calls.
        s.jogoSaiu(tipo, mensagem);
        QCOMPARE(quedas, QStringList{tela + "|" + mensagem});
        QCOMPARE(linhas(QStringLiteral("o jogo saiu (%1): tela \"%2\"").arg(tipo, tela)), 1);
        s.encerrar("teste");
    }

    void badInjectionModuleEndsInTheError()
    {
        Servidor sv;
        Sessao s(*host, sv, "u", "k");
        s.aoErro = [this](const QString& m) { erros.append(m); };
        // The hex escape ends at `g`, which is no hex digit, so the length is 4 + 7 = 11 bytes.
        s.usarInjecao(QByteArray("CWS\x08garbage", 11));
        s.iniciar();
        QVERIFY(esperarJogo(*rt, [&] { return !erros.isEmpty(); }, 10000));
        QCOMPARE(erros, QStringList{QString::fromUtf8(Sessao::MSG_INJECAO)});
        QCOMPARE(linhas("sessao: injecao falhou: "), 1);
        // The loading screen must already be gone when the error is reported, before encerrar() is
        // called.
        QVERIFY(!s.telaCarga());
        s.encerrar("erro");
    }

    void endingDuringTheDownloadPlacesNoGame()
    {
        auto s = nova(entrar());
        s->iniciar();
        QVERIFY(esperarJogo(*rt, [&] { return s->injecaoPronta(); }, 10000));
        s->encerrar(QStringLiteral("teste"));
        QVERIFY(assentar());  // whatever was in flight lands now
        QVERIFY(!s->jogo());
        QCOMPARE(host->stage.root()->childCount(), 1);
        QVERIFY(quedas.isEmpty() && erros.isEmpty());
    }

private:
    std::unique_ptr<TestRuntime> rt;
    std::unique_ptr<SiteDeJogo> site;
    // Made anew for each test, so its counters start over: carregamentos == 1 refers to one
    // session.
    std::unique_ptr<AnfitriaoTeste> host;
    QStringList quedas, erros;
};

QTEST_MAIN(TstSessao)
#include "tst_sessao.moc"
