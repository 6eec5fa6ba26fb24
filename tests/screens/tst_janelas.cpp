/*
 * Opens alerts and the account menu on a simulated stage, works them with keys, taps and clock
 * steps, and checks what closes, what acts and where things lie. A fresh scene is made for each
 * test. A window is usually handed to the controller, given 400 on the clock to finish opening,
 * and then touched. Closing has two stages: fechando() turns true at once, and the object is
 * deleted after the fade, which is why several tests hold a QPointer. Button and menu actions are
 * expected to run once, after closing has begun.
 */
#include "Cena.h"
#include "app/screens/JanelaAviso.h"
#include "app/screens/MenuConta.h"
#include "ui/Botao.h"
#include "ui/Rotulo.h"
#include <QtTest>

namespace {
using M = Medidas;

// Builds an alert with one button per label, where "OK" gets the Ouro type and the rest Normal.
// All buttons add to the same counter, which may be null. The lambdas keep its address, so the int
// must outlive the window.
JanelaAviso* alerta(int* contador = nullptr, bool fechavel = true, const QStringList& rotulos = {"OK"})
{
    QList<ModeloBotao> bs;
    for (const QString& r : rotulos)
        bs.append({r, r == "OK" ? Botao::Tipo::Ouro : Botao::Tipo::Normal, [contador] {
                       if (contador)
                           ++*contador;
                   }});
    return static_cast<JanelaAviso*>(Janela::aviso(QStringLiteral("Título"), QStringLiteral("Um texto curto."), bs,
                                                   QStringLiteral("alerta"), fechavel));
}

// Maps a node into the card's coordinates, where the card runs from 0 to larguraPx and alturaPx,
// so positions compare directly with its size.
QRectF noCartao(const Node* n, const Janela* j) { return j->cartao()->mapRectFromItem(n, n->boundingRect()); }
}  // namespace

class TstJanelas : public QObject {
    Q_OBJECT
private slots:
    void init() { cena = std::make_unique<Cena>(); }
    void cleanup() { cena.reset(); }

    void twoWindowsStackAndBackClosesOnlyTheTop()
    {
        // QPointer turns null when the window is deleted, so the later checks can tell removed
        // from merely closing.
        QPointer<JanelaAviso> baixo = alerta(), cima = alerta();
        cena->app->abrirJanela(baixo);
        cena->app->abrirJanela(cima);
        QCOMPARE(cena->app->janelas(), (QList<Janela*>{baixo, cima}));
        // key() returns true when the press was handled. The list runs from bottom to top, and
        // only its last window may react.
        QVERIFY(cena->stage->key(Qt::Key_Escape));
        QVERIFY(cima->fechando());
        QVERIFY(baixo->aberta());
        cena->esperar();
        QVERIFY(!cima);
        QCOMPARE(cena->app->janelas(), (QList<Janela*>{baixo}));
        // The upper window is gone by now, so the same key reaches the one beneath.
        QVERIFY(cena->stage->key(Qt::Key_Escape));
        cena->esperar();
        QVERIFY(!baixo);
    }

    void closableDecidesBackdropAndBack_data()
    {
        QTest::addColumn<bool>("fechavel");
        QTest::newRow("closable") << true;
        QTest::newRow("update alert") << false;
    }
    void closableDecidesBackdropAndBack()
    {
        QFETCH(bool, fechavel);
        int acoes = 0;
        JanelaAviso* j = alerta(&acoes, fechavel);
        cena->app->abrirJanela(j);
        cena->esperar(400);
        // A tap on the dimmed backdrop, away from the card.
        cena->tocar(j->escuro(), j->escuro()->boundingRect().topLeft() + QPointF(4, 4));
        QCOMPARE(j->fechando(), fechavel);
        // The rest concerns only windows that refuse to close from outside.
        if (fechavel)
            return;
        QVERIFY(cena->stage->key(Qt::Key_Escape));  // swallowed, not left to the system
        QVERIFY(j->aberta());
        QCOMPARE(acoes, 0);
        // Its buttons still close it before acting.
        bool fechandoNaAcao = false;
        JanelaAviso* k = nullptr;
        // The action reads k through a reference, so k is declared before the call and filled in
        // by it, well before any tap. The flag stays false both if the action does not run and if
        // it runs before closing starts, so one check covers both.
        k = static_cast<JanelaAviso*>(
            Janela::aviso("t", "x", {{"Sair", Botao::Tipo::Normal, [&] { fechandoNaAcao = k->fechando(); }}}, {}, false));
        cena->app->abrirJanela(k);
        cena->esperar(400);
        cena->tocar(k->botoesMontados().first());
        QVERIFY(fechandoNaAcao);
    }

    void lateButtonPressesDoNothing()
    {
        int acoes = 0, fechados = 0;
        JanelaAviso* j = alerta(&acoes, true, {"Cancelar", "OK"});
        // Counts close notifications. The count is read before the clock moves, so the notice must
        // come from the first fechar() itself and not from the end of the fade.
        j->aoFechar = [&] { ++fechados; };
        cena->app->abrirJanela(j);
        cena->esperar(400);
        QPointer<Botao> ok = j->botoesMontados().last();
        j->fechar();
        j->fechar();
        QCOMPARE(fechados, 1);
        // Index 1 is "OK". The direct call and the real tap are both tried, as either could
        // trigger the action while the window fades.
        j->tocar(1);
        cena->tocar(ok);  // during the closing fade
        QCOMPARE(acoes, 0);
        cena->esperar();
        QVERIFY(!ok);
        QCOMPARE(acoes, 0);
    }

    void aButtonClosesThenActsOnce()
    {
        int acoes = 0;
        JanelaAviso* j = alerta(&acoes);
        cena->app->abrirJanela(j);
        cena->esperar(400);
        Botao* ok = j->botoesMontados().first();
        cena->tocar(ok);
        // No time passes between the taps, so the second one lands on a window that is already
        // closing and must not count.
        cena->tocar(ok);
        QCOMPARE(acoes, 1);
        QVERIFY(j->fechando());
    }

    void windowSurvivesAResizeWithItsState()
    {
        int acoes = 0;
        QPointer<JanelaAviso> j = alerta(&acoes, false, {"Sair", "OK"});
        cena->app->abrirJanela(j);
        cena->rt.clock.advance(100);  // halfway through the opening
        cena->stage->resize(QSize(2048, 1536));
        // One frame lets the new size take effect before anything is measured.
        cena->rt.clock.frames(1);
        QVERIFY(j && j->aberta());
        QVERIFY(!j->fechavel());
        QCOMPARE(j->larguraPx(), double(cena->app->seguro().width()));
        // The opening was cut short by the resize, and the card must come out fully opaque rather
        // than stuck half faded.
        QCOMPARE(j->cartao()->alpha(), 1.0);
        QCOMPARE(j->botoesMontados().size(), 2);
        const QRectF c(j->cartao()->pos(), QSizeF(j->cartao()->larguraPx(), j->cartao()->alturaPx()));
        // The centre of the new 2048x1536 stage is 1024, 768; one pixel is allowed for rounding.
        QVERIFY(qAbs(c.center().x() - 1024) <= 1);
        QVERIFY(qAbs(c.center().y() - 768) <= 1);
        // The button is asked for again after the resize, and its action must still be wired to
        // the same counter.
        cena->tocar(j->botoesMontados().last());
        QCOMPARE(acoes, 1);
    }

    void windowClosingDuringAResizeIsStillRemoved()
    {
        QPointer<JanelaAviso> j = alerta();
        cena->app->abrirJanela(j);
        cena->esperar(400);
        j->fechar();
        cena->rt.clock.advance(50);
        // The resize falls between the start of closing and the removal. It must neither revive
        // the window nor leave it in the list.
        cena->stage->resize(QSize(1600, 900));
        cena->esperar();
        QVERIFY(!j);
        QVERIFY(cena->app->janelas().isEmpty());
    }

    void buttonsInARowOrStacked_data()
    {
        QTest::addColumn<QStringList>("rotulos");
        QTest::addColumn<bool>("empilhados");
        QTest::newRow("two fit") << QStringList{"Sair", "Baixar agora"} << false;
        QTest::newRow("three fit") << QStringList{"Não", "Talvez", "Sim"} << false;
        // These labels cannot share one row within the card, so the layout must switch to a stack.
        QTest::newRow("three too wide") << QStringList{"Sair do jogo agora mesmo", "Configurações do aparelho", "Continuar jogando"}
                                        << true;
    }
    void buttonsInARowOrStacked()
    {
        QFETCH(QStringList, rotulos);
        QFETCH(bool, empilhados);
        JanelaAviso* j = alerta(nullptr, true, rotulos);
        cena->app->abrirJanela(j);
        cena->esperar(400);
        QCOMPARE(j->empilhados(), empilhados);
        const QList<Botao*> bs = j->botoesMontados();
        QCOMPARE(bs.size(), rotulos.size());
        // The width left between the side paddings: with a 600 px card and M::px(22) equal to 44,
        // it is 600 - 88 = 512. Stacked buttons must fill it.
        const double cw = j->cartao()->larguraPx() - 2 * M::px(22);
        for (int i = 0; i < bs.size(); ++i) {
            QCOMPARE(bs[i]->rotulo()->text(), rotulos[i]);
            const QRectF r = noCartao(bs[i], j);
            QVERIFY(r.bottom() <= j->cartao()->alturaPx());
            if (empilhados) {
                QVERIFY(qAbs(bs[i]->larguraPx() - cw) <= 1);
                if (i > 0)
                    QVERIFY(r.top() >= noCartao(bs[i - 1], j).bottom());
            } else if (i > 0) {
                // In a row, a button starts at or after the end of the one before it, and both
                // share the same top.
                QVERIFY(r.left() >= noCartao(bs[i - 1], j).right());
                QCOMPARE(r.top(), noCartao(bs[i - 1], j).top());
            }
        }
        // A row is aligned to the right, so its last button ends at the padding.
        if (!empilhados)
            QVERIFY(qAbs(noCartao(bs.last(), j).right() - (j->cartao()->larguraPx() - M::px(22))) <= 1);
    }

    void tallAlertIsCutToTheWindowAndKeepsItsButtons()
    {
        QString longo;
        // Sixty sentences make the text taller than the window can hold.
        for (int i = 0; i < 60; ++i)
            longo += QStringLiteral("Uma frase comprida que se repete. ");
        JanelaAviso* j = static_cast<JanelaAviso*>(
            Janela::aviso("Aviso", longo, {{"OK", Botao::Tipo::Ouro, nullptr}}, {}, true));
        cena->app->abrirJanela(j);
        cena->esperar(400);
        const double h = cena->app->seguro().height();
        // The card may take the safe height less a margin of 8 above and 8 below. With 720 px of
        // height at 2 px per unit, that is 720 - 32 = 688, starting at y = 16.
        QCOMPARE(double(j->cartao()->alturaPx()), std::round(h - M::px(16)));
        QVERIFY(qAbs(j->cartao()->y() - M::px(8)) <= 1);
        // The button stays inside the card, so the alert can still be answered.
        QVERIFY(noCartao(j->botoesMontados().first(), j).bottom() <= j->cartao()->alturaPx());
    }

    void accountMenuStaysInsideTheWindow_data()
    {
        QTest::addColumn<double>("direita");
        QTest::addColumn<double>("baixo");
        QTest::addColumn<QString>("onde");
        // The card is 540 px wide in a 1000x600 window. Aligned to an anchor ending at 700 it
        // starts at 160, and with the 12 px gap its top is at 72.
        QTest::newRow("under its anchor") << 700.0 << 60.0 << "ancora";
        // Ending at 1000 would touch the window's edge, so the card is pushed back to end at 984.
        QTest::newRow("anchor at the right edge") << 1000.0 << 60.0 << "direita";
        // Ending at 30 would put the left side at -510, so it is held at 16.
        QTest::newRow("anchor near the left edge") << 30.0 << 60.0 << "esquerda";
        // The top would be at 590 + 12 = 602, below the window, so the card is moved up until it
        // ends at 584.
        QTest::newRow("anchor near the bottom") << 700.0 << 590.0 << "baixo";
    }
    void accountMenuStaysInsideTheWindow()
    {
        QFETCH(double, direita);
        QFETCH(double, baixo);
        QFETCH(QString, onde);
        Medidas::reiniciar();  // 2 px per dp
        // Lives on the stack and is not given to the controller, so the test lays it out by hand
        // and nothing else may delete it.
        MenuConta menu("Marina", "Nv. 3 · Trovoada", {{"Trocar de conta", "usuario", false, nullptr}}, direita, baixo);
        const double w = 1000, h = 600;
        menu.montar(w, h);
        const Painel* c = menu.cartao();
        QCOMPARE(c->larguraPx(), 540);
        const double x = c->x(), y = c->y();
        if (onde == "ancora") {
            QCOMPARE(x + c->larguraPx(), direita);
            QCOMPARE(y, baixo + 12);
        } else if (onde == "direita") {
            QCOMPARE(x + c->larguraPx(), w - 16);
        } else if (onde == "esquerda") {
            QCOMPARE(x, 16.0);
        } else {
            QCOMPARE(y + c->alturaPx(), h - 16);
        }
        QCOMPARE(menu.escuro()->alpha(), 0.0);
    }

    void accountMenuRowClosesThenActs()
    {
        QStringList feito;
        // Captured by reference, so the action sees the pointer's value at the moment it runs. The
        // recorded text tells whether closing had already begun.
        QPointer<MenuConta> menu = new MenuConta(
            "Marina", "marina", {{"Trocar de conta", "usuario", false, [&] { feito << "trocar"; }},
                                 {"Sair da conta", "sair", true, [&] {
                                      feito << (menu && menu->fechando() ? "sair depois de fechar" : "sair aberto");
                                  }}},
            900, 40);
        cena->app->abrirJanela(menu);
        cena->esperar(400);
        Node* linha = menu->linhas().at(1);
        const QPointF meio = linha->toStage(linha->childrenBoundingRect().center());
        cena->stage->pointer(PointerType::Down, meio);
        QCOMPARE(menu->realcada(), 1);
        // Dragging away drops the highlight to -1, and the release there must not act, so a press
        // can be cancelled.
        cena->stage->pointer(PointerType::Move, meio + QPointF(0, M::px(80)));
        QCOMPARE(menu->realcada(), -1);
        cena->stage->pointer(PointerType::Up, meio + QPointF(0, M::px(80)));
        QVERIFY(feito.isEmpty());
        cena->tocar(linha);
        // The second tap arrives while the menu is closing; the list must still hold a single
        // entry.
        cena->tocar(linha);
        QCOMPARE(feito, QStringList{"sair depois de fechar"});
        cena->esperar();
        QVERIFY(!menu);
    }

private:
    std::unique_ptr<Cena> cena;
};

QTEST_MAIN(TstJanelas)
#include "tst_janelas.moc"
