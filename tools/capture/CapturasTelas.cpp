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
    void read(const QString&, ReadDone done) override { done(Read::Failed, QByteArray()); }
    void write(const QString&, const QByteArray&, Done done) override { done(false); }
    void remove(const QString&, Done done) override { done(false); }
};

// A controller on the capture's stage that never talks to a site.
VornakCelular* controlador(CapturaContexto& ctx)
{
    static SemCofre cofre;
    Dados::usarCofre(&cofre);
    Ligacoes lig;
    lig.iniciarAbertura = [](VornakCelular&) {};
    auto* app = new VornakCelular(ctx.palco, lig);
    QObject::connect(&ctx.palco, &QObject::destroyed, [app] { delete app; });
    return app;
}

QList<Servidor> servidoresDeExemplo(int quantos)
{
    struct Exemplo {
        const char* nome;
        bool noAr;
        int jogadores;
    };
    const Exemplo exemplos[] = {{"Vale das Brasas", true, 342},      {"Fortaleza do Norte", false, 0},
                                {"Arena Tempestade", true, 1},      {"Planície dos Canhões Esquecidos", true, 87},
                                {"Ilha do Trovão", true, 0},        {"Deserto Vermelho", false, 0},
                                {"Montanhas Geladas", true, 1204},  {"Cidade Submersa", true, 56}};
    QList<Servidor> lista;
    for (int i = 0; i < quantos && i < 8; ++i) {
        Servidor s;
        s.serverName = QString::fromUtf8(exemplos[i].nome);
        s.requestUrl = QStringLiteral("http://127.0.0.1:1/s%1/").arg(i + 1);
        s.areaId = i + 1;
        s.consultado = true;
        s.noAr = exemplos[i].noAr;
        s.jogadores = exemplos[i].jogadores;
        lista.append(s);
    }
    return lista;
}

void contasDeExemplo()
{
    Dados::lembrarConta(QStringLiteral("marina.rocha"), QStringLiteral("Marina Rocha"), std::nullopt, false);
    Dados::lembrarConta(QStringLiteral("zé_bala"), QStringLiteral("Zé Silva"), QStringLiteral("canhao-123"), true);
    Dados::atualizarPersonagem(QStringLiteral("zé_bala"), QStringLiteral("Trovão"), 0);
    Dados::lembrarConta(QStringLiteral("comandante"), QStringLiteral("Comandante Lobo"), QStringLiteral("tanque-77"), true);
    Dados::atualizarPersonagem(QStringLiteral("comandante"), QStringLiteral("LoboDeAço"), 27);
}
}  // namespace

void registrarCapturasTelas(Capturas& c)
{
    c.adicionar(QStringLiteral("entrar"), QStringLiteral("login screen (arg contas=0|3, online=N, erro=TEXT)"),
                [](CapturaContexto& ctx) {
                    if (ctx.argumento(QStringLiteral("contas"), QStringLiteral("0")) != QLatin1String("0"))
                        contasDeExemplo();
                    VornakCelular* app = controlador(ctx);
                    const QString online = ctx.argumento(QStringLiteral("online"), QStringLiteral("128"));
                    app->conta().resumir(online != QLatin1String("-1"), qMax(0, online.toInt()));
                    const QString usuario = Dados::contas().isEmpty() ? QString() : Dados::contas().first().usuario;
                    app->trocarTela(new TelaEntrar(app, ctx.argumento(QStringLiteral("erro")), QStringLiteral("erro"), usuario));
                });
    c.adicionar(QStringLiteral("cadastro"), QStringLiteral("registration screen with a field error (arg erro=0 for none)"),
                [](CapturaContexto& ctx) {
                    VornakCelular* app = controlador(ctx);
                    auto* tela = new TelaCadastro(app);
                    app->trocarTela(tela);
                    if (ctx.argumento(QStringLiteral("erro")) == QLatin1String("0"))
                        return;
                    // A check with a short name and a wrong address, the way a player would meet it.
                    tela->campo(QStringLiteral("nome"))->setValor(QStringLiteral("  jo "));
                    tela->campo(QStringLiteral("email"))->setValor(QStringLiteral("jo@exemplo"));
                    tela->campo(QStringLiteral("senha"))->setValor(QStringLiteral("canhao-forte"));
                    tela->campo(QStringLiteral("confirma"))->setValor(QStringLiteral("canhao-forte"));
                    tela->enviar();
                });
    c.adicionar(QStringLiteral("inicio"), QStringLiteral("home screen, three servers with one down (arg servidores=0..8, personagem=0)"),
                [](CapturaContexto& ctx) {
                    VornakCelular* app = controlador(ctx);
                    EstadoConta& conta = app->conta();
                    conta.definirServidores(servidoresDeExemplo(ctx.argumento(QStringLiteral("servidores"), QStringLiteral("3")).toInt()));
                    int jogadores = 0;
                    bool noAr = false;
                    for (const Servidor& s : conta.servidores()) {
                        jogadores += s.jogadores;
                        noAr = noAr || s.noAr;
                    }
                    conta.resumir(noAr, jogadores);
                    const bool personagem = ctx.argumento(QStringLiteral("personagem")) != QLatin1String("0");
                    conta.entrou(QStringLiteral("captura"), QString(), QStringLiteral("comandante"), QStringLiteral("Comandante Lobo"),
                                 personagem ? QStringLiteral("LoboDeAço") : QString(), personagem ? 27 : 0);
                    // Shown without its entrance query, which would reach no site: the sweep's figures stay.
                    app->trocarTela(nullptr);
                    auto* tela = new TelaInicio(app);
                    app->fundo()->montar(app->geometria().larguraTela(), app->geometria().alturaTela(), tela->estiloFundo());
                    tela->montar(app->seguro().width(), app->seguro().height());
                    app->camadas().telas()->addChild(tela);
                });
    c.adicionar(QStringLiteral("personagem"), QStringLiteral("character creation (arg menina=1, erro=TEXT)"),
                [](CapturaContexto& ctx) {
                    VornakCelular* app = controlador(ctx);
                    auto* tela = new TelaPersonagem(app, servidoresDeExemplo(1).first());
                    app->trocarTela(tela);
                    if (ctx.argumento(QStringLiteral("menina")) == QLatin1String("1"))
                        tela->escolher(false);
                    const QString erro = ctx.argumento(QStringLiteral("erro"));
                    if (!erro.isEmpty()) {
                        tela->apelido()->setValor(QStringLiteral("LoboDeAço"));
                        tela->apelido()->erro(erro);
                    }
                });
}
