/*
 * Sets up what a screen test needs: a runtime with a hand-driven clock, a local HTTP site, a
 * stage, and the controller with factories for the real screens. A test puts a screen up with
 * mostrar, acts on it with taps, keys or a resize, then reads the node tree or the requests the
 * site recorded. Time moves only when the clock is advanced, so transitions finish inside the
 * helpers.
 */
#pragma once
#include "HttpFixture.h"
#include "TestRuntime.h"
#include "base/Medidas.h"
#include "app/VornakCelular.h"
#include "app/screens/TelaCadastro.h"
#include "app/screens/TelaEntrar.h"
#include "app/screens/TelaInicio.h"
#include "app/screens/TelaPersonagem.h"
#include "runtime/InputField.h"
#include "runtime/Stage.h"
#include "ui/Rolagem.h"
#include "ui/Rotulo.h"
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QtTest>
#include <memory>

// The controller on a stage at 2 px per dp, its screens made by this
// subsystem, and a small site on loopback that answers as the test says.
struct Cenario {
    TestRuntime rt;
    HttpFixture site;
    std::unique_ptr<Stage> stage;
    std::unique_ptr<VornakCelular> app;

    // A size in dp; the stage is twice that in pixels.
    explicit Cenario(QSize dp = QSize(800, 380))
    {
        Medidas::registrarFontes();
        rt.clock.setFrameRate(60);
        rt.device.setSimulatedDpi(320);
        // Has to come before the controller is built, so that its requests go to the local site
        // from the start.
        Api::usarBase(site.base());
        Ligacoes lig;
        // An empty start replaces the opening sequence, so the test decides which screen comes up.
        lig.iniciarAbertura = [](VornakCelular&) {};
        lig.telaEntrar = [](VornakCelular& a, const QString& m, Controles::Mensagem t, const QString& u) -> Tela* {
            return new TelaEntrar(&a, m, t, u);
        };
        lig.telaCadastro = [](VornakCelular& a) -> Tela* { return new TelaCadastro(&a); };
        lig.telaInicio = [](VornakCelular& a) -> Tela* { return new TelaInicio(&a); };
        lig.telaPersonagem = [](VornakCelular& a, const Servidor& s) -> Tela* { return new TelaPersonagem(&a, s); };
        stage = std::make_unique<Stage>(dp * 2);
        app = std::make_unique<VornakCelular>(*stage, lig);
    }
    ~Cenario()
    {
        // The controller holds on to the stage it was given, so it goes first. The deferred
        // deletes then run while the runtime and site still exist.
        app.reset();
        stage.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    template <typename T>
    T* mostrar(T* tela)
    {
        app->trocarTela(tela);
        // One second lets the transition end; the deletes after it clear what the change of screen
        // left behind.
        rt.clock.advance(1000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return tela;
    }
    // Null when the current screen is of another type.
    template <typename T>
    T* atual() const { return qobject_cast<T*>(app->telaAtual()); }

    void tocar(Node* n)
    {
        // On null this leaves only the helper: the test is marked as failed but its next lines
        // still run.
        QVERIFY(n);
        // The children's bounds are included because a node that only groups others has none of
        // its own.
        const QPointF c = n->toStage((n->boundingRect() | n->childrenBoundingRect()).center());
        stage->pointer(PointerType::Down, c);
        stage->pointer(PointerType::Up, c);
    }
    // A size change as the device reports it: measured and rebuilt on the next frame.
    void redimensionar(QSize dp)
    {
        stage->resize(dp * 2);
        rt.clock.frames(2);
    }
    // Tab as the view hands it over: to the scene.
    void tab(bool voltar = false)
    {
        // sendEvent delivers at once and takes no ownership, so the event can live on the stack.
        QKeyEvent e(QEvent::KeyPress, voltar ? Qt::Key_Backtab : Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(stage->scene(), &e);
    }
    // Every node of a kind under a node, in tree order.
    template <typename T>
    static QList<T*> achar(Node* raiz)
    {
        // Depth first, a node before its descendants; the root itself is not included.
        QList<T*> out;
        for (Node* n : raiz->childNodes()) {
            if (T* t = qobject_cast<T*>(n))
                out.append(t);
            out += achar<T>(n);
        }
        return out;
    }
    static Node* nomeado(Node* raiz, const QString& nome)
    {
        for (Node* n : achar<Node>(raiz)) {
            if (n->name() == nome)
                return n;
        }
        return nullptr;
    }
    static QStringList textos(Node* raiz)
    {
        QStringList out;
        for (Rotulo* r : achar<Rotulo>(raiz))
            out << r->text();
        return out;
    }
    // The keys go to this field's editor directly, whatever has the focus.
    static void digitar(Campo* c, const QString& t) { QTest::keyClicks(c->tf()->lineEdit(), t); }
    static void enter(Campo* c) { QTest::keyClick(c->tf()->lineEdit(), Qt::Key_Return); }

    int pedidos(const QString& caminho) const
    {
        int n = 0;
        for (const HttpFixture::Pedido& p : site.recebidos)
            n += p.caminho == caminho ? 1 : 0;
        return n;
    }
    // The body of the first request to that path; later ones are not looked at. With no match, the
    // object is empty.
    QJsonObject corpo(const QString& caminho) const
    {
        for (const HttpFixture::Pedido& p : site.recebidos) {
            if (p.caminho == caminho)
                return QJsonDocument::fromJson(p.corpo).object();
        }
        return {};
    }
    static HttpFixture::Resposta json(int status, const QByteArray& corpo)
    {
        HttpFixture::Resposta r;
        r.status = status;
        r.corpo = corpo;
        return r;
    }
};
