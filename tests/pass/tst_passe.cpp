/*
 * Drives the Passe controller from both ends, through the player's calls and the server's replies,
 * and checks what it sends, shows and logs. JogoFalso replaces the socket, clock, coupons, alerts,
 * tips and layers and records their use, while RespostasPasse builds the replies. Passe keeps its
 * data in a ModeloPasse, which the tests also change directly to reach a given case. Many tests
 * begin with noSalao(), which enters the hall, delivers the replies and then clears the records,
 * so that later checks see just the effects of the test's own calls.
 */
#include "JanelaFalsa.h"
#include "JogoFalso.h"
#include "PasseIcone.h"
#include "RespostasPasse.h"
#include <QtTest>

// The controller: hall presence, the player's actions with their checks,
// confirmations, throttle and messages, the results, the window, its end.
class TstPasse : public QObject {
    Q_OBJECT

    std::unique_ptr<JogoFalso> jogo;
    // The contents of the replies. A test may change them before delivering, as sairDoSalao() does
    // with the points; init() restores the defaults.
    RespostasPasse r;
    // Owns the windows that the factory hands to the controller as plain pointers. A closed window
    // therefore stays readable, and the size tells how many were created.
    std::vector<std::unique_ptr<JanelaFalsa>> janelas;

    Passe& p() { return *jogo->passe; }
    ModeloPasse& m() { return jogo->passe->modelo(); }
    // The sub-commands sent since the record was last cleared, in sending order. Comparing the
    // whole list also catches requests that should not have been sent.
    QList<int> subs() const
    {
        QList<int> l;
        for (const Pedido& x : jogo->pedidos())
            l.append(x.sub);
        return l;
    }
    // Gives a default Pedido when nothing was sent, so a test fails in its comparison instead of
    // reading from an empty list.
    Pedido ultimo() const { return jogo->pedidos().isEmpty() ? Pedido() : jogo->pedidos().last(); }
    // Null when no window is open, so it cannot be used to look at a window after it closes; such
    // tests keep the pointer beforehand.
    JanelaFalsa* janela() const { return qobject_cast<JanelaFalsa*>(jogo->passe->janelaAberta()); }

    // In the hall with the demo season's state and configuration, nothing sent yet.
    void noSalao()
    {
        p().entrouNoSalao(nullptr);
        jogo->entregar(r.estado());
        jogo->entregar(r.configuracao());
        jogo->entregar(r.missoes());
        // Entering the hall asks for the state, so that request is dropped and subs() starts
        // empty.
        jogo->pedidos().clear();
        jogo->log.clear();
        // Longer than the 700 ms wait between claims, so a test's first claim starts outside that
        // wait.
        jogo->relogio.advance(1000);
    }

private slots:
    void init()
    {
        // Runs before each test and each table row, so no clock, log or coupon count carries over.
        jogo = std::make_unique<JogoFalso>();
        r = RespostasPasse();
        jogo->dinheiro->cupons = 5000;
        // Replaces the real window with one that records the calls it gets. The vector must keep
        // the object, as the controller receives a plain pointer.
        p().setFabricaJanela([this](Passe& passe, int aba) -> Node* {
            janelas.push_back(std::make_unique<JanelaFalsa>(passe, aba));
            return janelas.back().get();
        });
    }
    void cleanup()
    {
        // The controller goes first, while the windows it may still point to exist; the reverse
        // order would leave it holding destroyed ones.
        jogo.reset();
        janelas.clear();
    }

    void entrarPedeOEstadoEOuve()
    {
        p().entrouNoSalao(nullptr);
        QCOMPARE(subs(), QList<int>{1});
        // The request carries the version of the configuration held, 0 when there is none yet.
        QCOMPARE(ultimo().valores, QList<int>{0});
        QCOMPARE(jogo->linhas(QStringLiteral("passe: ouvindo o pacote 765")).size(), 1);
        QVERIFY(!p().icone());  // state not known yet
        jogo->entregar(r.configuracao());
        jogo->entregar(r.estado());
        QVERIFY(p().icone());
        QCOMPARE(p().icone()->parentNode(), jogo->camada(4));
        // A second entry asks again with the configuration held, on the same listener.
        p().saiuDoSalao();
        p().entrouNoSalao(nullptr);
        QCOMPARE(ultimo().valores, QList<int>{r.temporada.versao});
        // Still one line after two entries: leaving the hall keeps the listener, and entering
        // again does not add a second one.
        QCOMPARE(jogo->linhas(QStringLiteral("passe: ouvindo o pacote 765")).size(), 1);
    }

    void pegarNiveisUmaVezPorEspera()
    {
        noSalao();
        p().pegarNiveis();
        p().pegarNiveis();  // within 700 ms: dropped without a word
        QCOMPARE(subs(), QList<int>{4});
        QCOMPARE(ultimo().valores, QList<int>{1});
        // One millisecond short of the wait, counted from the request that was sent. The calls
        // dropped at 0 and 699 do not restart it, or the one at 700 would fail as well.
        jogo->relogio.advance(699);
        p().pegarNiveis();
        QCOMPARE(subs().size(), 1);
        jogo->relogio.advance(1);
        // The value sent with the claim depends on the pass: 1 without a paid one, 2 with it.
        m().premium = 1;
        p().pegarNiveis();
        QCOMPARE(subs(), (QList<int>{4, 4}));
        QCOMPARE(ultimo().valores, QList<int>{2});
        QVERIFY(jogo->dicas->textos.isEmpty());
    }

    void nadaParaPegar()
    {
        noSalao();
        // Claimed up to the level reached, so no free level is pending.
        m().resgatadoGratis = m().nivel;
        p().pegarNiveis();
        m().progresso.clear();
        // No time passes between the two calls, yet both get their message: a claim refused for
        // having nothing to take does not use up the wait.
        p().pegarMissoes({});
        QVERIFY(subs().isEmpty());
        QCOMPARE(jogo->dicas->textos, (QStringList{QStringLiteral("Nada para pegar agora."),
                                                  QStringLiteral("Nenhuma missão pronta para receber.")}));
    }

    void pegarMissoes()
    {
        noSalao();
        // Guards the test's premise: with no mission ready, the call below would show a tip and
        // send nothing.
        QVERIFY(!m().missoesProntas().isEmpty());
        p().pegarMissoes({});
        // The values are a count followed by that many mission ids. An empty list sends a count of
        // 0, and {12, 40} below sends 2, 12, 40.
        QCOMPARE(ultimo().valores, QList<int>{0});
        jogo->relogio.advance(700);
        p().pegarMissoes({12, 40});
        QCOMPARE(ultimo().sub, 5);
        QCOMPARE(ultimo().valores, (QList<int>{2, 12, 40}));
        p().pegarMissoes({7});  // the throttle is shared by every claim
        QCOMPARE(subs().size(), 2);
    }

    void comprarNaLoja()
    {
        noSalao();
        ItemLojaPasse it;
        it.lojaId = 4;
        p().comprarNaLoja(it, 0);
        QCOMPARE(ultimo().sub, 8);
        // The values are the shop id and the quantity; a quantity of 0 is raised to 1.
        QCOMPARE(ultimo().valores, (QList<int>{4, 1}));
        // Dropped, because a purchase starts the same wait as a claim.
        p().pegarNiveis();
        QCOMPARE(subs().size(), 1);
        jogo->relogio.advance(700);
        p().comprarNaLoja(it, 3);
        QCOMPARE(ultimo().valores, (QList<int>{4, 3}));
    }

    void comprarNivel_data()
    {
        QTest::addColumn<int>("cupons");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<QList<int>>("checados");
        QTest::addColumn<bool>("enviou");
        // The answer codes of the alert: 3 and 2 both mean yes, 4 means no and 0 means closed
        // without a choice.
        QTest::newRow("yes (enter)") << 5000 << 3 << QList<int>{1300} << true;
        QTest::newRow("yes (submit)") << 5000 << 2 << QList<int>{1300} << true;
        QTest::newRow("no") << 5000 << 4 << QList<int>{} << false;
        QTest::newRow("closed") << 5000 << 0 << QList<int>{} << false;
        // The check against 1300 is made and fails, so this yes sends nothing.
        QTest::newRow("yes without the coupons") << 100 << 3 << QList<int>{1300} << false;
    }
    void comprarNivel()
    {
        QFETCH(int, cupons);
        QFETCH(int, resposta);
        noSalao();
        jogo->dinheiro->cupons = cupons;
        m().precoNivel = 1300;
        p().comprarNivel();
        // Asked first, then the money check.
        QVERIFY(jogo->dinheiro->checados.isEmpty());
        QCOMPARE(jogo->alertas->abertos.size(), 1);
        const AlertaFalso* a = jogo->alertas->abertos.last();
        QCOMPARE(a->titulo, QStringLiteral("Passe de Batalha"));
        QCOMPARE(a->texto, QStringLiteral("Comprar 1 nível do passe por 1.300 cupons?"));
        QCOMPARE(a->ok, QStringLiteral("Confirmar"));
        QCOMPARE(a->cancelar, QStringLiteral("Cancelar"));
        QVERIFY(jogo->alertas->responder(resposta));
        // The click sound belongs to the answer, so it plays for no and closed as well as for yes.
        QCOMPARE(jogo->som->tocados, QStringList{QStringLiteral("008")});
        QTEST(jogo->dinheiro->checados, "checados");
        QFETCH(bool, enviou);
        QCOMPARE(subs(), enviou ? QList<int>{7} : QList<int>{});
        if (enviou)
            QCOMPARE(ultimo().valores, QList<int>{1});
    }

    void umaRespostaSo()
    {
        noSalao();
        m().precoNivel = 10;
        p().comprarNivel();
        QPointer<AlertaFalso> a = jogo->alertas->abertos.last();
        // The second signal comes with no event processing in between, so the handler has to
        // detach at once and cannot count on the alert being deleted.
        emit a->response(3);
        emit a->response(3);  // detached after the first answer
        // Delivers deletions queued with deleteLater() by hand, since no event loop runs between
        // these statements.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        emit a->response(2);
        QCOMPARE(subs(), QList<int>{7});
        QCOMPARE(jogo->som->tocados.size(), 1);
    }

    void ativar_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<int>("premium");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("precoHeroi");
        QTest::addColumn<bool>("cartaoNaMochila");
        QTest::addColumn<int>("cupons");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<QList<int>>("checados");
        QTest::addColumn<QString>("pergunta");
        QTest::addColumn<QList<int>>("enviados");  // sub-commands after a yes
        // Ends the questions that are paid in coupons; the one about the activation card does
        // without it.
        const QString lc = QStringLiteral("\n\nL.Coupon não vale.");
        // State 2 still counts as open for claiming, but activating is refused with the same tip
        // as in state 0.
        QTest::newRow("season over") << 2 << 0 << 1 << 1500 << false << 5000
                                     << QStringLiteral("A temporada terminou: agora só dá para pegar os prêmios.")
                                     << QList<int>{} << QString() << QList<int>{};
        QTest::newRow("closed") << 0 << 0 << 2 << 1500 << false << 5000
                                << QStringLiteral("A temporada terminou: agora só dá para pegar os prêmios.")
                                << QList<int>{} << QString() << QList<int>{};
        // The tip names the pass the player holds, not the one asked for.
        QTest::newRow("hero while legend") << 1 << 2 << 1 << 1500 << false << 5000
                                           << QStringLiteral("Você já tem o Passe Lenda.") << QList<int>{} << QString()
                                           << QList<int>{};
        QTest::newRow("hero while hero") << 1 << 1 << 1 << 1500 << false << 5000
                                         << QStringLiteral("Você já tem o Passe Herói.") << QList<int>{} << QString()
                                         << QList<int>{};
        QTest::newRow("legend while legend") << 1 << 2 << 2 << 1500 << false << 5000
                                             << QStringLiteral("Você já tem o Passe Lenda.") << QList<int>{} << QString()
                                             << QList<int>{};
        QTest::newRow("hero") << 1 << 0 << 1 << 1500 << false << 5000 << QString() << QList<int>{1500}
                              << QStringLiteral("Ativar o Passe Herói por 1.500 cupons?") + lc << QList<int>{6};
        QTest::newRow("legend") << 1 << 0 << 2 << 1500 << false << 5000 << QString() << QList<int>{4000}
                                << QStringLiteral("Ativar o Passe Lenda por 4.000 cupons?") + lc << QList<int>{6};
        // The player pays the difference: ativar() sets the legend price to 4000, so 4000 - 1500 =
        // 2500 is both checked and shown.
        QTest::newRow("legend over hero") << 1 << 1 << 2 << 1500 << false << 5000 << QString() << QList<int>{2500}
                                          << QStringLiteral("Subir para o Passe Lenda por 2.500 cupons (a diferença do Passe Herói)?") + lc
                                          << QList<int>{6};
        // With the card in the bag the coupons are not checked at all, so the activation goes
        // through with 0 of them.
        QTest::newRow("legend card in the bag")
            << 1 << 0 << 2 << 1500 << true << 0 << QString() << QList<int>{}
            << QStringLiteral("Você tem o cartão de ativação do Passe Lenda na mochila.\nEle será usado no lugar dos cupons "
                              "(nenhum cupom será cobrado).\n\nAtivar o Passe Lenda agora?")
            << QList<int>{6};
        // A price of 0 means that it has not arrived. No question is asked; the controller asks
        // for the state again, sub-command 1.
        QTest::newRow("price not known yet") << 1 << 0 << 1 << 0 << false << 5000
                                             << QStringLiteral("O preço do passe ainda não chegou. Tente de novo em instantes.")
                                             << QList<int>{} << QString() << QList<int>{1};
        // Here the check comes before the question, unlike in comprarNivel(): 1000 against 1500
        // fails, so no alert opens, and the controller adds no tip of its own.
        QTest::newRow("short of coupons") << 1 << 0 << 1 << 1500 << false << 1000 << QString() << QList<int>{1500}
                                          << QString() << QList<int>{};
    }
    void ativar()
    {
        QFETCH(int, estado);
        QFETCH(int, premium);
        QFETCH(int, tipo);
        QFETCH(int, precoHeroi);
        QFETCH(bool, cartaoNaMochila);
        QFETCH(int, cupons);
        QFETCH(QString, aviso);
        QFETCH(QString, pergunta);
        noSalao();
        m().estado = estado;
        m().premium = premium;
        m().precoHeroi = precoHeroi;
        // Both prices are unknown together, as they would be before the configuration arrives.
        m().precoLenda = precoHeroi ? 4000 : 0;
        // The card's id is known in every row; the bag alone decides whether the card is offered.
        m().cartaoLenda = 9001;
        if (cartaoNaMochila)
            jogo->jogador->jogador.bolsaProp.itens.insert(9001, 1);
        jogo->dinheiro->cupons = cupons;
        p().pedirAtivacao(tipo);
        // Read before any answer is given, so the tip, the check and the question are effects of
        // the request itself.
        QCOMPARE(jogo->dicas->textos, aviso.isEmpty() ? QStringList() : QStringList{aviso});
        QTEST(jogo->dinheiro->checados, "checados");
        QCOMPARE(jogo->alertas->ultimo(), pergunta);
        if (!pergunta.isEmpty()) {
            // Nothing may be sent while the question is still open.
            QVERIFY(subs().isEmpty());
            jogo->alertas->responder(3);
        }
        QTEST(subs(), "enviados");
        // The row that sends sub-command 1 is left out, since its value is not the type of pass.
        if (subs() == QList<int>{6})
            QCOMPARE(ultimo().valores, QList<int>{tipo});
    }

    void cartaoNaMochilaOuNaBolsa_data()
    {
        QTest::addColumn<int>("bag");
        QTest::addColumn<int>("propBag");
        QTest::addColumn<bool>("tem");
        QTest::newRow("none") << 0 << 0 << false;
        QTest::newRow("bag") << 1 << 0 << true;
        QTest::newRow("prop bag") << 0 << 2 << true;
    }
    void cartaoNaMochilaOuNaBolsa()
    {
        QFETCH(int, bag);
        QFETCH(int, propBag);
        // Both bags get an entry even when its count is 0, so the answer has to come from the
        // count and not from the key being present.
        jogo->jogador->jogador.bolsa.itens.insert(55, bag);
        jogo->jogador->jogador.bolsaProp.itens.insert(55, propBag);
        QTEST(p().temNaMochila(55), "tem");
        // With no player there is no bag to look in, and the answer is no.
        jogo->jogador->self_ = nullptr;
        QVERIFY(!p().temNaMochila(55));
    }

    void resultado_data()
    {
        QTest::addColumn<int>("acao");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<bool>("recargaFalha");
        QTest::addColumn<QStringList>("avisos");
        QTest::addColumn<QStringList>("recargas");
        QTest::addColumn<int>("dialogosFechados");
        // Success closes the window's dialogs for an activation, action 6, but not for a claim, as
        // the next row shows.
        QTest::newRow("activation done") << 6 << 0 << QString() << false << QStringList{QStringLiteral("Pronto!")}
                                         << QStringList{} << 1;
        QTest::newRow("claim done") << 4 << 0 << QString() << false << QStringList{QStringLiteral("Pronto!")}
                                    << QStringList{} << 0;
        QTest::newRow("activation refused") << 6 << 6 << QString() << false
                                            << QStringList{QStringLiteral("Você já tem esse passe.")} << QStringList{} << 0;
        // Code 4 leads to the recharge question in place of a tip. If that question fails, as in
        // the next row, a plain tip takes over, though the attempt is still recorded.
        QTest::newRow("no coupons") << 6 << 4 << QString() << false << QStringList{}
                                    << QStringList{QStringLiteral("Cupons insuficientes.\nDeseja recarregar cupons?")} << 0;
        QTest::newRow("no coupons, no recharge")
            << 7 << 4 << QString() << true << QStringList{QStringLiteral("Cupons insuficientes.")}
            << QStringList{QStringLiteral("Cupons insuficientes.\nDeseja recarregar cupons?")} << 0;
        // A code without a text of its own gets a general message; a text from the server, as in
        // the next row, replaces it.
        QTest::newRow("unknown code") << 8 << 99 << QString() << false
                                      << QStringList{QStringLiteral("Não deu certo agora. Tente de novo.")} << QStringList{} << 0;
        QTest::newRow("server's text") << 8 << 99 << QStringLiteral("Loja fechada hoje.") << false
                                       << QStringList{QStringLiteral("Loja fechada hoje.")} << QStringList{} << 0;
        // The server's text also wins on success, in place of the usual "Pronto!".
        QTest::newRow("server's text, code 0") << 5 << 0 << QStringLiteral("Missões recebidas!") << false
                                               << QStringList{QStringLiteral("Missões recebidas!")} << QStringList{} << 0;
        QTest::newRow("bag locked") << 4 << 5 << QString() << false
                                    << QStringList{QStringLiteral("Sua mochila está trancada: destranque e tente de novo.")}
                                    << QStringList{} << 0;
        QTest::newRow("level too low") << 7 << 10 << QString() << false
                                       << QStringList{QStringLiteral("Seu nível ainda é baixo para isso.")} << QStringList{} << 0;
    }
    void resultado()
    {
        QFETCH(int, acao);
        QFETCH(int, codigo);
        QFETCH(QString, mensagem);
        QFETCH(bool, recargaFalha);
        noSalao();
        // The window has to be open, because closing its dialogs is one of the effects measured.
        p().abrir(0);
        QVERIFY(janela());
        jogo->saida->falhar = recargaFalha;
        jogo->entregar(PassReplies::result(acao, codigo, mensagem));
        QTEST(jogo->dicas->textos, "avisos");
        QTEST(jogo->saida->recargas, "recargas");
        QTEST(janela()->dialogosFechados, "dialogosFechados");
        // The log line of the packet ends with the action and the code, which links a player's
        // message to the reply behind it.
        QCOMPARE(jogo->linhas(QStringLiteral("passe: recebido 765/21 (")).first().endsWith(
                     QStringLiteral(" acao %1 codigo %2").arg(acao).arg(codigo)),
                 true);
    }

    void versaoNovaPedeOEstado_data()
    {
        QTest::addColumn<bool>("salao");
        QTest::addColumn<bool>("janela");
        QTest::addColumn<int>("versao");
        QTest::addColumn<QList<int>>("enviados");
        // The state is asked for again when the announced version differs from the one held and
        // someone can see the result: the player is in the hall or the window is open.
        QTest::newRow("in the hall") << true << false << 5 << QList<int>{1};
        QTest::newRow("same version") << true << false << 1 << QList<int>{};
        QTest::newRow("out of the hall") << false << false << 5 << QList<int>{};
        QTest::newRow("out of the hall, window open") << false << true << 5 << QList<int>{1};
    }
    void versaoNovaPedeOEstado()
    {
        QFETCH(bool, salao);
        QFETCH(bool, janela);
        QFETCH(int, versao);
        noSalao();
        if (janela)
            p().abrir(0);
        if (!salao) {
            // Leaving the hall closes the window; a window open outside it is the game's own doing.
            p().saiuDoSalao();
            if (janela)
                p().abrir(0);
        }
        // Drops what entering and opening have sent, so that what remains is the reaction to the
        // announcement.
        jogo->pedidos().clear();
        jogo->entregar(PassReplies::open(1, versao));
        QTEST(subs(), "enviados");
        // The request carries the version still held, not the 5 just announced, as the new
        // configuration has not arrived.
        if (!subs().isEmpty())
            QCOMPARE(ultimo().valores, QList<int>{r.temporada.versao});
    }

    void abrirAJanela()
    {
        p().entrouNoSalao(nullptr);
        jogo->pedidos().clear();
        p().abrir(1);
        // In the hall but with no state received, the pass counts as not open: the player gets a
        // tip and no window is built.
        QCOMPARE(jogo->dicas->textos, QStringList{QStringLiteral("O Passe de Batalha não está aberto agora.")});
        QVERIFY(!janela());
        jogo->entregar(r.estado());
        p().abrir(1);
        QVERIFY(janela());
        QCOMPARE(janela()->parentNode(), jogo->camada(3));
        QCOMPARE(jogo->camadas->colocadoEm, QList<int>{3});
        // One state request in total for the refused call and the opening together.
        QCOMPARE(subs(), QList<int>{1});
        p().abrir(2);  // the open window switches tab
        QCOMPARE(janelas.size(), size_t(1));
        QCOMPARE(janela()->abas, (QList<int>{1, 2}));
        // The player closes it: the controller forgets it.
        janela()->dispose();
        // The window was disposed from its own side, so the controller has to notice that by
        // itself; otherwise the next abrir() would go to a dead window instead of building a
        // second one.
        QVERIFY(!p().janelaAberta());
        p().abrir(0);
        QCOMPARE(janelas.size(), size_t(2));
    }

    void semFabricaDeJanela()
    {
        noSalao();
        // Removes the factory that init() installed. Opening then ends in one log line and leaves
        // no window behind.
        p().setFabricaJanela({});
        p().abrir(0);
        QVERIFY(!p().janelaAberta());
        QCOMPARE(jogo->linhas(QStringLiteral("passe: abrir: ")).size(), 1);
    }

    void estadoFechadoTiraTudo()
    {
        noSalao();
        p().abrir(0);
        // Kept because janela() returns null once the window closes; the object itself stays alive
        // in janelas, so fechada can still be read.
        JanelaFalsa* j = janela();
        QVERIFY(j && p().icone());
        // The version is the one already held, so it is the state, 0, that removes the icon and
        // closes the window.
        jogo->entregar(PassReplies::open(0, 1));
        QVERIFY(!p().icone());
        QVERIFY(j->fechada);
        QVERIFY(!p().janelaAberta());
    }

    void sairDoSalao()
    {
        noSalao();
        p().abrir(0);
        JanelaFalsa* j = janela();
        // One timer runs while the player is in the hall, and leaving must stop it.
        QCOMPARE(jogo->servicos->liveTimers(), 1);
        p().saiuDoSalao();
        QCOMPARE(jogo->servicos->liveTimers(), 0);
        QVERIFY(!p().icone());
        QVERIFY(jogo->camada(4)->childNodes().isEmpty());
        QVERIFY(j->fechada);
        // Replies still reach the model outside the hall.
        r.jogador.pontos = 2000;
        jogo->entregar(r.estado());
        // 2000 points at 100 per level make level 20, so the model was updated although the icon
        // stays away.
        QCOMPARE(m().nivel, 20);
        QVERIFY(!p().icone());
    }

    void semOJogoSoNoLog()
    {
        noSalao();
        // The game's own parts fail one after the other: tips, alerts, then the socket. The
        // failures must end as log lines and not reach the caller.
        jogo->dicas->quebrada = true;
        p().aviso(QStringLiteral("Olá"));
        QCOMPARE(jogo->linhas(QStringLiteral("passe: aviso: Olá")).size(), 1);
        jogo->alertas->quebrado = true;
        m().precoNivel = 10;
        p().comprarNivel();
        QCOMPARE(jogo->linhas(QStringLiteral("passe: sem o aviso do jogo (")).size(), 1);
        // Without an alert there was no yes, so the purchase is not sent.
        QVERIFY(subs().isEmpty());
        jogo->socket->saida.aceitar = false;
        p().pedirLoja();
        QCOMPARE(jogo->linhas(QStringLiteral("passe: pedirLoja: o socket do jogo nao enviou o 765/9")).size(), 1);
        // Something on the socket that is not a packet is left alone.
        QObject outro;
        emit jogo->socket->socket.data(&outro);
        // A null object has to be ignored just like a foreign one, without a reading error in the
        // log.
        emit jogo->socket->socket.data(nullptr);
        QVERIFY(jogo->linhas(QStringLiteral("erro ao ler")).isEmpty());
    }

    void encerrarSoltaTudo()
    {
        noSalao();
        p().abrir(0);
        JanelaFalsa* j = janela();
        m().precoNivel = 10;
        // Leaves a question pending, so that the yes given after the end can show whether it still
        // buys.
        p().comprarNivel();  // an alert left open
        jogo->pedidos().clear();
        p().encerrar();
        QCOMPARE(jogo->servicos->liveTimers(), 0);
        QVERIFY(jogo->camada(4)->childNodes().isEmpty());
        QVERIFY(j->fechada);
        QVERIFY(p().encerrado());
        // Nothing of the pass answers any more: packets, the column, the alert, the clock.
        const int estado = m().estado;
        jogo->entregar(PassReplies::open(2, 1));
        QCOMPARE(m().estado, estado);
        // A change in the icon column must not bring the pass icon back.
        jogo->icones->modelo.mudar({QStringLiteral("loja")});
        // Yes to the old question, followed by more time than the claim wait: neither may lead to
        // a purchase.
        jogo->alertas->responder(3);
        jogo->relogio.advance(5000);
        // The end is final: entering the hall again sends no request and shows no icon.
        p().entrouNoSalao(nullptr);
        QVERIFY(subs().isEmpty());
        QVERIFY(!p().icone());
        QVERIFY(jogo->camada(4)->childNodes().isEmpty());
        QVERIFY(!p().janelaAberta());
    }
};

QTEST_MAIN(TstPasse)
#include "tst_passe.moc"
