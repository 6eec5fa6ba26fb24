/*
 * Registers the login, registration, home and character creation screens, each as a function that
 * builds its screen out of made-up data. The function reads the view's arguments from the context,
 * takes a fresh controller from controlador(), fills the account state the screen will read, and
 * only then builds the screen. The sample accounts go through Dados, which is shared state, while
 * the sample servers are plain values handed to the controller or the screen. Texts, names and
 * figures are fixed, so the arguments alone decide what differs between two runs of a view.
 */
#include "CapturasTelas.h"
#include "base/Capturas.h"
#include "app/VornakCelular.h"
#include "app/screens/TelaCadastro.h"
#include "app/screens/TelaEntrar.h"
#include "app/screens/TelaInicio.h"
#include "app/screens/TelaPersonagem.h"
#include "data/Dados.h"
#include "runtime/SecureStore.h"
#include "runtime/Stage.h"
#include "ui/Fundo.h"
#include <QJsonObject>

namespace {
// No keychain in a capture: passwords take the enciphered path in the throw-away folder.
class SemCofre : public SecureStore {
public:
    bool available() override { return false; }
    // Each request is answered at once, inside the call, with a failure, so a caller that waits
    // for its callback is not left hanging.
    void read(const QString&, ReadDone done) override { done(Read::Failed, QByteArray()); }
    void write(const QString&, const QByteArray&, Done done) override { done(false); }
    void remove(const QString&, Done done) override { done(false); }
};

// A controller on the capture's stage that never talks to a site.
VornakCelular* controlador(CapturaContexto& ctx)
{
    // Static because Dados is given its address and the controller made here goes on working after
    // this function has returned.
    static SemCofre cofre;
    Dados::usarCofre(&cofre);
    Ligacoes lig;
    // An opening that does nothing, so the view itself decides which screen goes up first.
    lig.iniciarAbertura = [](VornakCelular&) {};
    auto* app = new VornakCelular(ctx.palco, lig);
    // The stage's destruction deletes the controller, so the returned pointer is good while the
    // stage lives and callers must not delete it.
    QObject::connect(&ctx.palco, &QObject::destroyed, [app] { delete app; });
    return app;
}

// Gives the first `quantos` samples, at most 8; zero, a negative number or an argument that was
// not a number (read as 0) gives an empty list. The order matters: the second sample is the first
// one that is down, so 3 servers show one down between two that are up.
QList<Servidor> servidoresDeExemplo(int quantos)
{
    struct Exemplo {
        const char* nome;
        bool noAr;
        int jogadores;
    };
    // The figures cover the cases a label has to cope with: a single player, a server that is up
    // but empty, and a count above a thousand.
    const Exemplo exemplos[] = {{"Vale das Brasas", true, 342},      {"Fortaleza do Norte", false, 0},
                                {"Arena Tempestade", true, 1},      {"Planície dos Canhões Esquecidos", true, 87},
                                {"Ilha do Trovão", true, 0},        {"Deserto Vermelho", false, 0},
                                {"Montanhas Geladas", true, 1204},  {"Cidade Submersa", true, 56}};
    QList<Servidor> lista;
    for (int i = 0; i < quantos && i < 8; ++i) {
        Servidor s;
        s.serverName = QString::fromUtf8(exemplos[i].nome);
        // Port 1 of the local machine, with the path numbered from 1 like areaId: the first server
        // gets s1 and area 1.
        s.requestUrl = QStringLiteral("http://127.0.0.1:1/s%1/").arg(i + 1);
        s.areaId = i + 1;
        s.consultado = true;
        s.noAr = exemplos[i].noAr;
        s.jogadores = exemplos[i].jogadores;
        lista.append(s);
    }
    return lista;
}

// Up to six remembered accounts, the most recent first.
void contasDeExemplo(int quantas)
{
    struct Extra {
        const char* usuario;
        const char* nome;
        const char* apelido;
        int nivel;
    };
    // A null nickname stands for an account without a character; the loop below then skips
    // atualizarPersonagem.
    const Extra extras[] = {{"bia.canhoneira", "Beatriz Andrade", "BiaBum", 9},
                            {"tenente_rui", "Rui Tenente", nullptr, 0},
                            {"aurora", "Aurora Lima", "Aurora", 41}};
    // Only counts above 3 need these, and they run backwards because the account remembered last
    // comes first. With 5, i goes 1, 0: tenente_rui is remembered, then bia.canhoneira, which ends
    // up ahead of it. With 3 or fewer, i starts below zero and nothing is added.
    for (int i = std::min(3, quantas - 3) - 1; i >= 0; --i) {
        const Extra& e = extras[i];
        Dados::lembrarConta(QString::fromUtf8(e.usuario), QString::fromUtf8(e.nome), std::nullopt, false);
        if (e.apelido)
            Dados::atualizarPersonagem(QString::fromUtf8(e.usuario), QString::fromUtf8(e.apelido), e.nivel);
    }
    if (quantas <= 0)
        return;
    // Again oldest first, so the list ends as comandante, zé_bala, marina.rocha, then the extras.
    // All three are added even when fewer are wanted: with 1, the loop at the end drops
    // marina.rocha and then zé_bala.
    Dados::lembrarConta(QStringLiteral("marina.rocha"), QStringLiteral("Marina Rocha"), std::nullopt, false);
    Dados::lembrarConta(QStringLiteral("zé_bala"), QStringLiteral("Zé Silva"), QStringLiteral("canhao-123"), true);
    Dados::atualizarPersonagem(QStringLiteral("zé_bala"), QStringLiteral("Trovão"), 0);
    Dados::lembrarConta(QStringLiteral("comandante"), QStringLiteral("Comandante Lobo"), QStringLiteral("tanque-77"), true);
    Dados::atualizarPersonagem(QStringLiteral("comandante"), QStringLiteral("LoboDeAço"), 27);
    // Fewer than three: drop the oldest ones.
    while (Dados::contas().size() > quantas)
        Dados::esquecerConta(Dados::contas().last().usuario);
}
}  // namespace

// The functions given to adicionar capture nothing, so they can run after this one has returned,
// and whatever a view needs must come from its context.
void registrarCapturasTelas(Capturas& c)
{
    c.adicionar(QStringLiteral("entrar"), QStringLiteral("login screen (arg contas=0..6, lista=1, online=N, erro=TEXT)"),
                [](CapturaContexto& ctx) {
                    // Text that is not a number reads as 0, and the clamp turns 9 into 6, the
                    // number of sample accounts there are.
                    contasDeExemplo(std::clamp(ctx.argumento(QStringLiteral("contas"), QStringLiteral("0")).toInt(), 0, 6));
                    VornakCelular* app = controlador(ctx);
                    const QString online = ctx.argumento(QStringLiteral("online"), QStringLiteral("128"));
                    // online=-1 stands for a site that is down. The number is still -1 then, so
                    // qMax keeps it from being shown as a count; -5 would mean up with 0 players.
                    app->conta().resumir(online != QLatin1String("-1"), qMax(0, online.toInt()));
                    // The most recent account fills the user field. first() may not be called on
                    // an empty list, hence the test for contas=0.
                    const QString usuario = Dados::contas().isEmpty() ? QString() : Dados::contas().first().usuario;
                    auto* tela = new TelaEntrar(app, ctx.argumento(QStringLiteral("erro")), Controles::Mensagem::Erro, usuario);
                    app->trocarTela(tela);
                    // The window with every remembered account, as "+N contas" opens it.
                    if (ctx.argumento(QStringLiteral("lista")) == QLatin1String("1"))
                        tela->abrirContas();
                });
    c.adicionar(QStringLiteral("cadastro"), QStringLiteral("registration screen with a field error (arg erro=0 for none)"),
                [](CapturaContexto& ctx) {
                    VornakCelular* app = controlador(ctx);
                    auto* tela = new TelaCadastro(app);
                    app->trocarTela(tela);
                    // With erro=0 the form stays untouched, with empty fields and no check run.
                    if (ctx.argumento(QStringLiteral("erro")) == QLatin1String("0"))
                        return;
                    // A check with a short name and a wrong address, the way a player would meet it.
                    tela->campo(QStringLiteral("nome"))->setValor(QStringLiteral("  jo "));
                    tela->campo(QStringLiteral("email"))->setValor(QStringLiteral("jo@exemplo"));
                    // The two passwords are equal so that no mismatch joins the errors wanted from
                    // the name and the address.
                    tela->campo(QStringLiteral("senha"))->setValor(QStringLiteral("canhao-forte"));
                    tela->campo(QStringLiteral("confirma"))->setValor(QStringLiteral("canhao-forte"));
                    tela->enviar();
                });
    c.adicionar(QStringLiteral("inicio"),
                QStringLiteral("home screen, three servers with one down (arg servidores=0..8, personagem=0, menina=1)"),
                [](CapturaContexto& ctx) {
                    VornakCelular* app = controlador(ctx);
                    EstadoConta& conta = app->conta();
                    conta.definirServidores(servidoresDeExemplo(ctx.argumento(QStringLiteral("servidores"), QStringLiteral("3")).toInt()));
                    // The summary is worked out from the same list the screen shows, so the two
                    // agree: the default three servers give 342 + 0 + 1 = 343 players, and the
                    // site counts as up because at least one server is. With no servers it is down
                    // with 0.
                    int jogadores = 0;
                    bool noAr = false;
                    for (const Servidor& s : conta.servidores()) {
                        jogadores += s.jogadores;
                        noAr = noAr || s.noAr;
                    }
                    conta.resumir(noAr, jogadores);
                    const bool personagem = ctx.argumento(QStringLiteral("personagem")) != QLatin1String("0");
                    // Signs in without any site. With personagem=0 the nickname is empty and the
                    // level 0, which is how an account without a character is told to the state.
                    conta.entrou(QStringLiteral("captura"), QString(), QStringLiteral("comandante"), QStringLiteral("Comandante Lobo"),
                                 personagem ? QStringLiteral("LoboDeAço") : QString(), personagem ? 27 : 0);
                    // Here, as in escolher() in the character view, false stands for the girl. The
                    // nickname and level are repeated unchanged.
                    if (personagem && ctx.argumento(QStringLiteral("menina")) == QLatin1String("1"))
                        conta.personagem(QStringLiteral("LoboDeAço"), 27, false);
                    // Shown without its entrance query, which would reach no site: the sweep's figures stay.
                    app->trocarTela(nullptr);
                    // The screen is put up by hand: the background covers the whole screen in the
                    // style this view asks for, while the view itself is laid out in the safe
                    // area's size. The view is built first because the background needs its style.
                    auto* tela = new TelaInicio(app);
                    app->fundo()->montar(app->geometria().larguraTela(), app->geometria().alturaTela(), tela->estiloFundo());
                    tela->montar(app->seguro().width(), app->seguro().height());
                    app->camadas().telas()->addChild(tela);
                });
    c.adicionar(QStringLiteral("personagem"), QStringLiteral("character creation (arg menina=1, erro=TEXT)"),
                [](CapturaContexto& ctx) {
                    VornakCelular* app = controlador(ctx);
                    // Asking for 1 sample gives exactly one server, so first() has something to
                    // return.
                    auto* tela = new TelaPersonagem(app, servidoresDeExemplo(1).first());
                    app->trocarTela(tela);
                    if (ctx.argumento(QStringLiteral("menina")) == QLatin1String("1"))
                        tela->escolher(false);
                    const QString erro = ctx.argumento(QStringLiteral("erro"));
                    if (!erro.isEmpty()) {
                        // The nickname goes in before the refusal, so the message is shown against
                        // a filled field, as after a real attempt.
                        tela->apelido()->setValor(QStringLiteral("LoboDeAço"));
                        tela->recusado(erro);
                    }
                });
}
