// Every screen and window at the screen shapes players have: nothing cut
// through the middle, nothing hidden without a sign, nothing under a notch.
#include "TestRuntime.h"
#include "base/Medidas.h"
#include "app/VornakCelular.h"
#include "app/screens/JanelaConfig.h"
#include "app/screens/LinhaServidor.h"
#include "app/screens/TelaCadastro.h"
#include "app/screens/TelaEntrar.h"
#include "app/screens/TelaInicio.h"
#include "app/screens/TelaPersonagem.h"
#include "runtime/Stage.h"
#include "ui/Botao.h"
#include "ui/Painel.h"
#include "ui/Rolagem.h"
#include "ui/Rotulo.h"
#include <QCoreApplication>
#include <QtTest>
#include <memory>

namespace {
// One row of the shape table. The size goes to both the simulated device and the stage, and the
// density is a factor over 160 dpi, so 2.75 becomes 440 dpi.
struct Formato {
    QSize tamanho;
    double densidade;
    QMargins recorte;
};

// The controller on a stage of one shape, as the desktop build simulates a phone.
struct Aparelho {
    // Declared first, so it is destroyed last: the clock and device outlive the controller and the
    // stage.
    TestRuntime rt;
    std::unique_ptr<Stage> stage;
    std::unique_ptr<VornakCelular> app;

    // The clock, screen size, density and insets are set before the stage and controller exist, so
    // both are built against the simulated shape. Null margins leave the simulated insets
    // untouched.
    explicit Aparelho(const Formato& f)
    {
        Medidas::registrarFontes();
        rt.clock.setFrameRate(60);
        rt.device.setSimulatedScreen(f.tamanho);
        rt.device.setSimulatedDpi(f.densidade * 160);
        if (!f.recorte.isNull())
            rt.device.setSimulatedSafeInsets(f.recorte);
        stage = std::make_unique<Stage>(f.tamanho);
        Ligacoes lig;
        // An empty opening hook leaves the choice of screen to each test.
        lig.iniciarAbertura = [](VornakCelular&) {};
        app = std::make_unique<VornakCelular>(*stage, lig);
    }
    ~Aparelho()
    {
        // The controller was built on *stage, so it goes first. Deletions queued with deleteLater
        // are then flushed while rt still exists, instead of leaking into the next shape.
        app.reset();
        stage.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Moves the test clock on instead of sleeping, so animations settle without real waiting.
    void esperar() { rt.clock.advance(1500); }
    QRectF seguro() const { return QRectF(app->seguro()); }
};

// Depth-first search that lists a match before its own descendants and keeps looking inside it, so
// nested matches are returned too. The root itself is not tested.
template <typename T>
QList<T*> achar(Node* raiz)
{
    QList<T*> out;
    for (Node* n : raiz->childNodes()) {
        if (T* t = qobject_cast<T*>(n))
            out.append(t);
        out += achar<T>(n);
    }
    return out;
}

// Where a node is drawn on the stage, shadows and glows left out.
QRectF naTela(const Node* n)
{
    // Panels and buttons are measured by their nominal size. Other nodes join their own rectangle
    // with their children's, so a node that only groups others still gives a usable area.
    if (const auto* p = qobject_cast<const Painel*>(n))
        return p->mapRectToScene(QRectF(0, 0, p->larguraPx(), p->alturaPx()));
    if (const auto* b = qobject_cast<const Botao*>(n))
        return b->mapRectToScene(QRectF(0, 0, b->larguraPx(), b->altura()));
    return n->mapRectToScene(n->boundingRect() | n->childrenBoundingRect());
}

// Names repeat after the sixth entry, while areaId and the URL stay distinct. Only the second
// server is off the air, so a list of one has a live server and longer lists show both states.
QList<Servidor> servidores(int n)
{
    const char* nomes[] = {"Vale das Brasas", "Fortaleza do Norte", "Arena Tempestade", "Ilha do Trovão",
                           "Deserto Vermelho", "Montanhas Geladas"};
    QList<Servidor> out;
    for (int i = 0; i < n; ++i) {
        Servidor s;
        s.serverName = QString::fromUtf8(nomes[i % 6]);
        s.requestUrl = QStringLiteral("http://127.0.0.1:1/s%1/").arg(i + 1);
        s.areaId = i + 1;
        s.consultado = true;
        s.noAr = i != 1;
        s.jogadores = 342;
        out.append(s);
    }
    return out;
}

// Every scroller under `raiz` rests on a page that ends between rows, and shows
// that there is more when there is.
void conferirRolagens(Node* raiz)
{
    for (Rolagem* r : achar<Rolagem>(raiz)) {
        // The bottom of the visible window in the content's own coordinates: with the content at y
        // = -120 and 400 px visible, base is 520. A row from 500 to 560 is then cut and fails,
        // while one ending at 520 passes. The half pixel on each side absorbs rounding.
        const double base = r->alturaVisivel() - r->conteudo()->y();
        for (const auto& [topo, fim] : r->linhas())
            QVERIFY2(!(topo < base - 0.5 && fim > base + 0.5),
                     qPrintable(QStringLiteral("page ends at %1 inside the row %2..%3").arg(base).arg(topo).arg(fim)));
        // The fade, the indicator and the bar are required only when content overflows; a scroller
        // whose content fits is not checked for them.
        if (r->excesso() > 0) {
            QVERIFY(r->fadeBase() && r->fadeBase()->isVisible());
            QVERIFY(r->indicadorMais()->isVisible());
            QVERIFY(r->barra()->alpha() > 0);
        }
    }
}

// The card lies inside the safe area: no notch over it.
void conferirSeguro(const Aparelho& a, const Node* cartao)
{
    // Stops a null card before naTela dereferences it.
    QVERIFY(cartao);
    const QRectF c = naTela(cartao);
    // The safe area is grown by half a pixel per side, so rounding is no failure: if it starts at
    // x = 90, a card at 89.6 passes and one at 89 does not.
    QVERIFY2(a.seguro().adjusted(-0.5, -0.5, 0.5, 0.5).contains(c),
             qPrintable(QStringLiteral("card %1,%2 %3x%4 outside the safe area")
                            .arg(c.x()).arg(c.y()).arg(c.width()).arg(c.height())));
}

// A node is in sight: inside the card and, in a scroller, inside its window.
bool aVista(const Node* n, const Node* cartao)
{
    // Shrunk by one pixel per side, so a node that just touches the edge still counts as inside.
    const QRectF r = naTela(n).adjusted(1, 1, -1, -1);
    if (!naTela(cartao).contains(r))
        return false;
    // Walks up to the nearest scroller and lets that one decide. With no scroller above the node,
    // being inside the card is enough.
    for (const Node* p = n->parentNode(); p; p = p->parentNode()) {
        if (const auto* rol = qobject_cast<const Rolagem*>(p))
            return rol->mapRectToScene(QRectF(0, 0, rol->larguraVisivel(), rol->alturaVisivel())).contains(r);
    }
    return true;
}
}  // namespace

// Each test has a _data slot that calls formatos(), so it runs once per screen shape. The two
// helpers stay outside the private slots, because Qt Test would run them as tests there.
class TstFormatos : public QObject {
    Q_OBJECT

    static void formatos()
    {
        QTest::addColumn<QSize>("tamanho");
        QTest::addColumn<double>("densidade");
        QTest::addColumn<QMargins>("recorte");
        // Pixels divided by density give dp: this row is about 851x393 dp, the tablet 1024x768,
        // and the folded one about 436x393. The two lowest shapes are 360 dp high: 720 / 2 and
        // 1080 / 3.
        QTest::newRow("phone 2340x1080 notch left") << QSize(2340, 1080) << 2.75 << QMargins(90, 0, 0, 0);
        QTest::newRow("tablet 2048x1536") << QSize(2048, 1536) << 2.0 << QMargins();
        QTest::newRow("desktop 1280x720") << QSize(1280, 720) << 1.0 << QMargins();
        QTest::newRow("360 dp high 1600x720") << QSize(1600, 720) << 2.0 << QMargins();
        QTest::newRow("21:9 2520x1080 notch right") << QSize(2520, 1080) << 3.0 << QMargins(0, 0, 110, 0);
        QTest::newRow("folded 1200x1080") << QSize(1200, 1080) << 2.75 << QMargins();
    }
    static Formato formato()
    {
        // QFETCH looks a column up by the variable's name, so these names must match the ones
        // given to addColumn.
        QFETCH(QSize, tamanho);
        QFETCH(double, densidade);
        QFETCH(QMargins, recorte);
        return {tamanho, densidade, recorte};
    }

private slots:
    void loginAfterAFailureKeepsTheLinkInSight_data() { formatos(); }
    void loginAfterAFailureKeepsTheLinkInSight()
    {
        Aparelho a(formato());
        // The demo site's own wording, two lines in a narrow card.
        auto* t = new TelaEntrar(a.app.get(), QStringLiteral("Usuário ou senha incorretos. Confira e tente de novo."));
        a.app->trocarTela(t);
        a.esperar();
        conferirSeguro(a, t->cartao());
        conferirRolagens(t);
        Botao* link = nullptr;
        // Keeps the last button of type Link in tree order, or null when there is none, which the
        // check below reports.
        for (Botao* b : achar<Botao>(t->cartao()))
            link = b->tipo() == Botao::Tipo::Link ? b : link;
        QVERIFY(link);
        QVERIFY(aVista(link, t->cartao()));
        QVERIFY(aVista(t->botaoEntrar(), t->cartao()));
    }

    void homeShowsThreeServersWhole_data() { formatos(); }
    void homeShowsThreeServersWhole()
    {
        Aparelho a(formato());
        // The account and its servers are filled in before the screen is built, so montar has rows
        // to lay out.
        a.app->conta().entrou(QStringLiteral("t"), {}, {}, QStringLiteral("Comandante Lobo"), QStringLiteral("LoboDeAço"), 27);
        a.app->conta().definirServidores(servidores(3));
        auto* t = new TelaInicio(a.app.get());
        t->montar(int(a.seguro().width()), int(a.seguro().height()));
        // The screen is added straight to the layer instead of through trocarTela, so the test
        // sizes it with montar and deletes it itself, while the controller it was given is still
        // alive.
        a.app->camadas().telas()->addChild(t);
        a.esperar();
        conferirSeguro(a, t->cartao());
        QVERIFY(achar<Rolagem>(t->cartao()).isEmpty());  // three servers fit every shape
        QCOMPARE(t->linhas().size(), 3);
        for (LinhaServidor* l : t->linhas()) {
            QVERIFY(aVista(l->nome(), t->cartao()));
            QVERIFY(aVista(l->botao(), t->cartao()));
            // Only the wide layout must show the whole name; U+2026 is the ellipsis left at the
            // end of a shortened text.
            if (t->larga())
                QVERIFY2(!l->nome()->text().endsWith(QChar(0x2026)), qPrintable(l->nome()->text()));
        }
        delete t;
    }

    void manyServersScrollByWholeRows_data() { formatos(); }
    void manyServersScrollByWholeRows()
    {
        Aparelho a(formato());
        a.app->conta().entrou(QStringLiteral("t"), {}, {}, QStringLiteral("Comandante Lobo"), {}, 0);
        // Six rows may or may not fit, depending on the shape, so the test does not demand a
        // scroller but checks whichever ones exist.
        a.app->conta().definirServidores(servidores(6));
        auto* t = new TelaInicio(a.app.get());
        t->montar(int(a.seguro().width()), int(a.seguro().height()));
        a.app->camadas().telas()->addChild(t);
        a.esperar();
        conferirSeguro(a, t->cartao());
        conferirRolagens(t);
        delete t;
    }

    void settingsFitShortScreens_data() { formatos(); }
    void settingsFitShortScreens()
    {
        const Formato f = formato();
        Aparelho a(f);
        a.app->abrirConfig();
        a.esperar();
        // value(0) gives null for an empty list, so a window that did not open fails the next
        // check instead of reading out of range.
        auto* j = qobject_cast<JanelaConfig*>(a.app->janelas().value(0));
        QVERIFY(j);
        conferirSeguro(a, j->cartao());
        conferirRolagens(j);
        // Wide short phones show every row and the version line without scrolling.
        if (Medidas::larguraDp() >= 600)
            QVERIFY(!j->rolagem());
    }

    void formsStayInTheSafeArea_data() { formatos(); }
    void formsStayInTheSafeArea()
    {
        Aparelho a(formato());
        QList<Tela*> telas = {new TelaCadastro(a.app.get()), new TelaPersonagem(a.app.get(), servidores(1).first())};
        for (Tela* t : telas) {
            a.app->trocarTela(t);
            a.esperar();
            // Lets deferred deletions from the screen change run before the new tree is examined.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // Every panel found under the screen is checked, not just the main card.
            for (Painel* p : achar<Painel>(t))
                conferirSeguro(a, p);
            conferirRolagens(t);
        }
    }

    void registrationKeepsItsButtonInSight_data() { formatos(); }
    void registrationKeepsItsButtonInSight()
    {
        Aparelho a(formato());
        auto* t = new TelaCadastro(a.app.get());
        a.app->trocarTela(t);
        a.esperar();
        // The last field and the button below it are checked without any scrolling, so the first
        // layout alone must show them.
        QVERIFY(aVista(t->campo(QStringLiteral("confirma")), t->cartao()));
        QVERIFY(aVista(t->botaoCriar(), t->cartao()));
    }

    void characterCreationKeepsItsButtonInSight_data() { formatos(); }
    void characterCreationKeepsItsButtonInSight()
    {
        Aparelho a(formato());
        auto* t = new TelaPersonagem(a.app.get(), servidores(1).first());
        a.app->trocarTela(t);
        a.esperar();
        QVERIFY(aVista(t->apelido(), t->cartao()));
        QVERIFY(aVista(t->botaoCriar(), t->cartao()));
    }
};

QTEST_MAIN(TstFormatos)
#include "tst_formatos.moc"
