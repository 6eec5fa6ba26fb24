// The pass window and its dialogs, on the stand-in game.
#include "JanelaFixture.h"
#include "ProtocoloPasse.h"
#include "abas/AbaLoja.h"
#include "abas/AbaNiveis.h"
#include "janela/DialogoPasse.h"
#include "janela/DialogosPasse.h"
#include "kit/BotaoArte.h"
#include "kit/RotuloPasse.h"
#include "runtime/InputField.h"
#include "runtime/Picture.h"
#include "kit/ArtePasse.h"
#include <QtTest>

namespace {
// The binding is optional: leaving vinc out means the prize does not say, which differs from an
// explicit false. somaDaTrilha() depends on the three cases.
PremioPasse premio(int id, int qtd, int dias, std::optional<bool> vinc = std::nullopt)
{
    PremioPasse p;
    p.id = id;
    p.qtd = qtd;
    p.dias = dias;
    p.vinc = vinc;
    return p;
}

}  // namespace

// These tests drive the window from outside through model notices, taps and keys, then read which
// tab or dialog is open and which requests or tips went out. The window holds one tab and at most
// one dialog over it, and most tests check how these replace or close each other. A few call the
// dialog calculations directly and need no window. Each test has its own JanelaFixture, so
// requests, sounds and tips are counted from zero.
class TstJanelaPasse : public QObject {
    Q_OBJECT
private slots:
    // The season is not opened through abrirTemporada(), so the two parts can arrive one at a
    // time. The window must keep its loading sign until both are there.
    void esperaOEstadoEAConfiguracao()
    {
        JanelaFixture f;
        // State 0 would close the window, as estadoFechadoFechaAJanela() shows, so an open state
        // is set even though temEstado is still false.
        f.modelo().estado = 1;
        JanelaPasse* j = f.janela();
        QVERIFY(j->carregando()->isVisible());
        QVERIFY(!j->conteudo());
        QCOMPARE(j->abaAtual(), 0);
        QCOMPARE(j->abas().size(), 3);

        f.modelo().temEstado = true;
        f.modelo().temporada = 5;
        f.modelo().avisar(QString::fromLatin1(ModeloPasse::ESTADO));
        // The state alone is not enough: without the configuration there is still no tab to show.
        QVERIFY(!j->conteudo());
        f.modelo().temConfig = true;
        f.modelo().avisar(QString::fromLatin1(ModeloPasse::CONFIG));
        QVERIFY(qobject_cast<AbaNiveis*>(j->conteudo()));
        QVERIFY(!j->carregando()->isVisible());
        // No season dates were set, so dashes stand in their place.
        QCOMPARE(j->linhaTemporada()->textoVisivel(), QStringLiteral("Temporada 5 · --/--/---- - --/--/----"));
        QCOMPARE(j->conteudo()->pos(), QPointF(80, 164));
    }

    void abasAtivaEInativas()
    {
        JanelaFixture f;
        f.abrirTemporada();
        JanelaPasse* j = f.janela(1);
        const QList<BotaoArte*> abas = j->abas();
        QCOMPARE(abas.at(0)->pos(), QPointF(79, 102));
        // The active tab sits two units higher than its neighbours, and the tabs are 155 apart. It
        // also has no filter, while an inactive one is darkened to 0.82.
        QCOMPARE(abas.at(1)->pos(), QPointF(234, 100));
        QCOMPARE(abas.at(2)->pos(), QPointF(389, 102));
        QVERIFY(abas.at(1)->arte()->filters().isEmpty());
        QCOMPARE(abas.at(0)->arte()->filters().first().matrix[0], 0.82f);
        f.tocar(abas.at(0), QPointF(40, 20));
        QCOMPARE(j->abaAtual(), 0);
        QVERIFY(qobject_cast<AbaNiveis*>(j->conteudo()));
    }

    // The request goes out on entering the shop tab. Showing the tab that is already open sends
    // nothing, while leaving and coming back asks again, which gives 1 and then 2.
    void lojaPedidaAoEntrarNaAba()
    {
        JanelaFixture f;
        f.abrirTemporada();
        JanelaPasse* j = f.janela();
        j->mostrarAba(JanelaPasse::LOJA);
        j->mostrarAba(JanelaPasse::LOJA);
        QCOMPARE(f.pedidosDe(ProtocoloPasse::PEDIR_LOJA), 1);
        j->mostrarAba(JanelaPasse::MISSOES);
        j->mostrarAba(JanelaPasse::LOJA);
        QCOMPARE(f.pedidosDe(ProtocoloPasse::PEDIR_LOJA), 2);
        // Waiting for the shop until its reply.
        QVERIFY(!j->carregada());
        QVERIFY(textos(j).contains(QStringLiteral("Carregando a loja do passe...")));
        // Once the reply has arrived, an empty list means that the shop has no items, so the text
        // changes from loading to empty.
        f.modelo().temLoja = true;
        f.modelo().avisar(QString::fromLatin1(ModeloPasse::LOJA));
        QVERIFY(j->carregada());
        QVERIFY(textos(j).contains(QStringLiteral("A loja do passe ainda não tem itens nesta temporada.")));
    }

    void escapeFechaODialogoDepoisAJanela()
    {
        JanelaFixture f;
        f.abrirTemporada();
        f.modelo().temLoja = true;
        ItemLojaPasse it;
        it.lojaId = 3;
        it.templateId = 7001;
        it.preco = 10;
        f.modelo().loja = {it};
        f.modelo().estado = 1;
        // The window is opened through the pass object and not through f.janela(), because the
        // last check needs that object to forget its window after closing.
        f.passe->abrir(2);
        auto* j = qobject_cast<JanelaPasse*>(f.passe->janelaAberta());
        QVERIFY(j);
        j->abrirTroca(it);
        QVERIFY(j->dialogo());
        // One key press closes one layer. The first takes the dialog and leaves the window open;
        // only the second closes the window.
        f.palco.key(Qt::Key_Escape);
        QVERIFY(!j->dialogo());
        QVERIFY(!j->encerrada());
        f.palco.key(Qt::Key_Escape);
        QVERIFY(j->encerrada());
        QVERIFY(!f.passe->janelaAberta());
    }

    void escapeChegaAntesDaTeclaVoltarDoApp()
    {
        JanelaFixture f;
        int doApp = 0;
        // The app's back key listens first, at its own priority, and takes the key.
        const int id = f.palco.onKey(100, [&](KeyEvent& e) {
            ++doApp;
            e.consume();
        });
        f.abrirTemporada();
        JanelaPasse* j = f.janela();
        f.palco.key(Qt::Key_Escape);
        QVERIFY(j->encerrada());
        QCOMPARE(doApp, 0);
        // With the window closed, the same key goes to the app again, so the window must not keep
        // its own listener.
        f.palco.key(Qt::Key_Escape);
        QCOMPARE(doApp, 1);
        // The lambda holds doApp by reference, and doApp is destroyed before f, so the listener is
        // taken off while both still exist.
        f.palco.removeListener(id);
    }

    // Escape pressed while the player types in another field belongs to that field, so the window
    // must let it pass.
    void escapeComFocoEmOutroCampoNaoEDaJanela()
    {
        JanelaFixture f;
        f.abrirTemporada();
        JanelaPasse* j = f.janela();
        // The scene is marked active by hand, since an item gets the scene's focus only while the
        // scene is active. The check on focusItem() proves that the setup worked; without it the
        // test could pass for the wrong reason.
        QEvent ativar(QEvent::WindowActivate);
        QCoreApplication::sendEvent(f.palco.scene(), &ativar);
        auto* campo = new InputField(f.camada(2));
        campo->setFocus();
        QVERIFY(f.palco.scene()->focusItem());
        // tecla() returns whether the window took the key; 27 is the Escape code. It returns false
        // while the other field has focus, and true once the window has it.
        QVERIFY(!j->tecla(27));
        f.palco.key(Qt::Key_Escape);
        QVERIFY(!j->encerrada());
        j->setFocus();
        QVERIFY(j->tecla(27));
        QVERIFY(j->encerrada());
    }

    // State 0 means that the pass is closed. A window already open must then close by itself and
    // tell its owner through aoFechar.
    void estadoFechadoFechaAJanela()
    {
        JanelaFixture f;
        f.abrirTemporada();
        JanelaPasse* j = f.janela();
        bool avisado = false;
        j->aoFechar = [&] { avisado = true; };
        f.modelo().estado = 0;
        f.modelo().avisar(QString::fromLatin1(ModeloPasse::ESTADO));
        QVERIFY(j->encerrada());
        QVERIFY(avisado);
        j->dispose();  // safe twice
    }

    void botaoFecharDesenhadoSemOBotaoDoJogo()
    {
        JanelaFixture f;
        f.abrirTemporada();
        JanelaPasse* j = f.janela();
        Node* x = j->botaoFechar();
        QVERIFY(x);
        // The box is measured in the parent's coordinates, so its centre can be compared with a
        // fixed point of the window whatever the button's own size is.
        const QRectF caixa = x->boundsInParent();
        QCOMPARE(caixa.center(), QPointF(938, 75));
        f.tocar(x, QPointF(18, 18));
        QVERIFY(j->encerrada());
        // Comparing the whole list also proves that the sound played once and that no other sound
        // was heard.
        QCOMPARE(f.som->tocados, QStringList{QStringLiteral("008")});
    }

    void textoPreco_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<int>("premium");
        QTest::addColumn<QString>("esperado");
        // The holder of the first pass sees the cost of moving up, and a player without a pass
        // sees the lowest price. Once the season has ended, in state 2, no price is offered: only
        // the active pass or the closing text is shown.
        QTest::newRow("heroi") << 1 << 1 << QStringLiteral("Lenda por +2.500 cupons");
        QTest::newRow("nenhum") << 1 << 0 << QStringLiteral("A partir de 1.500 cupons");
        QTest::newRow("lenda") << 1 << 2 << QStringLiteral("Passe Lenda ativo");
        QTest::newRow("fim com heroi") << 2 << 1 << QStringLiteral("Passe Herói ativo");
        QTest::newRow("fim sem passe") << 2 << 0 << QStringLiteral("Temporada encerrada");
    }
    void textoPreco()
    {
        QFETCH(int, estado);
        QFETCH(int, premium);
        QFETCH(QString, esperado);
        JanelaFixture f;
        f.abrirTemporada();
        f.modelo().estado = estado;
        f.modelo().premium = premium;
        QCOMPARE(f.janela()->textoPreco(), esperado);
    }

    // Prizes are added up when id, days and binding all match, and the sums keep the order in
    // which they first appear. The input gives four: item 50 for 7 days, item 60 unbound, item 50
    // for 30 days, and item 60 bound.
    void somaDaTrilha()
    {
        JanelaFixture f;
        ModeloPasse& m = f.modelo();
        m.nivelMax = 3;
        NivelPasse n1, n2, n3, n4;
        n1.nivel = 1;
        n1.premium = {premio(50, 1, 7), premio(60, 1, 0, false)};
        n2.nivel = 2;
        n2.premium = {premio(50, 2, 7, true), premio(50, 1, 30)};
        n3.nivel = 3;
        n3.premium = {premio(50, 5, 7), premio(60, 2, 0, true)};
        n4.nivel = 4;  // past the top level: left out
        n4.premium = {premio(50, 100, 7)};
        m.niveis = {{1, n1}, {2, n2}, {3, n3}, {4, n4}};
        const QList<DialogosPasse::Soma> s = DialogosPasse::somarTrilha(m, true);
        QCOMPARE(s.size(), 4);
        QCOMPARE(s.at(0).id, 50);
        // Levels 1, 2 and 3 give 1 + 2 + 5 = 8. Level 2 says bound and the other two say nothing,
        // so an unstated binding counts as bound. The 100 of level 4 would show here if levels
        // past the top were counted.
        QCOMPARE(s.at(0).qtd, 8);
        QCOMPARE(s.at(1).id, 60);
        QVERIFY(!s.at(1).vinc);
        QCOMPARE(s.at(2).dias, 30);
        QCOMPARE(s.at(3).id, 60);
        QVERIFY(s.at(3).vinc);
        // The flag selects the track. These levels have no free prizes, so the free sum is empty.
        QVERIFY(DialogosPasse::somarTrilha(m, false).isEmpty());
    }

    // Only a free prize is defined, so the VIP heading must be left out instead of standing over
    // an empty list.
    void previaSemPasseTemOBotaoDeAtivar()
    {
        JanelaFixture f;
        f.abrirTemporada();
        NivelPasse n;
        n.nivel = 1;
        n.gratis = {premio(7001, 2, 0)};
        f.modelo().niveis = {{1, n}};
        JanelaPasse* j = f.janela();
        j->abrirPrevia();
        DialogoPasse* d = j->dialogo();
        QVERIFY(d);
        const QStringList t = textos(d);
        QVERIFY(t.contains(QStringLiteral("Trilha grátis · até o nível 30")));
        QVERIFY(!t.join(QLatin1Char('|')).contains(QStringLiteral("Trilha VIP")));
        QCOMPARE(todos<BotaoArte>(d).size(), 1);
        f.tocar(todos<BotaoArte>(d).first(), QPointF(20, 10));
        // The window has room for one dialog, so opening the chooser replaces the preview instead
        // of stacking on it.
        QVERIFY(j->dialogo() && j->dialogo() != d);  // the chooser took its place
        QVERIFY(textos(j->dialogo()).contains(QStringLiteral("PASSE HERÓI")));
    }

    void previaComPasseSemBotao()
    {
        JanelaFixture f;
        f.abrirTemporada();
        f.modelo().premium = 2;
        f.modelo().bonusLenda = 50;
        JanelaPasse* j = f.janela();
        j->abrirPrevia();
        QVERIFY(todos<BotaoArte>(j->dialogo()).isEmpty());
        // The texts are joined first because the phrase may be only a part of a longer label, and
        // contains() on the list would need an exact match.
        QVERIFY(textos(j->dialogo()).join(QLatin1Char(' ')).contains(QStringLiteral("Você tem o Passe Lenda")));
    }

    void escolhaComHeroi()
    {
        JanelaFixture f;
        f.abrirTemporada();
        f.modelo().premium = 1;
        JanelaPasse* j = f.janela();
        j->abrirEscolha();
        const QStringList t = textos(j->dialogo());
        QVERIFY(t.contains(QStringLiteral("Ativo")));
        QVERIFY(t.contains(QStringLiteral("Subir: 2.500 cupons")));
        // The pass already owned shows that it is active and has no button, so the only one left
        // is for moving up.
        QCOMPARE(todos<BotaoArte>(j->dialogo()).size(), 1);
    }

    // The chooser does not open when there is nothing to buy. The player gets exactly one tip that
    // names the reason, either the highest pass or the end of the season.
    void escolhaRecusadaComLendaOuNoFim_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<int>("premium");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("lenda") << 1 << 2 << QStringLiteral("Você já tem o Passe Lenda.");
        QTest::newRow("fim") << 2 << 0 << QStringLiteral("A temporada terminou: agora só dá para pegar os prêmios.");
    }
    void escolhaRecusadaComLendaOuNoFim()
    {
        QFETCH(int, estado);
        QFETCH(int, premium);
        QFETCH(QString, aviso);
        JanelaFixture f;
        f.abrirTemporada();
        f.modelo().estado = estado;
        f.modelo().premium = premium;
        JanelaPasse* j = f.janela();
        j->abrirEscolha();
        QVERIFY(!j->dialogo());
        QCOMPARE(f.dicas->textos, QStringList{aviso});
    }

    void cartaoNaMochila()
    {
        JanelaFixture f;
        f.abrirTemporada();
        f.modelo().cartaoLenda = 7001;
        // The bag is filled before the chooser opens. With the card there, the Lenda offer says
        // the card will be used, while the Herói offer keeps its price in coupons.
        f.jogador->jogador.bolsaProp.itens.insert(7001, 1);
        JanelaPasse* j = f.janela();
        j->abrirEscolha();
        QVERIFY(textos(j->dialogo()).contains(QStringLiteral("Cartão na mochila: será usado")));
        QVERIFY(textos(j->dialogo()).contains(QStringLiteral("1.500 cupons")));
    }

    void maximoDaTroca_data()
    {
        QTest::addColumn<int>("preco");
        QTest::addColumn<int>("limite");
        QTest::addColumn<int>("comprados");
        QTest::addColumn<int>("pontos");
        QTest::addColumn<int>("maximo");
        // The lowest bound wins: 400 / 50 = 8 by points, but 10 - 7 = 3 by the limit, so 3.
        QTest::newRow("limite") << 50 << 10 << 7 << 400 << 3;
        // The same limit with fewer points: 120 / 50 rounds down to 2, which is below the 3 still
        // allowed.
        QTest::newRow("pontos") << 50 << 10 << 7 << 120 << 2;
        // A price of 0 must not be used as a divisor, and a limit of 0 sets no bound, so only the
        // fixed cap of 99 remains.
        QTest::newRow("gratis sem limite") << 0 << 0 << 0 << 0 << 99;
        // 10 / 50 is 0, but the result does not go below 1.
        QTest::newRow("sem pontos") << 50 << 0 << 0 << 10 << 1;
        QTest::newRow("muitos pontos") << 1 << 0 << 0 << 100000 << 99;
    }
    void maximoDaTroca()
    {
        QFETCH(int, preco);
        QFETCH(int, limite);
        QFETCH(int, comprados);
        QFETCH(int, pontos);
        QFETCH(int, maximo);
        JanelaFixture f;
        f.modelo().pontosLoja = pontos;
        ItemLojaPasse it;
        it.preco = preco;
        it.limite = limite;
        it.comprados = comprados;
        QCOMPARE(DialogosPasse::maximoTroca(f.modelo(), it), maximo);
    }

    void trocaCompraAQuantidadeEFecha()
    {
        JanelaFixture f;
        f.abrirTemporada();
        f.modelo().pontosLoja = 400;
        ItemLojaPasse it;
        it.lojaId = 9;
        it.templateId = 7001;
        // The quantity of the item and the number of exchanges are separate. Each exchange gives 2
        // of the item for 50 points, and the counter in the dialog counts exchanges.
        it.qtd = 2;
        it.preco = 50;
        it.limite = 10;
        it.comprados = 7;
        JanelaPasse* j = f.janela();
        j->abrirTroca(it);
        DialogoPasse* d = j->dialogo();
        QVERIFY(textos(d).contains(QStringLiteral("Granada de treino x2")));
        BotaoArte* mais = nomeado<BotaoArte>(d, QStringLiteral("mais"));
        // Five taps from 1 would reach 6, but the counter stops at the 3 left by the limit,
        // although 400 points would pay for 8.
        for (int i = 0; i < 5; ++i)
            f.tocar(mais, QPointF(15, 15));
        auto* campo = nomeado<RotuloPasse>(d, QStringLiteral("quantidade"));
        QCOMPARE(campo->textoVisivel(), QStringLiteral("3"));
        // The cost follows the counter: 3 * 50 = 150. The limit line shows what was left before
        // this exchange.
        QCOMPARE(nomeado<RotuloPasse>(d, QStringLiteral("custo"))->textoVisivel(),
                 QStringLiteral("Pontos consumidos: 150   (você tem 400)\nLimite restante: 3"));
        f.tocar(nomeado<BotaoArte>(d, QStringLiteral("menos")), QPointF(15, 15));
        QCOMPARE(campo->textoVisivel(), QStringLiteral("2"));
        f.tocar(nomeado<BotaoArte>(d, QStringLiteral("trocar")), QPointF(30, 15));
        const Pedido* p = f.ultimoPedido(ProtocoloPasse::COMPRAR_LOJA);
        QVERIFY(p);
        // The request holds the shop id and then the number of exchanges, 9 and 2; the template id
        // and the price are not sent. The dialog closes right after sending, without waiting for a
        // reply.
        QCOMPARE(p->valores, (QList<int>{9, 2}));
        QVERIFY(!j->dialogo());
    }

    void pontoDeFecharDoDialogo()
    {
        JanelaFixture f;
        f.abrirTemporada();
        JanelaPasse* j = f.janela();
        j->abrirEscolha();
        DialogoPasse* d = j->dialogo();
        // The point is given in the frame's own coordinates and converted to the stage, so it
        // stays right if the frame moves. Pressing down is enough to close; no release is sent.
        f.palco.pointer(PointerType::Down, d->moldura()->toStage(QPointF(533, 45)));
        QVERIFY(!j->dialogo());
        QVERIFY(!j->encerrada());
    }

    // A dialog owns what is handed to guardar() and must get rid of it on closing. Closing twice
    // is allowed, but aoFechar runs once.
    void dialogoDescartaOQueGuardou()
    {
        JanelaFixture f;
        ArtePasse& kit = kitDoPasse(*f.passe);
        auto* d = new DialogoPasse(kit, QStringLiteral("TESTE"));
        QCOMPARE(d->moldura()->pos(), QPointF(220, 150));
        int chamado = 0;
        auto* b = d->guardar(BotaoArte::daArte(kit, QStringLiteral("bit24"), [] {}));
        QPointer<BotaoArte> vivo(b);
        d->aoFechar = [&](DialogoPasse* quem) {
            // A failed QCOMPARE returns only from this lambda and not from the test. The counter
            // is then not raised, so the check on chamado fails as well.
            QCOMPARE(quem, d);
            ++chamado;
        };
        d->fechar();
        d->fechar();
        QCOMPARE(chamado, 1);
        // The deletion is deferred, so the pending events are sent by hand before vivo is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!vivo);
    }
};

// Makes a main() for this class too, so the two test files have to be built as separate programs.
QTEST_MAIN(TstJanelaPasse)
#include "tst_janela_passe.moc"
