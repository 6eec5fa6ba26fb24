/*
 * Checks the home screen, from its server list and online total to the play buttons, top bar and
 * title animation, inside a simulated app with a local HTTP server. Each test starts logged in,
 * defines the servers, shows the screen and then moves a manual clock or taps buttons. Server
 * state enters either through status answers fetched over HTTP or by writing it straight into the
 * account object, and the rows and figures are read back. Some tests silence the server so that
 * late answers cannot change what is being measured.
 */
#include "Cenario.h"
#include "runtime/Picture.h"
#include "ui/Animacao.h"
#include "ui/Botao.h"

namespace {
// Status answers as the app reads them: State 2 makes a row online with the given player count,
// State 1 puts it in maintenance.
const char* const XML_NO_AR = R"(<Result><Item State="2" Online="40"/></Result>)";
const char* const XML_FORA = R"(<Result><Item State="1" Online="0"/></Result>)";
}  // namespace

class TstTelaInicio : public QObject {
    Q_OBJECT
    std::unique_ptr<Cenario> c;

    // Gives each server its own path from its position: the first answers under /s1/, the second
    // under /s2/. The responder picks the state by that prefix, so order in the list decides which
    // server is down. State fields keep their defaults, so a new row starts as not yet asked.
    void servidores(const QStringList& nomes)
    {
        QList<Servidor> lista;
        for (int i = 0; i < nomes.size(); ++i) {
            Servidor s;
            s.serverName = nomes[i];
            s.requestUrl = c->site.base() + QStringLiteral("/s%1/").arg(i + 1);
            s.areaId = i + 1;
            lista.append(s);
        }
        c->app->conta().definirServidores(lista);
    }
    TelaInicio* tela() { return c->mostrar(new TelaInicio(c->app.get())); }

private slots:
    void init()
    {
        c = std::make_unique<Cenario>();
        // Logging in comes before any screen is built, because the account chip in the bar shows
        // this name and level.
        c->app->conta().entrou("t", {}, {}, "Comandante", {}, 0);
        c->site.responder = [](const HttpFixture::Pedido& p) {
            HttpFixture::Resposta r;
            r.tipo = "text/xml";
            // Only the second server is in maintenance. Any other path gets the online answer, so
            // a test that needs another API reply has to install its own responder.
            r.corpo = p.caminho.startsWith("/s2/") ? XML_FORA : XML_NO_AR;
            return r;
        };
    }
    void cleanup() { c.reset(); }

    // Not having asked yet wins over the other fields. The short form drops the word for players,
    // so one player reads "Online · 1". Zero takes the plural.
    void estado_data()
    {
        QTest::addColumn<bool>("consultado");
        QTest::addColumn<bool>("noAr");
        QTest::addColumn<int>("jogadores");
        QTest::addColumn<bool>("curto");
        QTest::addColumn<QString>("texto");
        QTest::newRow("not asked yet") << false << false << 0 << false << "Consultando…";
        QTest::newRow("one player") << true << true << 1 << false << "Online · 1 jogador";
        QTest::newRow("no players") << true << true << 0 << false << "Online · 0 jogadores";
        QTest::newRow("short form") << true << true << 1 << true << "Online · 1";
        QTest::newRow("down") << true << false << 0 << false << "Em manutenção";
    }
    void estado()
    {
        QFETCH(bool, consultado);
        QFETCH(bool, noAr);
        QFETCH(int, jogadores);
        QFETCH(bool, curto);
        Servidor s;
        s.consultado = consultado;
        s.noAr = noAr;
        s.jogadores = jogadores;
        // The text comes from a static function of the server's state, so no row or screen has to
        // be built.
        QTEST(LinhaServidor::textoEstado(s, curto), "texto");
    }

    // The heading follows the number of servers: a neutral title for none, an invitation to
    // continue for one, and a choice only when there is more than one.
    void tituloDaLista_data()
    {
        QTest::addColumn<QStringList>("nomes");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("none") << QStringList{} << "SERVIDORES";
        QTest::newRow("one") << QStringList{"Vale"} << "CONTINUAR ONDE PAROU";
        QTest::newRow("two") << QStringList{"Vale", "Forte"} << "ESCOLHA O SERVIDOR";
    }
    void tituloDaLista()
    {
        QFETCH(QStringList, nomes);
        servidores(nomes);
        TelaInicio* t = tela();
        QTEST(t->tituloLista(), "titulo");
        QCOMPARE(t->linhas().size(), nomes.size());
    }

    void listaVaziaAvisa()
    {
        TelaInicio* t = tela();
        QVERIFY(Cenario::textos(t->cartao()).contains("Nenhum servidor aberto agora. Tente de novo em instantes."));
        // The figures say what the box says: no server.
        const QStringList textos = Cenario::textos(t);
        // With no servers the list's heading is "SERVIDORES" too, so the last match is taken to
        // reach the label in the figures. Its number is the text just before it, and requiring i >
        // 0 covers both a missing label and an index before the list.
        const qsizetype i = textos.lastIndexOf("SERVIDORES");
        QVERIFY(i > 0);
        QCOMPARE(textos[i - 1], QString("0"));
        QVERIFY(!textos.contains("SERVIDOR"));
    }

    void consultaAoEntrarECada30s()
    {
        servidores({"Vale", "Forte"});
        TelaInicio* t = tela();
        // Read before the event loop has delivered any answer, so the row must still show the
        // waiting text.
        QCOMPARE(t->linhas()[0]->texto()->text(), QString("Consultando…"));
        QTRY_COMPARE(t->linhas()[0]->texto()->text(), QString("Online · 40 jogadores"));
        QCOMPARE(t->linhas()[1]->texto()->text(), QString("Em manutenção"));
        QVERIFY(t->linhas()[0]->pulsando());
        QVERIFY(!t->linhas()[1]->pulsando());
        QCOMPARE(c->pedidos("/s1/ServerList.ashx"), 1);
        // One interval on the manual clock triggers exactly one more round, taking this server's
        // count from 1 to 2.
        c->rt.clock.advance(TelaInicio::INTERVALO_MS);
        QTRY_COMPARE(c->pedidos("/s1/ServerList.ashx"), 2);
        // Replaced: its timer asks nothing more.
        QPointer<TelaInicio> vista(t);
        c->mostrar(new TelaCadastro(c->app.get()));
        // Either outcome is accepted: the replaced screen is already destroyed, or it still exists
        // with its timer stopped. The QPointer makes the first case detectable.
        QVERIFY(!vista || !vista->temporizadorAtivo());
        const int enviados = Api::enviados();
        // Three intervals would produce several requests if a timer survived. The client-side
        // counter catches them at once, even before they reach the server.
        c->rt.clock.advance(3 * TelaInicio::INTERVALO_MS);
        QCOMPARE(Api::enviados(), enviados);
        QCOMPARE(c->pedidos("/s1/ServerList.ashx"), 2);
    }

    void contagemDoOnline()
    {
        // The status pages stay silent: the figures move only as the test says.
        HttpFixture::Resposta calada;
        calada.modo = HttpFixture::Modo::Calar;
        c->site.responder = [calada](const HttpFixture::Pedido&) { return calada; };
        servidores({"Vale"});
        // Changes the total while passing the current up or down flag back in, so only the number
        // differs.
        c->app->conta().resumir(c->app->conta().servidorNoAr(), 100);
        TelaInicio* t = tela();
        QCOMPARE(t->textoOnline()->text(), QString("100"));
        // Called with the total still at 100, so the animated change that follows starts from the
        // displayed value.
        t->atualizarNumeros(true);
        c->app->conta().resumir(c->app->conta().servidorNoAr(), 220);
        t->atualizarNumeros(true);
        // Partway through the count the label must lie strictly between 100 and 220. After 700 ms
        // more, 1300 in all, it must have landed exactly on the target.
        c->rt.clock.advance(600);
        const int meio = t->textoOnline()->text().toInt();
        QVERIFY2(meio > 100 && meio < 220, qPrintable(t->textoOnline()->text()));
        c->rt.clock.advance(700);
        QCOMPARE(t->textoOnline()->text(), QString("220"));
        // A rebuild shows the total at once.
        c->app->conta().resumir(c->app->conta().servidorNoAr(), 5);
        c->redimensionar(QSize(760, 400));
        // No clock time passes after the resize, so 5 can appear only if the rebuilt label skips
        // the animation. The label is fetched again because the rebuild may have replaced it.
        QCOMPARE(t->textoOnline()->text(), QString("5"));
    }

    void estreitaSemColuna()
    {
        // At this width there is no side column, so the online label does not exist. Updating the
        // figures must cope with that null label, which the call below exercises.
        c->redimensionar(QSize(619, 400));
        servidores({"Vale"});
        TelaInicio* t = tela();
        QVERIFY(!t->larga());
        QVERIFY(!t->textoOnline());
        t->atualizarNumeros(true);
        QCOMPARE(t->linhas().size(), 1);
    }

    // The screen before fades out first: the bar and the rights line show only once it has gone.
    void barraEDireitosEsperamATelaAnterior()
    {
        servidores({"Vale"});
        c->mostrar(new TelaEntrar(c->app.get()));
        auto* t = new TelaInicio(c->app.get());
        // The screen is swapped directly so that the test controls the time from the start of the
        // change: nothing visible at 150 ms, everything at full opacity by 1150 ms.
        c->app->trocarTela(t);
        Node* chip = Cenario::nomeado(t, "chipConta");
        Rotulo* direitos = nullptr;
        for (Node* n : t->childNodes()) {
            // The rights label is recognised by its leading © among the screen's direct children.
            if (auto* r = qobject_cast<Rotulo*>(n); r && r->text().startsWith(QStringLiteral("©")))
                direitos = r;
        }
        QVERIFY(chip);
        QVERIFY(direitos);
        c->rt.clock.advance(150);
        QCOMPARE(chip->alpha(), 0.0);
        QCOMPARE(direitos->alpha(), 0.0);
        c->rt.clock.advance(1000);
        QCOMPARE(chip->alpha(), 1.0);
        QCOMPARE(direitos->alpha(), 1.0);
    }

    // The gear sits between the brand and the account chip at any width, a long name and a
    // level included: the chip gives up the level, then letters, before anything overlaps.
    void barraSemSobreposicao_data()
    {
        QTest::addColumn<QSize>("dp");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("nivel");
        QTest::newRow("portrait phone") << QSize(393, 851) << "Comandante Lobo" << 27;
        QTest::newRow("small phone, long name") << QSize(320, 640) << "Comandante Supremo da Frota" << 120;
        QTest::newRow("folded phone") << QSize(436, 392) << "Comandante Lobo" << 27;
        QTest::newRow("very narrow") << QSize(240, 480) << "Comandante Lobo" << 27;
        QTest::newRow("wide") << QSize(800, 380) << "Comandante Supremo da Frota" << 27;
    }
    void barraSemSobreposicao()
    {
        QFETCH(QSize, dp);
        QFETCH(QString, nome);
        QFETCH(int, nivel);
        // Replaces the login made in init() so that the row's name and level reach the chip. It
        // must precede tela().
        c->app->conta().entrou("t", {}, {}, nome, {}, nivel);
        c->redimensionar(dp);
        servidores({"Vale"});
        TelaInicio* t = tela();
        Node* chip = Cenario::nomeado(t, "chipConta");
        QVERIFY(chip);
        Botao* config = nullptr;
        Picture* marca = nullptr;
        for (Node* n : t->childNodes()) {
            // The gear is the icon-type button and the brand is the picture, both looked up among
            // direct children. If there were several, the last would win.
            if (auto* b = qobject_cast<Botao*>(n); b && b->tipo() == Botao::Tipo::Icone)
                config = b;
            if (auto* m = qobject_cast<Picture*>(n))
                marca = m;
        }
        QVERIFY(config);
        QVERIFY(marca);
        // Both rectangles are in the screen's coordinates, so their edges compare directly. From
        // left to right the order is brand, gear, chip, screen edge, and touching is allowed.
        const QRectF rc = config->boundsInParent(), rp = chip->boundsInParent();
        QVERIFY(rc.right() <= rp.left());
        QVERIFY(rp.right() <= t->larguraPx());
        QVERIFY(!marca->isVisible() || marca->boundsInParent().right() <= rc.left());
        // Only the 240 wide row may hide the brand to make room. From 320 up it has to stay
        // visible, so hiding it is not a way to pass the overlap check.
        if (dp.width() >= 320)
            QVERIFY(marca->isVisible());
    }

    // A long name shrinks and takes two lines; every button keeps its arrow and its width,
    // so the buttons stand in one column.
    void nomeLongoEncolheEQuebraSemMexerNoBotao()
    {
        const QString longo("Fortaleza dos Grandes Canhões do Norte Gelado");
        servidores({"Vale", longo});
        TelaInicio* t = tela();
        LinhaServidor* curta = t->linhas()[0];
        LinhaServidor* longa = t->linhas()[1];
        QCOMPARE(longa->botao()->larguraPx(), curta->botao()->larguraPx());
        QCOMPARE(longa->botao()->x(), curta->botao()->x());
        // The full text must survive: the name is fitted by a smaller font and a second line, not
        // by cutting letters.
        QCOMPARE(longa->nome()->text(), longo);
        QVERIFY(longa->nome()->texto()->size() < curta->nome()->texto()->size());
        // Its text block stays left of the button and inside the row.
        QVERIFY(longa->nome()->x() + longa->nome()->textWidth() <= longa->botao()->x());
        QVERIFY(longa->nome()->y() >= 0);
        QVERIFY(longa->texto()->y() + longa->texto()->textHeight() <= longa->height());
    }

    // The extra block appears only when height is left over: one server at 600 high leaves room,
    // four servers at 360 do not. The second screen is fetched again after the resize instead of
    // relying on an earlier pointer.
    void outrosMundosSoComSobra()
    {
        servidores({"Vale"});
        c->redimensionar(QSize(800, 600));
        QVERIFY(tela()->outrosMundos());
        servidores({"A", "B", "C", "D"});
        c->redimensionar(QSize(800, 360));
        auto* t = c->atual<TelaInicio>();
        QVERIFY(!t->outrosMundos());
    }

    void manutencaoNaoTenta()
    {
        servidores({"Vale", "Forte"});
        // Writes the states before the screen exists, first server up and second down. The default
        // responder says the same, so status answers arriving later do not flip them.
        for (int i = 0; i < 2; ++i)
            c->app->conta().estadoDe(i, c->app->conta().servidores()[i].requestUrl, i == 0, 0);
        TelaInicio* t = tela();
        QCOMPARE(t->linhas()[0]->botao()->tipo(), Botao::Tipo::Ouro);
        QCOMPARE(t->linhas()[1]->botao()->tipo(), Botao::Tipo::Normal);
        QVERIFY(t->linhas()[1]->emManutencao());
        QCOMPARE(t->linhas()[1]->texto()->text(), QStringLiteral("Em manutenção"));
        // Disabled, and a tap sends nothing: the server would only answer that it is closed.
        QVERIFY(!t->linhas()[1]->botao()->ligado());
        QVERIFY(t->linhas()[0]->botao()->ligado());
        const int enviados = Api::enviados();
        c->tocar(t->linhas()[1]->botao());
        QCOMPARE(Api::enviados(), enviados);
        QVERIFY(!t->linhas()[1]->botao()->ocupado());
        // An entry on the live server frees the rows again when it ends, but not the closed one.
        t->travarJogar(true);
        t->travarJogar(false);
        QVERIFY(t->linhas()[0]->botao()->ligado());
        QVERIFY(!t->linhas()[1]->botao()->ligado());
    }

    void linhaTrocaOBotaoComOEstado()
    {
        Servidor s;
        s.serverName = "Forte";
        s.consultado = true;
        // A row on its own, with no screen around it, so its look depends only on the Servidor
        // passed in. It starts as asked and down, which must give a disabled plain button.
        auto* l = new LinhaServidor(s, 600, 64, c->stage->root());
        int tentativas = 0;
        l->aoJogar = [&] { ++tentativas; };
        QCOMPARE(l->botao()->tipo(), Botao::Tipo::Normal);
        QVERIFY(!l->botao()->ligado());
        const int largura = l->botao()->larguraPx();
        c->tocar(l->botao());
        QCOMPARE(tentativas, 0);

        s.noAr = true;
        s.jogadores = 3;
        l->pintarEstado(s);
        QCOMPARE(l->botao()->tipo(), Botao::Tipo::Ouro);
        QVERIFY(!l->emManutencao());
        QVERIFY(l->botao()->ligado());
        // The width must not change with the button's type, or the buttons in a list would no
        // longer line up when one server changes state.
        QCOMPARE(l->botao()->larguraPx(), largura);
        c->tocar(l->botao());
        QCOMPARE(tentativas, 1);

        // An entry in flight keeps its button until it ends.
        l->botao()->setOcupado(true);
        s.noAr = false;
        l->pintarEstado(s);
        QCOMPARE(l->botao()->tipo(), Botao::Tipo::Ouro);
        QVERIFY(l->botao()->ocupado());
        // While busy, the row ignored the change to maintenance. Once the button is free, painting
        // the same state again is what applies it.
        l->botao()->setOcupado(false);
        l->pintarEstado(s);
        QCOMPARE(l->botao()->tipo(), Botao::Tipo::Normal);
        delete l;
    }

    void jogarTravaOsOutros()
    {
        servidores({"Vale", "Forte"});
        HttpFixture::Resposta calada;
        calada.modo = HttpFixture::Modo::Calar;
        // The first key request is left unanswered to hold an entry in flight. Later the flag is
        // cleared and the same path fails with 500. Every other path reports online, so both
        // servers can be played.
        bool calar = true;
        c->site.responder = [&](const HttpFixture::Pedido& p) {
            if (p.caminho == "/api/createKey")
                return calar ? calada : Cenario::json(500, "{}");
            HttpFixture::Resposta r;
            r.corpo = XML_NO_AR;
            return r;
        };
        TelaInicio* t = tela();
        c->tocar(t->botoesJogar()[0]);
        QVERIFY(t->botoesJogar()[0]->ocupado());
        QVERIFY(!t->botoesJogar()[1]->ligado());
        const int enviados = Api::enviados();
        c->tocar(t->botoesJogar()[1]);
        QCOMPARE(Api::enviados(), enviados);  // the second tap sent nothing
        QTRY_COMPARE(c->pedidos("/api/createKey"), 1);
        // A failed entry frees every button again.
        Api::reiniciar();
        Api::usarBase(c->site.base());
        calar = false;
        t->botoesJogar()[0]->setOcupado(false);
        c->rt.clock.frames(1);
        QVERIFY(t->botoesJogar()[1]->ligado());
        c->tocar(t->botoesJogar()[1]);
        QTRY_COMPARE(c->pedidos("/api/createKey"), 2);
        // The failed entry shows up as an open window. After one more frame the first button must
        // be usable and the second no longer busy, which proves that a real failure also releases
        // the lock.
        QTRY_VERIFY(!c->app->janelas().isEmpty());
        c->rt.clock.frames(1);
        QVERIFY(t->botoesJogar()[0]->ligado());
        QVERIFY(!t->botoesJogar()[1]->ocupado());
    }

    void tituloParaQuandoFecha()
    {
        TelaInicio* t = tela();
        QVERIFY(t->faixaTitulo());
        QPointer<Node> faixa = t->faixaTitulo();
        const double antes = faixa->x();
        c->rt.clock.advance(2500);
        QVERIFY(faixa->x() != antes);
        t->fechar();
        // Time for the title to come to rest after fechar(). The position is sampled only then,
        // and a further 4000 ms must leave it unchanged, so an animation that was still running
        // would be caught.
        c->rt.clock.advance(4000);
        const double parada = faixa->x();
        c->rt.clock.advance(4000);
        QCOMPARE(faixa->x(), parada);
        QVERIFY(!t->temporizadorAtivo());
    }

    void voltarFicaComOControlador()
    {
        TelaInicio* t = tela();
        // Returning false means the screen did not handle Back and leaves it to its caller.
        QVERIFY(!t->voltar());
    }
};

QTEST_MAIN(TstTelaInicio)
#include "tst_tela_inicio.moc"
