/*
 * Drives the opening screen through its steps, its ready state and its error, and compares what
 * was asked of it with what it shows as the clock moves. Most tests take the opening screen the
 * controller already has; one makes its own on a window not yet painted, and another uses a plain
 * screen of blocks to check where the rights line goes. The target percentage and the percentage
 * shown are separate: calls set the first at once, frames move the second.
 */
#include "Cena.h"
#include "app/screens/TelaAbertura.h"
#include "runtime/Shape.h"
#include "ui/Botao.h"
#include "ui/Rotulo.h"
#include <QtTest>

namespace {
// A screen whose only content is blocks along the bottom edge where asked.
class TelaBlocos : public Tela {
public:
    TelaBlocos(QStringList onde) : Tela(nullptr), lugares(std::move(onde)) {}
    void montar(int w, int h) override
    {
        Tela::montar(w, h);
        const double bw = w / 3.0;
        for (const QString& l : lugares) {
            // For a width of 1200 the blocks start at 0, 400 and 800; a name other than the first
            // two lands on the right.
            const double x = l == "esquerda" ? 0 : l == "centro" ? bw : 2 * bw;
            auto* s = new Shape(this);
            s->beginFill(Qt::red);
            s->drawRect(x, h - p(40), bw, p(40));
        }
        // Comes after the blocks, because the line looks for a place they leave free.
        direitos(w, h);
    }
    // Looks only at direct children and knows the line by its leading sign. Null means that it was
    // not placed.
    Rotulo* linhaDireitos() const
    {
        for (Node* n : childNodes()) {
            auto* r = qobject_cast<Rotulo*>(n);
            if (r && r->text().startsWith(QStringLiteral("©")))
                return r;
        }
        return nullptr;
    }
    QStringList lugares;
};
}  // namespace

class TstAbertura : public QObject {
    Q_OBJECT
private slots:
    void init() { cena = std::make_unique<Cena>(); }
    void cleanup() { cena.reset(); }

    void targetNeverDecreases_data()
    {
        QTest::addColumn<QList<double>>("passos");
        QTest::addColumn<double>("alvo");
        QTest::newRow("lower step keeps 70") << QList<double>{70, 45} << 70.0;
        QTest::newRow("rising steps") << QList<double>{12, 45, 70} << 70.0;
        QTest::newRow("past 100 is 100") << QList<double>{30, 180} << 100.0;
        QTest::newRow("negative does nothing") << QList<double>{20, -5} << 20.0;
    }
    // The text follows the latest step even when its percentage is refused: after 70 and then 45
    // the target is still 70, but the text is "passo 1".
    void targetNeverDecreases()
    {
        QFETCH(QList<double>, passos);
        QFETCH(double, alvo);
        TelaAbertura* t = cena->app->abertura();
        for (int i = 0; i < passos.size(); ++i)
            t->passo(QStringLiteral("passo %1").arg(i), passos[i]);
        QCOMPARE(t->alvoPorcento(), alvo);
        QCOMPARE(t->textoPasso(), QStringLiteral("passo %1").arg(passos.size() - 1));
        QCOMPARE(t->situacao(), TelaAbertura::Situacao::Trabalhando);
    }

    void barEasesTowardTheTarget_data()
    {
        QTest::addColumn<double>("alvo");
        QTest::addColumn<int>("quadros");
        QTest::addColumn<double>("mostrado");
        QTest::newRow("16 % of the gap") << 50.0 << 1 << 8.0;
        // The first frame covers 16 % of 50, which is 8; the second covers 16 % of the 42 left,
        // 6.72, and gives 14.72.
        QTest::newRow("then of what is left") << 50.0 << 2 << 14.72;
        // 16 % of 1 would be 0.16, so the minimum step of 0.4 applies.
        QTest::newRow("at least 0.4 per frame") << 1.0 << 1 << 0.4;
        // The steps go 0.4, 0.8 and then 1.0, not 1.2: the last one is cut at the target.
        QTest::newRow("never past the target") << 1.0 << 3 << 1.0;
        // The minimum step is what lets the bar finish; a pure share of the gap would only come
        // ever closer.
        QTest::newRow("reaches it exactly") << 50.0 << 200 << 50.0;
    }
    void barEasesTowardTheTarget()
    {
        QFETCH(double, alvo);
        QFETCH(int, quadros);
        QFETCH(double, mostrado);
        TelaAbertura* t = cena->app->abertura();
        t->passo(QStringLiteral("Carregando contas…"), alvo);
        cena->rt.clock.frames(quadros);
        QVERIFY(qAbs(t->porcentoMostrado() - mostrado) < 1e-9);
        // Half a point short already counts as arrived, so with a target of 1 a bar at 0.4 has not
        // arrived.
        QCOMPARE(t->chegou(), mostrado >= alvo - 0.5);
        QCOMPARE(t->textoPorcento(), QString::number(qRound(mostrado)) + "%");
        // The fill is rounded to whole pixels, and the label above to a whole percentage: 14.72
        // reads "15%".
        QCOMPARE(t->larguraPreenchimento(), mostrado > 0 ? std::round(t->larguraTrilho() * mostrado / 100) : 0.0);
    }

    void errorAfterReadyShowsTheRedBarAtFull()
    {
        TelaAbertura* t = cena->app->abertura();
        t->pronto();
        QCOMPARE(t->situacao(), TelaAbertura::Situacao::Pronta);
        QCOMPARE(t->textoPasso(), QStringLiteral("Pronto"));
        // Long enough for the bar to fill, so the error meets a finished bar and must leave it at
        // 100.
        cena->esperar(3000);
        t->erro(QStringLiteral("Falha ao conectar ao servidor."));
        QCOMPARE(t->situacao(), TelaAbertura::Situacao::Erro);
        QCOMPARE(t->alvoPorcento(), 100.0);
        QCOMPARE(t->textoPorcento(), QStringLiteral("100%"));
        QCOMPARE(t->larguraPreenchimento(), t->larguraTrilho());
        QVERIFY(t->linhaErroVisivel());
        QVERIFY(!t->brilhoVisivel());
    }

    // "Pronto" and the check mark wait for the bar to reach its end; until then the screen
    // keeps showing the step it was on.
    void readyWaitsForTheBar()
    {
        TelaAbertura* t = cena->app->abertura();
        t->passo(QStringLiteral("Consultando os servidores…"), 85);
        cena->esperar(3000);
        // The bar has settled at 85. pronto then raises the target, so chegou turns false again
        // and the loop below has something to wait for.
        QVERIFY(t->chegou());
        t->pronto();
        QCOMPARE(t->situacao(), TelaAbertura::Situacao::Pronta);
        QCOMPARE(t->textoPasso(), QStringLiteral("Pronto"));
        // What was asked changes at once, while what is shown stays behind until the bar arrives.
        QCOMPARE(t->situacaoMostrada(), TelaAbertura::Situacao::Trabalhando);
        QCOMPARE(t->textoMostrado(), QStringLiteral("Consultando os servidores…"));
        QVERIFY(t->brilhoVisivel());
        int quadros = 0;
        // The limit of 100 frames keeps a bar that does not arrive from hanging the test; the
        // check after the loop then fails.
        while (!t->chegou() && quadros++ < 100) {
            QCOMPARE(t->textoMostrado(), QStringLiteral("Consultando os servidores…"));
            cena->rt.clock.frames(1);
        }
        QVERIFY(t->chegou());
        QCOMPARE(t->situacaoMostrada(), TelaAbertura::Situacao::Pronta);
        QCOMPARE(t->textoMostrado(), QStringLiteral("Pronto"));
        QVERIFY(!t->brilhoVisivel());
    }

    void rebuildKeepsItsState()
    {
        TelaAbertura* t = cena->app->abertura();
        t->passo(QStringLiteral("Consultando os servidores…"), 70);
        // Four frames toward 70 leave the bar at about 35, so a rebuild that started again from
        // zero, or jumped to the end, could be told apart.
        cena->rt.clock.frames(4);
        const double mostrado = t->porcentoMostrado();
        t->erro(QStringLiteral("Sem conexão"));
        cena->stage->resize(QSize(2048, 1536));
        // The rebuild happens on the next frame after the resize, not inside it.
        cena->rt.clock.frames(1);
        QCOMPARE(t->larguraPx(), 2048);
        QCOMPARE(t->textoPasso(), QStringLiteral("Sem conexão"));
        QCOMPARE(t->situacao(), TelaAbertura::Situacao::Erro);
        QCOMPARE(t->alvoPorcento(), 70.0);
        // The bar keeps easing toward its target; nothing went back to zero.
        QVERIFY(t->porcentoMostrado() >= mostrado);
        QVERIFY(t->linhaErroVisivel());
        QCOMPARE(t->larguraPreenchimento(), std::round(t->larguraTrilho() * t->porcentoMostrado() / 100));
        QVERIFY(t->botaoTentar()->onStage());
    }

    void errorButtonsRunTheirCallbacks()
    {
        TelaAbertura* t = cena->app->abertura();
        int tentativas = 0, saidas = 0;
        t->aoTentar = [&] { ++tentativas; };
        t->aoSairApp = [&] { ++saidas; };
        // Lets the entrance finish, so the buttons are in place when they are tapped.
        cena->esperar();
        QVERIFY(!t->linhaErroVisivel());
        t->erro(QStringLiteral("Falha"));
        cena->tocar(t->botaoTentar());
        cena->tocar(t->botaoSair());
        QCOMPARE(tentativas, 1);
        QCOMPARE(saidas, 1);
        // A new step from the error goes back to working, with the info row.
        t->passo(QStringLiteral("Conferindo a versão do app…"), 12);
        QVERIFY(!t->linhaErroVisivel());
        // No percentage was given before the error, so the bar may still be at zero, where the
        // glow need not show.
        QVERIFY(t->brilhoVisivel() || t->porcentoMostrado() == 0);
    }

    void closedScreenStopsAnimatingAndIgnoresButtons()
    {
        TelaAbertura* t = cena->app->abertura();
        int tentativas = 0;
        t->aoTentar = [&] { ++tentativas; };
        cena->esperar();
        t->erro(QStringLiteral("Falha"));
        // Held weakly because a change of state or the closing may delete the button.
        QPointer<Botao> tentar = t->botaoTentar();
        // Gives the bar a gap to cover: if it then stands still, that is because the screen was
        // closed and not because it had arrived.
        t->passo(QStringLiteral("x"), 80);
        t->erro(QStringLiteral("Falha"));
        t->fechar();
        const double parado = t->porcentoMostrado();
        cena->rt.clock.frames(10);
        QCOMPARE(t->porcentoMostrado(), parado);
        // Calls the button's callback directly, so the result does not depend on whether a tap
        // could still reach it.
        if (tentar && tentar->aoTocar)
            tentar->aoTocar();
        QCOMPARE(tentativas, 0);
    }

    void onAFreshWindowTheBarWaitsForTheFirstPaint()
    {
        // A window shown but not painted yet: the brand and the tagline are
        // built for its first frame; the bar, transparent then anyway, after it.
        cena->stage->show();
        auto* t = new TelaAbertura(cena->app.get());
        cena->app->trocarTela(t);
        t->erro(QStringLiteral("Falha ao conectar ao servidor."));
        QVERIFY(!t->barra());
        cena->rt.clock.frames(3);
        // Clock frames alone do not bring the bar; it takes a real paint, which needs the event
        // loop run by the wait below.
        QVERIFY(!t->barra());
        QVERIFY(QTest::qWaitFor([&] { return cena->stage->paintCount() > 0; }, 10000));
        cena->rt.clock.frames(1);
        QVERIFY(t->barra());
        // What was asked before it existed is what it shows.
        QVERIFY(t->linhaErroVisivel());
        QCOMPARE(t->textoPasso(), QStringLiteral("Falha ao conectar ao servidor."));
        // It still rises into place with the entrance.
        QCOMPARE(t->barra()->alpha(), 0.0);
        cena->esperar(1000);
        QCOMPARE(t->barra()->alpha(), 1.0);
        // 720 is the stage height, so the bar comes to rest with its top 104 dp above the bottom
        // edge.
        QCOMPARE(t->barra()->y(), std::round(720 - Medidas::px(104)));
    }

    void glowBreathesInEvenStepsHoldingAtItsEnds()
    {
        Aureola* brilho = cena->app->abertura()->brilhoMarca();
        QVERIFY(brilho);
        // Two breaths of 3.2 s, at whatever rate the frames come: twelve steps up and twelve down in each.
        int mudancas = 0;
        double escala = brilho->escala(), opacidade = brilho->opacidade();
        double menor = opacidade, maior = opacidade;
        // Two breaths of 3200 ms.
        const qint64 fim = cena->rt.clock.now() + 6400;
        while (cena->rt.clock.now() < fim) {
            cena->rt.clock.frames(1);
            // The glow holds each step for several frames, and only the frames that change it are
            // counted.
            if (brilho->escala() == escala && brilho->opacidade() == opacidade)
                continue;
            ++mudancas;
            // Opacity goes from 0.55 to 1.0, so one of twelve steps is 0.0375; for the scale it is
            // 0.01. A skipped step would exceed the limit, and 1e-9 allows for rounding.
            QVERIFY(std::abs(brilho->opacidade() - opacidade) <= 0.45 / 12 + 1e-9);
            QVERIFY(std::abs(brilho->escala() - escala) <= 0.12 / 12 + 1e-9);
            escala = brilho->escala();
            opacidade = brilho->opacidade();
            menor = std::min(menor, opacidade);
            maior = std::max(maior, opacidade);
        }
        // Two breaths, each with twelve steps up and twelve down.
        QCOMPARE(mudancas, 48);
        QCOMPARE(menor, 0.55);
        QCOMPARE(maior, 1.0);
    }

    void rightsLineTakesTheFirstFreePlace_data()
    {
        QTest::addColumn<QStringList>("ocupados");
        QTest::addColumn<QString>("lugar");
        QTest::newRow("all free: left") << QStringList{} << "esquerda";
        QTest::newRow("left taken: centre") << QStringList{"esquerda"} << "centro";
        QTest::newRow("left and centre taken: right") << QStringList{"esquerda", "centro"} << "direita";
        QTest::newRow("all taken: none") << QStringList{"esquerda", "centro", "direita"} << "";
    }
    void rightsLineTakesTheFirstFreePlace()
    {
        QFETCH(QStringList, ocupados);
        QFETCH(QString, lugar);
        TelaBlocos tela(ocupados);
        // Laid out directly, without a controller or a stage.
        tela.montar(1200, 600);
        Rotulo* r = tela.linhaDireitos();
        if (lugar.isEmpty()) {
            // With all three places taken the line is left out and not drawn over a block.
            QVERIFY(!r);
            return;
        }
        QVERIFY(r);
        // The middle of the label decides its third: below 400 is left, below 800 is centre, the
        // rest is right.
        const double meio = r->x() + r->larguraCaixa() / 2;
        QCOMPARE(QString(meio < 400 ? "esquerda" : meio < 800 ? "centro" : "direita"), lugar);
        QVERIFY(r->y() + r->alturaCaixa() <= 600);
    }

private:
    std::unique_ptr<Cena> cena;
};

QTEST_MAIN(TstAbertura)
#include "tst_abertura.moc"
