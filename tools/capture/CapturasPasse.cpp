/*
 * Opens the battle pass window over the game's hall and leaves it on the requested tab and dialog.
 * It hosts the game under the app's controller in game mode, enters the hall, clears the notices,
 * and then drives the pass through its control object. Each stage waits for the effect of the one
 * before: first the icon, then the window, then its loaded data. If one of these does not come in
 * time, the capture ends with an error instead of giving a half-filled picture.
 */
#include "CapturasPasse.h"
#include "CapturasJogo.h"
#include "JogoNaCaptura.h"
#include "app/VornakCelular.h"
#include "base/Capturas.h"
#include "data/Dados.h"
#include "runtime/ClassSpace.h"
#include "runtime/Node.h"
#include "runtime/Stage.h"
#include "sdk/GameSpace.h"
#include "sdk/Names.h"
#include <QCoreApplication>
#include <QFile>


namespace {

// Must match the name under which the class is defined in the session's space; otherwise
// classObject finds nothing and passe stops.
const char* const PASSE = "vornak.pass.Passe";

// Gives null when the result is not a Node, so callers test it before walking the children.
Node* camada(JogoNaCaptura* j, int n)
{
    QObject* camadas = GameSpace::instance(j->espaco(), GameName::LayerManager);
    return qobject_cast<Node*>(GameSpace::call<QObject*>(camadas, "getLayerByType", nullptr, n));
}

// Found by its run-time class name, the first match on layer 3. Renaming the class, or putting it
// in a namespace, would break this lookup.
Node* janelaPasse(JogoNaCaptura* j)
{
    Node* l3 = camada(j, 3);
    for (Node* n : l3 ? l3->childNodes() : QList<Node*>())
        if (QLatin1String(n->metaObject()->className()) == QLatin1String("JanelaPasse"))
            return n;
    return nullptr;
}

// Closes the game's own welcome notice and windows: the pass is what shows.
void limparSalao(JogoNaCaptura* j)
{
    j->esperar([&] {
        Node* l1 = camada(j, 1);
        return l1 && l1->childCount() > 0;
    }, 5000);
    // A window with a notice is closed through that notice on both layers. Other windows are
    // closed directly on layer 1 and left alone on layer 3.
    for (int n : {1, 3})
        for (Node* f : camada(j, n) ? camada(j, n)->childNodes() : QList<Node*>())
            if (f->property("notice").value<QObject*>())
                GameSpace::invoke(f->property("notice").value<QObject*>(), "close");
            else if (n == 1)
                GameSpace::invoke(f, "close");
    // Carries out pending deferred deletions now, so closed windows waiting for one are gone
    // before the layers are searched again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void passe(CapturaContexto& ctx)
{
    const QString tela = ctx.argumento(QStringLiteral("tela"), QStringLiteral("preencher"));
    // Chosen before the controller enters game mode; a value that is refused ends the capture.
    if (!Dados::mudarTelaJogo(tela))
        qFatal("passe: tela=preencher ou tela=original");
    const QString aba = ctx.argumento(QStringLiteral("aba"), QStringLiteral("niveis"));
    const QString dialogo = ctx.argumento(QStringLiteral("dialogo"));
    // An unknown aba falls back to 0, the levels tab.
    const int n = aba == QLatin1String("missoes") ? 1 : aba == QLatin1String("loja") ? 2 : 0;

    auto* app = new VornakCelular(ctx.palco, Ligacoes{});
    QObject::connect(&ctx.palco, &QObject::destroyed, [app] { delete app; });
    auto* jogo = new Node;
    // Index 0 puts the game's root beneath the nodes already on the stage, so the app's own layer
    // stays above the game.
    ctx.palco.root()->addChildAt(jogo, 0);
    app->modoJogo(true);

    auto* j = new JogoNaCaptura(ctx, jogo);
    // Handed over before entering the hall, so the module is there when the game starts.
    j->usarInjecao(injecaoDaCaptura(ctx));
    if (!j->entrarNoSalao())
        qFatal("passe: a captura nao chegou ao salao");
    limparSalao(j);

    // The hall toolbar tells the pass it is in the hall; here the capture does.
    QObject* controle = j->espaco()->classObject(QString::fromLatin1(PASSE));
    if (!controle)
        qFatal("passe: o controle do passe nao foi definido");
    GameSpace::invoke(controle, "entrouNoSalao", static_cast<QObject*>(nullptr));
    // The icon shows once the server said the season is open.
    const bool icone = j->esperar([&] {
        Node* l4 = camada(j, 4);
        for (Node* c : l4 ? l4->childNodes() : QList<Node*>())
            if (c->name() == QLatin1String("passeDeBatalha"))
                return true;
        return false;
    }, 10000);
    if (!icone)
        qFatal("passe: sem resposta do servidor");
    Node* janela = nullptr;
    // Asks again on each check until the window exists, then waits only for its data. The outer
    // janela is updated each time, so after success it points to the loaded window used below.
    const bool aberta = j->esperar([&] {
        janela = janelaPasse(j);
        if (!janela)
            GameSpace::invoke(controle, "abrir", n);
        return janela && janela->property("carregada").toBool();
    }, 15000);
    if (!aberta)
        qFatal("passe: a janela nao carregou");
    // Opened only once the data is loaded; an empty or unknown dialogo leaves the window without a
    // dialog.
    if (dialogo == QLatin1String("premios"))
        GameSpace::invoke(janela, "abrirPrevia");
    else if (dialogo == QLatin1String("ativar"))
        GameSpace::invoke(janela, "abrirEscolha");
    else if (dialogo == QLatin1String("troca"))
        GameSpace::invoke(janela, "abrirTrocaNa", 0);
    // The condition is never true, so this simply lets the full delay pass after the last call.
    j->esperar([] { return false; }, 200);
}

}  // namespace

void registrarCapturasPasse(Capturas& c)
{
    c.adicionar(QStringLiteral("passe"),
                QStringLiteral("Battle pass window over the hall (arg aba=niveis|missoes|loja, "
                               "dialogo=premios|ativar|troca, tela=preencher|original)"),
                passe);
}
