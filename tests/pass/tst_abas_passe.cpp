// The pass tabs: the rewards track, the missions and the shop.
#include "JanelaFixture.h"
#include "ProtocoloPasse.h"
#include "abas/AbaLoja.h"
#include "abas/AbaMissoes.h"
#include "abas/AbaNiveis.h"
#include "abas/CelulaItem.h"
#include "abas/ColunaNivel.h"
#include "abas/LinhaMissao.h"
#include "kit/ArtePasse.h"
#include "kit/BotaoArte.h"
#include "kit/ListaRolagem.h"
#include "kit/RotuloPasse.h"
#include "runtime/Picture.h"
#include <QtTest>

namespace {
// Points follow from the id, so mission 3 is worth 30 and rows can be told apart.
MissaoPasse missao(int id, int semana, int alvo = 1, const QString& texto = QStringLiteral("Jogue"))
{
    MissaoPasse m;
    m.id = id;
    m.semana = semana;
    m.alvo = alvo;
    m.pontos = 10 * id;
    m.texto = texto;
    return m;
}

// The count and the done flag are set separately, so a test can have a count that meets the target
// without the mission being marked done.
ProgressoMissao progresso(int p, bool concluida, bool resgatada = false)
{
    ProgressoMissao r;
    r.progresso = p;
    r.concluida = concluida;
    r.resgatada = resgatada;
    return r;
}

// One free prize and one or two VIP prizes. With vip2 at 0 the premium list has a single entry,
// which leaves the column's third slot empty.
NivelPasse nivelCom(int n, int gratis, int vip1, int vip2 = 0)
{
    NivelPasse l;
    l.nivel = n;
    PremioPasse p;
    p.qtd = 1;
    p.id = gratis;
    // The list takes a copy of p, so changing p.id below does not alter prizes already stored; the
    // quantity of 1 carries over.
    l.gratis = {p};
    p.id = vip1;
    l.premium = {p};
    if (vip2) {
        p.id = vip2;
        l.premium.append(p);
    }
    return l;
}

}  // namespace

// The tests fill the model by hand and build a fresh fixture for each case, so nothing carries
// over. Writing a model field announces nothing: after a change the test calls avisar or atualizar
// before looking at the tab again.
class TstAbasPasse : public QObject {
    Q_OBJECT
private slots:
    void paginaDosNiveis_data()
    {
        QTest::addColumn<int>("nivelMax");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<int>("gratis");
        QTest::addColumn<int>("premium");
        QTest::addColumn<int>("vip");
        QTest::addColumn<int>("primeiro");
        QTest::addColumn<int>("colunas");
        QTest::addColumn<bool>("voltar");
        QTest::addColumn<bool>("avancar");
        // Pages are blocks of five starting at 1, 6, 11. With free prizes claimed up to 6 the next
        // is 7, which lies in the block that starts at 6.
        QTest::newRow("primeiro gratis por pegar") << 30 << 12 << 6 << 0 << 0 << 6 << 5 << true << true;
        QTest::newRow("primeiro por pegar abre bloco") << 30 << 12 << 5 << 0 << 0 << 6 << 5 << true << true;
        // Nothing is left to collect, so the page follows the level itself: 12 lies in 11 to 15.
        QTest::newRow("tudo pego") << 30 << 12 << 12 << 0 << 0 << 11 << 5 << true << true;
        QTest::newRow("vip por pegar no bloco seguinte") << 30 << 12 << 12 << 1 << 10 << 11 << 5 << true << true;
        // The earliest unclaimed prize decides between the tracks: VIP claimed up to 2 leaves 3,
        // in the first block, although the free track is fully collected.
        QTest::newRow("vip mais antigo") << 30 << 12 << 12 << 1 << 2 << 1 << 5 << false << true;
        QTest::newRow("tres niveis") << 3 << 1 << 0 << 0 << 0 << 1 << 3 << false << false;
        // Level 32 would open the block at 31, but the page is pulled back to 32 - 4 = 28 so that
        // five columns remain, and there is no way forward.
        QTest::newRow("fim com 32") << 32 << 32 << 32 << 0 << 0 << 28 << 5 << true << false;
        QTest::newRow("nivel zero") << 30 << 0 << 0 << 0 << 0 << 1 << 5 << false << true;
    }
    void paginaDosNiveis()
    {
        QFETCH(int, nivelMax);
        QFETCH(int, nivel);
        QFETCH(int, gratis);
        QFETCH(int, premium);
        QFETCH(int, vip);
        QFETCH(int, primeiro);
        QFETCH(int, colunas);
        QFETCH(bool, voltar);
        QFETCH(bool, avancar);
        JanelaFixture f;
        // The model is filled before the window is created, because the checks below look at the
        // page without any refresh in between.
        f.abrirTemporada(nivel, nivelMax);
        f.modelo().resgatadoGratis = gratis;
        f.modelo().premium = premium;
        f.modelo().resgatadoPremium = vip;
        auto* aba = qobject_cast<AbaNiveis*>(f.janela()->conteudo());
        QVERIFY(aba);
        QCOMPARE(aba->primeiroNivel(), primeiro);
        QCOMPARE(aba->colunas().size(), colunas);
        QCOMPARE(aba->colunas().first()->nivel(), primeiro);
        QCOMPARE(aba->botaoVoltar()->isVisible(), voltar);
        QCOMPARE(aba->botaoVoltar()->habilitado(), voltar);
        QCOMPARE(aba->botaoAvancar()->isVisible(), avancar);
        // The modulo keeps the index valid if there were a single column: 1 % 1 is 0, and the
        // distance from the first column to itself is 0.
        QCOMPARE(aba->colunas().at(1 % colunas)->x() - aba->colunas().first()->x(), colunas > 1 ? 82.0 : 0.0);
    }

    void avancarParaNaUltimaPagina()
    {
        JanelaFixture f;
        f.abrirTemporada(26, 32);
        f.modelo().resgatadoGratis = 26;
        auto* aba = qobject_cast<AbaNiveis*>(f.janela()->conteudo());
        QCOMPARE(aba->primeiroNivel(), 26);
        // The point is in the button's own coordinates. tocar maps it to the stage and sends a
        // real press and release, so the button must be visible and hit there.
        f.tocar(aba->botaoAvancar(), QPointF(10, 30));
        // A full step from 26 would reach 31, past the last start of 28. Going back then subtracts
        // five from 28, giving 23 and not the block start 21.
        QCOMPARE(aba->primeiroNivel(), 28);
        QCOMPARE(aba->colunas().last()->nivel(), 32);
        QVERIFY(!aba->botaoAvancar()->isVisible());
        f.tocar(aba->botaoVoltar(), QPointF(20, 30));
        QCOMPARE(aba->primeiroNivel(), 23);
        // A refresh keeps the page.
        f.modelo().avisar(QString::fromLatin1(ModeloPasse::ESTADO));
        QCOMPARE(aba->primeiroNivel(), 23);
    }

    void casasDaColuna()
    {
        JanelaFixture f;
        f.abrirTemporada(3);
        ModeloPasse& m = f.modelo();
        // Level 2 gets no second VIP prize, so its slot 2 is the empty case. Slot 0 is the free
        // prize, slots 1 and 2 the VIP ones.
        for (int n = 1; n <= 5; ++n)
            m.niveis.insert(n, nivelCom(n, 7001, 7001, n == 2 ? 0 : 7001));
        m.resgatadoGratis = 1;
        ArtePasse& kit = kitDoPasse(*f.passe);
        // No paid pass: the VIP slots stay grey; free ones glow once reached.
        {
            // At level 3 with free prizes claimed up to 1, these columns cover the three outcomes:
            // 1 is claimed, 3 is reached and open, 4 is still ahead.
            ColunaNivel claimed(m, 1, kit, &f.espaco), reached(m, 3, kit, &f.espaco), later(m, 4, kit, &f.espaco);
            QCOMPARE(claimed.estadoCasa(0), ColunaNivel::Pega);
            QCOMPARE(reached.estadoCasa(0), ColunaNivel::Brilho);
            QCOMPARE(later.estadoCasa(0), ColunaNivel::Cinza);
            QCOMPARE(reached.estadoCasa(1), ColunaNivel::Cinza);
            // The first matrix entry tells which dimming was applied: about 0.262 here, against
            // 0.293 for the VIP label and 0.278 for a locked mission row.
            QCOMPARE(later.casa(0)->filters().first().matrix[0], float(0.3086 * 0.85));
            QCOMPARE(reached.casa(0)->childNodes().first()->filters().size(), 2);
            QVERIFY(reached.atual());
            QVERIFY(!later.atual());
            ColunaNivel dois(m, 2, kit, &f.espaco);
            QCOMPARE(dois.estadoCasa(2), ColunaNivel::Vazia);
            QCOMPARE(dois.casa(2)->childNodes().first()->alpha(), 0.45);
        }
        // A pass bought late: every VIP slot up to the level glows.
        m.premium = 1;
        // Nothing has been claimed on the VIP track yet, so levels 1 to 3 are open at once. The
        // empty slot of level 2 stays empty whatever the pass.
        for (int n = 1; n <= 3; ++n) {
            ColunaNivel c(m, n, kit, &f.espaco);
            QCOMPARE(c.estadoCasa(1), ColunaNivel::Brilho);
            QCOMPARE(c.estadoCasa(2), n == 2 ? ColunaNivel::Vazia : ColunaNivel::Brilho);
        }
        // The claimed mark covers levels up to and including this number, so level 2 itself now
        // counts as collected.
        m.resgatadoPremium = 2;
        ColunaNivel pego(m, 2, kit, &f.espaco);
        QCOMPARE(pego.estadoCasa(1), ColunaNivel::Pega);
    }

    void nivelZero()
    {
        JanelaFixture f;
        f.abrirTemporada(0);
        // Prizes are needed in every slot here, otherwise the slots would report Vazia and the
        // check for grey would say nothing about the level.
        for (int n = 1; n <= 5; ++n)
            f.modelo().niveis.insert(n, nivelCom(n, 7001, 7001, 7001));
        auto* aba = qobject_cast<AbaNiveis*>(f.janela()->conteudo());
        // No column has number 0, so the first one stands as the current level even though its
        // prizes are not reached.
        QVERIFY(aba->colunas().first()->atual());
        for (ColunaNivel* c : aba->colunas())
            for (int i = 0; i < 3; ++i)
                QCOMPARE(c->estadoCasa(i), ColunaNivel::Cinza);
        QVERIFY(!aba->botaoPegar()->habilitado());
    }

    void rodapeDosNiveis()
    {
        JanelaFixture f;
        f.abrirTemporada(12);
        ModeloPasse& m = f.modelo();
        m.pontosNoNivel = 30;
        m.compraNivelLigada = true;
        // Levels 9 to 12 remain open on the free track, which is what keeps the collect button
        // usable for the tap below.
        m.resgatadoGratis = 8;
        auto* aba = qobject_cast<AbaNiveis*>(f.janela()->conteudo());
        QVERIFY(textos(aba).contains(QStringLiteral("Faltam 70 pontos para o nível 13")));
        QVERIFY(textos(aba).contains(QStringLiteral("30/100")));
        QVERIFY(aba->botaoComprarNivel()->isVisible());
        QVERIFY(aba->cadeadoVip()->isVisible());
        QCOMPARE(aba->rotuloVip()->filters().first().matrix[0], float(0.3086 * 0.95));
        // The fill is measured by its mask, the part of the picture left showing, not by the size
        // of the picture.
        auto* cheio = nomeado<Picture>(aba, QStringLiteral("preenchimento"));
        QCOMPARE(cheio->mask().boundingRect().width(), 99.0);  // round(331 * 0.3)

        // Collect claims the free track without a paid pass.
        f.tocar(aba->botaoPegar(), QPointF(30, 15));
        QCOMPARE(f.ultimoPedido(ProtocoloPasse::PEGAR_NIVEIS)->valores, QList<int>{1});

        // At the top level: full bar, no level to buy.
        m.nivel = 30;
        // The 30 points stay in the model on purpose: at the top level the bar must read 100/100
        // regardless of them. Pass 2 is the highest tried here, and the activate button is then
        // disabled.
        m.premium = 2;
        aba->atualizar();
        QVERIFY(textos(aba).contains(QStringLiteral("Nível máximo! Os pontos a mais viram Pontos do Passe (LOJA)")));
        QVERIFY(textos(aba).contains(QStringLiteral("100/100")));
        QVERIFY(!aba->botaoComprarNivel()->isVisible());
        QVERIFY(!aba->cadeadoVip()->isVisible());
        QVERIFY(!aba->botaoAtivar()->habilitado());
        // Looked up again instead of reusing cheio, so the check does not depend on the refresh
        // keeping the same node.
        QCOMPARE(nomeado<Picture>(aba, QStringLiteral("preenchimento"))->mask().boundingRect().width(), 331.0);
        QCOMPARE(nomeado<RotuloPasse>(aba, QStringLiteral("linhaPasse"))->cor(), QColor(0xFFD24A));
    }

    void semanas_data()
    {
        QTest::addColumn<bool>("diarias");
        QTest::addColumn<int>("semanas");
        QTest::addColumn<int>("abas");
        QTest::addColumn<double>("passo");
        QTest::addColumn<double>("largura");
        // The daily tab comes on top of the seven weeks, which makes eight. Tabs are one unit
        // wider than their step, 69 against 68, so neighbours overlap by one.
        QTest::newRow("diarias e 7") << true << 7 << 8 << 68.0 << 69.0;
        QTest::newRow("4 semanas") << false << 4 << 4 << 78.0 << 79.0;
    }
    void semanas()
    {
        QFETCH(bool, diarias);
        QFETCH(int, semanas);
        QFETCH(int, abas);
        QFETCH(double, passo);
        QFETCH(double, largura);
        JanelaFixture f;
        f.abrirTemporada();
        f.modelo().semanas = semanas;
        // A mission of week 0 is what brings the daily tab; without one the tabs are just the
        // weeks.
        if (diarias)
            f.modelo().missoes = {missao(1, 0)};
        auto* aba = qobject_cast<AbaMissoes*>(f.janela(1)->conteudo());
        const QList<Node*> l = aba->abasSemana();
        QCOMPARE(l.size(), abas);
        QCOMPARE(l.at(1)->x(), passo);
        QCOMPARE(l.at(0)->childNodes().first()->boundingRect().width(), largura);
    }

    void escolhaDaSemana()
    {
        JanelaFixture f;
        f.abrirTemporada();
        ModeloPasse& m = f.modelo();
        m.semanas = 4;
        m.semanaAtual = 3;
        // Week 0 adds the daily tab at index 0, so from here on a tab's index equals its week
        // number.
        m.missoes = {missao(1, 0), missao(2, 1), missao(3, 3), missao(4, 4)};
        // Week 1 has one ready: it is chosen before the current week.
        m.progresso = {{2, progresso(1, true)}, {4, progresso(1, true)}};
        auto* aba = qobject_cast<AbaMissoes*>(f.janela(1)->conteudo());
        QCOMPARE(aba->semana(), 1);
        QVERIFY(nomeado<Shape>(aba->abasSemana().at(1), QStringLiteral("pontoVermelho")));
        // Locked week 4 with a ready mission: no dot.
        QVERIFY(!nomeado<Shape>(aba->abasSemana().at(4), QStringLiteral("pontoVermelho")));
        // The player's choice stays across refreshes.
        f.tocar(aba->abasSemana().at(3), QPointF(20, 10));
        QCOMPARE(aba->semana(), 3);
        m.avisar(QString::fromLatin1(ModeloPasse::MISSOES));
        // Week 1 still has a mission ready, so choosing afresh would jump back to it; staying on 3
        // shows that the player's choice was kept.
        QCOMPARE(aba->semana(), 3);
        m.progresso.clear();
        m.semanas = 2;  // week 3 left the list
        aba->atualizar();
        // With progress cleared nothing is ready, and both the chosen and the current week, 3, lie
        // beyond the end. The choice falls back to the last week, 2.
        QCOMPARE(aba->semana(), 2);
    }

    void semanaTrancada()
    {
        JanelaFixture f;
        f.abrirTemporada();
        ModeloPasse& m = f.modelo();
        m.semanaAtual = 2;
        // Week 4 opens three weeks after the start: 25 January plus 21 days is 15 February, the
        // date expected in the notice.
        m.inicio = QDateTime(QDate(2026, 1, 25), QTime(15, 0));
        m.missoes = {missao(1, 4), missao(2, 4)};
        // Mission 1 is done on purpose: the lock must win over that, leaving no receive button on
        // its row and the receive-all button disabled.
        m.progresso = {{1, progresso(1, true)}};
        auto* aba = qobject_cast<AbaMissoes*>(f.janela(1)->conteudo());
        aba->escolherSemana(4);
        QCOMPARE(aba->aviso()->textoVisivel(), QStringLiteral("Esta semana abre em 15/02/2026. Veja as missões que vêm aí:"));
        QCOMPARE(aba->linhas().size(), 2);
        for (LinhaMissao* l : aba->linhas()) {
            QVERIFY(l->trancada());
            QVERIFY(l->cadeado());
            QVERIFY(!l->botaoReceber());
            QVERIFY(!l->visto());
            QCOMPARE(l->filters().first().matrix[0], float(0.3086 * 0.9));
            // The first row starts at 24 and the next at 24 + 55 = 79.
            QCOMPARE(l->y(), 24.0 + (l == aba->linhas().first() ? 0 : 55));
        }
        QVERIFY(!aba->botaoReceberTudo()->habilitado());
    }

    void listaVazia_data()
    {
        QTest::addColumn<bool>("config");
        QTest::addColumn<QString>("texto");
        QTest::newRow("com configuracao") << true << QStringLiteral("Nenhuma missão nesta semana.");
        QTest::newRow("sem configuracao") << false << QStringLiteral("Carregando as missões...");
    }
    void listaVazia()
    {
        QFETCH(bool, config);
        QFETCH(QString, texto);
        JanelaFixture f;
        f.abrirTemporada();
        JanelaPasse* j = f.janela(1);
        // Changed once the window exists. A separate tab is then built on the stack, so its
        // construction sees the new value; it is disposed of by hand because the window does not
        // hold it.
        f.modelo().temConfig = config;
        AbaMissoes aba(f.modelo(), *j);
        QCOMPARE(aba.aviso()->textoVisivel(), texto);
        aba.dispose();
    }

    void linhaDaMissao()
    {
        JanelaFixture f;
        f.abrirTemporada();
        ModeloPasse& m = f.modelo();
        // Three cases in one list: target 0 with progress 3, target 5 with progress 2, and target
        // 2 already collected.
        m.missoes = {missao(1, 1, 0, QStringLiteral("Use <b>granadas</b> & vença")), missao(2, 1, 5), missao(3, 1, 2)};
        m.progresso = {{1, progresso(3, false)}, {2, progresso(2, false)}, {3, progresso(2, true, true)}};
        auto* aba = qobject_cast<AbaMissoes*>(f.janela(1)->conteudo());
        const QList<LinhaMissao*> l = aba->linhas();
        QCOMPARE(l.size(), 3);
        // Target 0 counts as 1; markup in the text is shown as typed.
        QCOMPARE(l.at(0)->descricao()->textoVisivel(), QStringLiteral("Use <b>granadas</b> & vença (1/1)"));
        QVERIFY(l.at(0)->descricao()->texto().contains(QStringLiteral("#2E7D00")));
        // The two colours tell a target that is met from one that is not. The first row gets the
        // met colour by its count alone, though its button stays disabled.
        QVERIFY(l.at(1)->descricao()->texto().contains(QStringLiteral("#A02000")));
        QCOMPARE(l.at(1)->descricao()->textoVisivel(), QStringLiteral("Jogue (2/5)"));
        QVERIFY(!l.at(0)->botaoReceber()->habilitado());  // the server has not marked it done
        QVERIFY(l.at(2)->visto());
        QVERIFY(!l.at(2)->botaoReceber());
        QCOMPARE(l.at(1)->y() - l.at(0)->y(), 55.0);

        // Replaces the earlier progress of mission 2, now 5 of 5 and marked done.
        m.progresso.insert(2, progresso(5, true));
        aba->atualizar();
        // Fetched anew after the refresh, since l still holds the rows from before it.
        LinhaMissao* pronta = aba->linhas().at(1);
        QVERIFY(pronta->botaoReceber()->habilitado());
        QVERIFY(aba->botaoReceberTudo()->habilitado());
        f.tocar(pronta->botaoReceber(), QPointF(30, 15));
        // The first int says what is claimed: 1 for a single mission, followed by its id, and 0
        // alone for all of them. The parentheses keep the macro from splitting the list at its
        // comma.
        QCOMPARE(f.ultimoPedido(ProtocoloPasse::PEGAR_MISSOES)->valores, (QList<int>{1, 2}));
        // The manual clock stands still unless advanced, so without this both claims would carry
        // the same instant.
        f.relogio.advance(1000);
        f.tocar(aba->botaoReceberTudo(), QPointF(30, 15));
        QCOMPARE(f.ultimoPedido(ProtocoloPasse::PEGAR_MISSOES)->valores, QList<int>{0});
    }

    void seloDoBonus_data()
    {
        QTest::addColumn<int>("premium");
        QTest::addColumn<int>("bonus");
        QTest::addColumn<QString>("selo");
        // A bonus of 20 has ready-made art, while 15 is drawn with its number. Without a paid pass
        // there is no seal, even though a bonus is configured.
        QTest::newRow("20 usa a arte") << 1 << 20 << QStringLiteral("seloArte");
        QTest::newRow("15 desenha") << 2 << 15 << QStringLiteral("seloDesenhado");
        QTest::newRow("sem passe") << 0 << 20 << QString();
    }
    void seloDoBonus()
    {
        QFETCH(int, premium);
        QFETCH(int, bonus);
        QFETCH(QString, selo);
        JanelaFixture f;
        f.abrirTemporada();
        ModeloPasse& m = f.modelo();
        m.premium = premium;
        // Both passes get the same bonus, so a row works for either one and the label alone shows
        // which pass was read.
        m.bonusHeroi = m.bonusLenda = bonus;
        m.missoes = {missao(1, 1)};
        auto* aba = qobject_cast<AbaMissoes*>(f.janela(1)->conteudo());
        Node* s = aba->linhas().first()->selo();
        QCOMPARE(s ? s->objectName() : QString(), selo);
        // The text is fixed to 15%, so another drawn row with a different bonus would need this
        // check changed.
        if (selo == QLatin1String("seloDesenhado"))
            QVERIFY(textos(s).contains(QStringLiteral("15%")));
        if (s) {
            QCOMPARE(s->rotation(), 40.0);
            QCOMPARE(s->scaleX(), 0.86);
            QVERIFY(textos(aba).contains((premium == 2 ? QStringLiteral("Lenda") : QStringLiteral("Herói")) +
                                         QStringLiteral(": +") + QString::number(bonus) + QStringLiteral("% nas missões")));
        }
    }

    void nomeDoItem_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("qtd");
        QTest::addColumn<int>("dias");
        QTest::addColumn<QString>("nome");
        // Days show in the singular for 1 and the plural for 7, and are left out at 0 or below. A
        // quantity of 1 adds no "x1", and an id the game does not know falls back to "Item" and
        // its number.
        QTest::newRow("desconhecido 1 dia") << 1234 << 2 << 1 << QStringLiteral("Item 1234 x2 (1 dia)");
        QTest::newRow("desconhecido permanente") << 1234 << 2 << 0 << QStringLiteral("Item 1234 x2");
        QTest::newRow("conhecido dias") << 7001 << 1 << 7 << QStringLiteral("Granada de treino (7 dias)");
        QTest::newRow("dias negativos") << 7001 << 1 << -3 << QStringLiteral("Granada de treino");
    }
    void nomeDoItem()
    {
        QFETCH(int, id);
        QFETCH(int, qtd);
        QFETCH(int, dias);
        QFETCH(QString, nome);
        JanelaFixture f;
        QCOMPARE(AbaLoja::nomeItem(&f.espaco, &kitDoPasse(*f.passe), id, qtd, dias), nome);
    }

    void celulaDoItem()
    {
        JanelaFixture f;
        ArtePasse& kit = kitDoPasse(*f.passe);
        // The id is one the fixture registered, so the cell comes from the game's own class and
        // not from the reserve drawing.
        CelulaItem conhecida(&f.espaco, kit, 7001, 3, 7, 68, false);
        QVERIFY(!conhecida.reserva());
        auto* cel = qobject_cast<CelulaFalsa*>(conhecida.celula());
        QVERIFY(cel);
        // The fake cell starts with dragging on, so false proves that the item cell switched it
        // off.
        QVERIFY(!cel->arrastar);
        QCOMPARE(cel->contagem, 3);
        QCOMPARE(cel->registro->property("TemplateID").toInt(), 7001);
        // The name is not passed in: it is copied from the template by ItensFalsos::fill, which
        // shows that the record went through it.
        QCOMPARE(cel->registro->property("Name").toString(), QStringLiteral("Granada de treino"));
        QCOMPARE(cel->registro->property("IsBinds").toBool(), false);
        QCOMPARE(cel->registro->property("ValidDate").toInt(), 7);
        QCOMPARE(cel->registro->property("Count").toInt(), 3);
        conhecida.dispose();
        // The game's cell is read after dispose, so it has to be still alive here; its flag shows
        // that the call was passed on.
        QVERIFY(cel->descartada);

        CelulaItem uma(&f.espaco, kit, 7001, 1, -2);
        // The fake uses -1 for a hidden count, so a single item shows no number. The negative
        // duration is stored as 0.
        QCOMPARE(qobject_cast<CelulaFalsa*>(uma.celula())->contagem, -1);
        QCOMPARE(qobject_cast<CelulaFalsa*>(uma.celula())->registro->property("ValidDate").toInt(), 0);

        CelulaItem desconhecida(&f.espaco, kit, 1234, 2, 0);
        QVERIFY(desconhecida.reserva());
        QVERIFY(!desconhecida.celula());
        QVERIFY(textos(&desconhecida).contains(QStringLiteral("1234 x2")));
        QVERIFY(textos(&desconhecida).contains(QStringLiteral("?")));
    }

    void jogoQueFalhaNaCelulaFicaNoLog()
    {
        JanelaFixture f;
        ArtePasse& kit = kitDoPasse(*f.passe);
        CelulaItem boa(&f.espaco, kit, 7001, 1, 0);
        // Set after the cell was built, so the exception comes from the disposal alone. It must
        // end as one log line and not escape dispose.
        qobject_cast<CelulaFalsa*>(boa.celula())->quebra = true;
        boa.dispose();
        QCOMPARE(f.linhas(QStringLiteral("passe: descarte da celula do item 7001: quebrou")).size(), 1);

        // From here on the look-up of this id throws, and fill with it, as it uses the same
        // look-up. The three calls below must survive that: not found, empty name, reserve cell.
        f.itens->quebra = 7001;
        QVERIFY(!CelulaItem::existe(&f.espaco, &kit, 7001));
        // The search is by part of a line. The leading "passe: " keeps this one from matching the
        // similar line about the item's name.
        QCOMPARE(f.linhas(QStringLiteral("passe: item 7001: quebrou")).size(), 1);
        QCOMPARE(CelulaItem::nomeDoJogo(&f.espaco, &kit, 7001), QString());
        QCOMPARE(f.linhas(QStringLiteral("passe: nome do item 7001: quebrou")).size(), 1);
        CelulaItem reserva(&f.espaco, kit, 7001, 1, 0);
        QVERIFY(reserva.reserva());
    }

    void lojaEmPaginas()
    {
        JanelaFixture f;
        f.abrirTemporada();
        ModeloPasse& m = f.modelo();
        m.temLoja = true;
        m.pontosLoja = 1500;
        // Ten items are one more than a page of nine holds, which forces a second page with a
        // single card.
        for (int i = 0; i < 10; ++i) {
            ItemLojaPasse it;
            it.lojaId = i + 1;
            it.templateId = 7001;
            it.preco = 100;
            m.loja.append(it);
        }
        auto* aba = qobject_cast<AbaLoja*>(f.janela(2)->conteudo());
        QVERIFY(aba);
        QCOMPARE(aba->paginas(), 2);
        QCOMPARE(aba->cartoes().size(), 9);
        QVERIFY(!nomeado<BotaoArte>(aba, QStringLiteral("primeira"))->habilitado());
        QVERIFY(nomeado<BotaoArte>(aba, QStringLiteral("ultima"))->habilitado());
        // Cards fill rows of three: index 4 is the second column of the second row, one step of
        // 268 across and one of 110 down from (16, 12).
        QCOMPARE(aba->cartoes().at(4)->pos(), QPointF(16 + 268, 12 + 110));
        f.tocar(nomeado<BotaoArte>(aba, QStringLiteral("proxima")), QPointF(15, 15));
        QCOMPARE(aba->pagina(), 1);
        QCOMPARE(aba->cartoes().size(), 1);
        QVERIFY(nomeado<BotaoArte>(aba, QStringLiteral("primeira"))->habilitado());
        QVERIFY(nomeado<BotaoArte>(aba, QStringLiteral("anterior"))->habilitado());
        QVERIFY(!nomeado<BotaoArte>(aba, QStringLiteral("proxima"))->habilitado());
        // Pages count from 0 inside and from 1 on the label, so page 1 reads 2/2.
        QCOMPARE(nomeado<RotuloPasse>(aba, QStringLiteral("pagina"))->textoVisivel(), QStringLiteral("2/2"));
        QCOMPARE(nomeado<RotuloPasse>(aba, QStringLiteral("pontosLoja"))->textoVisivel(), QStringLiteral("1.500"));
        // The page survives a refresh; a shorter shop clamps it.
        m.avisar(QString::fromLatin1(ModeloPasse::LOJA));
        QCOMPARE(aba->pagina(), 1);
        // Nine items fit on one page, so page 1 no longer exists and the view drops to 0. With a
        // single page the paging buttons are not created at all.
        m.loja.removeLast();
        aba->atualizar();
        QCOMPARE(aba->pagina(), 0);
        QVERIFY(!nomeado<BotaoArte>(aba, QStringLiteral("primeira")));
    }

    void cartaoDaLoja_data()
    {
        QTest::addColumn<int>("limite");
        QTest::addColumn<int>("comprados");
        QTest::addColumn<int>("preco");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("linhaLimite");
        QTest::addColumn<bool>("troca");
        QTest::newRow("esgotado") << 3 << 3 << 10 << 1 << QStringLiteral("Esgotado") << false;
        // The label counts what is left, not what was bought: 3 - 1 gives 2/3.
        QTest::newRow("com limite") << 3 << 1 << 10 << 1 << QStringLiteral("Limite: 2/3") << true;
        // A limit of 0 means none, so five purchases neither block the exchange nor produce a
        // label.
        QTest::newRow("sem limite") << 0 << 5 << 10 << 1 << QString() << true;
        // The price of 600 is above the 500 shop points set below; the limit plays no part in this
        // row.
        QTest::newRow("caro") << 0 << 0 << 600 << 1 << QString() << false;
        QTest::newRow("temporada no fim") << 0 << 0 << 10 << 2 << QString() << false;
    }
    void cartaoDaLoja()
    {
        QFETCH(int, limite);
        QFETCH(int, comprados);
        QFETCH(int, preco);
        QFETCH(int, estado);
        QFETCH(QString, linhaLimite);
        QFETCH(bool, troca);
        JanelaFixture f;
        f.abrirTemporada();
        ModeloPasse& m = f.modelo();
        m.estado = estado;
        m.temLoja = true;
        m.pontosLoja = 500;
        ItemLojaPasse it;
        it.lojaId = 4;
        it.templateId = 7001;
        it.preco = preco;
        it.limite = limite;
        it.comprados = comprados;
        m.loja = {it};
        JanelaPasse* j = f.janela(2);
        auto* aba = qobject_cast<AbaLoja*>(j->conteudo());
        Node* cartao = aba->cartoes().first();
        auto* limiteRotulo = nomeado<RotuloPasse>(cartao, QStringLiteral("limite"));
        // A card without a limit has no such label, and the missing node is compared as an empty
        // text.
        QCOMPARE(limiteRotulo ? limiteRotulo->textoVisivel() : QString(), linhaLimite);
        QCOMPARE(nomeado<RotuloPasse>(cartao, QStringLiteral("preco"))->textoVisivel(),
                 QStringLiteral("Pontos: ") + QString::number(preco));
        BotaoArte* b = nomeado<BotaoArte>(cartao, QStringLiteral("trocar"));
        QCOMPARE(b->habilitado(), troca);
        // Tapped even when disabled: the dialog must open exactly in the rows that allow the
        // exchange, so this checks the behaviour as well as the look.
        f.tocar(b, QPointF(30, 12));
        QCOMPARE(j->dialogo() != nullptr, troca);
    }

    void nomeLongoCortadoEmDuasLinhas()
    {
        JanelaFixture f;
        f.abrirTemporada();
        // Registered with the game's items first; an unknown id would show the short fallback name
        // and not need cutting.
        f.itens->conhecer(8001, QStringLiteral("Um item de nome muito comprido que não cabe em duas linhas do cartão da loja"));
        f.modelo().temLoja = true;
        ItemLojaPasse it;
        it.templateId = 8001;
        f.modelo().loja = {it};
        auto* aba = qobject_cast<AbaLoja*>(f.janela(2)->conteudo());
        auto* nome = nomeado<RotuloPasse>(aba->cartoes().first(), QStringLiteral("nome"));
        QCOMPARE(nome->linhas(), 2);
        QVERIFY(nome->textoVisivel().endsWith(QStringLiteral("…")));
    }

    void trocarDeAbaDescartaAAnterior()
    {
        JanelaFixture f;
        f.abrirTemporada();
        JanelaPasse* j = f.janela(0);
        // The guarded pointer turns null once the old tab is destroyed, which is how the test sees
        // it go.
        QPointer<Node> antes = j->conteudo();
        j->mostrarAba(1);
        QVERIFY(qobject_cast<AbaMissoes*>(j->conteudo()));
        // Deferred deletions wait for the event loop, which does not run inside this test, so they
        // are delivered by hand. Without this call the old tab would still exist at the next
        // check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!antes);
        j->dispose();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Disposing of the window must also take it off the layer that janela placed it on,
        // leaving no child behind.
        QCOMPARE(f.camada(3)->childCount(), 0);
    }
};

// The test class is declared in this .cpp, so its moc file has to be included below; without it
// the class would have no meta-object to link against.
QTEST_MAIN(TstAbasPasse)
#include "tst_abas_passe.moc"
