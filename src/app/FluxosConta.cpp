/*
 * Runs the launcher's network steps as chains of callbacks, from the launch check to the start of
 * a game session. Start-up goes from the server list to the status sweep and then to a login with
 * the first saved account; jogar() goes from a session key to the character list and then to the
 * session. Results go into the account state first and then to the host, which shows the screens.
 * Network and password callbacks pass through vivo(), and delayed steps are kept in passos_, so
 * encerrar() stops both kinds.
 */
#include "app/FluxosConta.h"
#include "app/EstadoConta.h"
#include "app/AnfitriaoFluxos.h"
#include "base/Log.h"
#include "base/Medidas.h"
#include "app/screens/Janela.h"
#include "app/screens/Tela.h"
#include "app/screens/MenuConta.h"
#include "app/screens/TelaAbertura.h"
#include "app/screens/TelaInicio.h"
#include "data/Dados.h"
#include "net/Api.h"
#include "runtime/Device.h"
#include "runtime/Runtime.h"
#include "ui/Botao.h"
#include <QJsonObject>
#include <cmath>

namespace {
// Reads a field that may arrive as a string or as a number; any other type gives an empty string.
// Whole numbers go through qint64 because QString::number(double) keeps six digits: 1234567 would
// become "1.23457e+06". The 1e15 bound keeps the value well inside the range of qint64.
QString texto(const QJsonValue& v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble()) {
        const double d = v.toDouble();
        return d == std::floor(d) && std::abs(d) < 1e15 ? QString::number(qint64(d)) : QString::number(d);
    }
    return {};
}

// The button may be deleted while a request is out; the QPointer is null by then and the call does
// nothing.
void ocupar(QPointer<Botao> b, bool sim)
{
    if (b)
        b->setOcupado(sim);
}
}  // namespace

FluxosConta::FluxosConta(AnfitriaoFluxos& app, EstadoConta& conta) : app_(app), conta_(conta) {}

FluxosConta::~FluxosConta() { encerrar(); }

void FluxosConta::encerrar()
{
    // Dropping the only strong reference makes each wrapper from vivo() do nothing, including
    // those made after this point, whose weak pointer is empty from the start.
    vida_.reset();
    // The delayed steps capture this without vivo(), so they have to be cancelled one by one.
    for (Handle& h : passos_)
        h.cancel();
    passos_.clear();
}

void FluxosConta::iniciarAbertura()
{
    if (!vida_)
        return;
    if (TelaAbertura* a = app_.abertura())
        a->passo(QStringLiteral("Conferindo a versão do app…"), 12);
    // The version refusal (426) is handled before the general failure, since it needs its own
    // window with a download button. Each failure ends the chain here, leaving the opening screen
    // with its error text.
    Api::servidores(vivo([this](bool ok, const QJsonValue& dados, int status, const QString& msg) {
        const QJsonObject o = dados.toObject();
        if (status == 426) {
            QString url = texto(o.value(QStringLiteral("url")));
            if (url.isEmpty())
                url = Api::base() + QStringLiteral("/downloads");
            if (TelaAbertura* a = app_.abertura())
                a->erro(QStringLiteral("Atualização necessária"));
            app_.abrirJanela(Janela::aviso(
                QStringLiteral("Atualização necessária"),
                QStringLiteral("Saiu uma versão nova do app Vornak. Baixe e instale por cima desta: as suas contas "
                               "continuam salvas."),
                {{QStringLiteral("Sair"), Botao::Tipo::Normal, [] { Runtime::device().exit(0); }},
                 {QStringLiteral("Baixar agora"), Botao::Tipo::Ouro, [url] { Runtime::device().openUrl(url); }}},
                QStringLiteral("alerta"), false));
            return;
        }
        // An empty array passes this test: start-up goes on and the sweep finishes at once with no
        // server up.
        if (!ok || !o.value(QStringLiteral("servers")).isArray()) {
            if (TelaAbertura* a = app_.abertura())
                a->erro(msg.isEmpty() ? QStringLiteral("Falha ao conectar ao servidor.") : msg);
            return;
        }
        conta_.definirServidores(Servidor::lista(o.value(QStringLiteral("servers"))));
        if (TelaAbertura* a = app_.abertura())
            a->passo(QStringLiteral("Carregando contas…"), 45);
        // The list must be stored before this step, because the sweep reads it from the account
        // state. The sweep starts 200 ms later, and the automatic login 520 ms after the last
        // server has answered.
        passos_.push_back(Runtime::clock().after(200, [this] {
            if (TelaAbertura* a = app_.abertura())
                a->passo(QStringLiteral("Consultando os servidores…"), 70);
            consultarServidores([this] {
                if (TelaAbertura* a = app_.abertura())
                    a->pronto(QStringLiteral("Pronto"));
                passos_.push_back(Runtime::clock().after(520, [this] { entrarAutomatico(); }));
            });
        }));
    }));
}

// Tries the first saved account. With no account, or none with a readable password, it opens the
// login screen without a message; when the site refuses the login, it opens that screen with the
// reason and the user name.
void FluxosConta::entrarAutomatico()
{
    const QList<Conta>& contas = Dados::contas();
    const std::optional<Conta> conta = contas.isEmpty() ? std::nullopt : std::optional<Conta>(contas.first());
    Dados::senhaDe(conta, vivo([this, conta](const std::optional<QString>& senha) {
        if (!conta || !senha) {
            app_.mostrarEntrar();
            return;
        }
        if (TelaAbertura* a = app_.abertura())
            a->passo(QStringLiteral("Entrando como ") + (conta->nome.isEmpty() ? conta->usuario : conta->nome)
                         + QStringLiteral("…"),
                     100);
        // The name is copied out so that the failure callback can still pass it to the login
        // screen.
        const QString usuarioConta = conta->usuario;
        entrarConta(usuarioConta, *senha, true, [this, usuarioConta](bool ok, const QString& msg) {
            if (!ok)
                app_.mostrarEntrar(msg, Controles::Mensagem::Erro, usuarioConta);
        });
    }));
}

// Asks all servers at the same time and calls pronto once, after the last answer. If the flows end
// before that, pronto is not called.
void FluxosConta::consultarServidores(std::function<void()> pronto)
{
    // A copy, so the loop and its positions hold even if the account state gets another list
    // meanwhile.
    const QList<Servidor> servidores = conta_.servidores();
    if (servidores.isEmpty()) {
        conta_.resumir(false, 0);
        if (pronto)
            pronto();
        return;
    }
    // The shared counter starts at the full count before any request goes out, so an early answer
    // cannot finish the sweep.
    auto faltam = std::make_shared<int>(int(servidores.size()));
    for (int i = 0; i < servidores.size(); ++i) {
        const QString url = servidores[i].requestUrl;
        Api::estado(url, vivo([this, i, url, faltam, pronto](bool noAr, int jogadores, bool) {
            // An answer for a server that has left the list is dropped by estadoDe(), but it still
            // counts down below; otherwise the sweep would never finish.
            conta_.estadoDe(i, url, noAr, jogadores);
            if (--*faltam > 0)
                return;
            // The totals come from the list held now, not from the copy. The sum is 64-bit and
            // capped at INT_MAX, so adding several large counts cannot overflow the int that
            // resumir() takes.
            qint64 soma = 0;
            bool algum = false;
            for (const Servidor& s : conta_.servidores()) {
                soma += s.jogadores;
                algum = algum || s.noAr;
            }
            conta_.resumir(algum, int(qMin<qint64>(soma, INT_MAX)));
            if (pronto)
                pronto();
        }));
    }
}

// Logs in, saves the account and fills the account state, then reads the character and shows home.
// On failure the state stays as it was and only fim is told.
void FluxosConta::entrarConta(const QString& usuarioDigitado, const QString& senha, bool lembrar, Resposta fim)
{
    Api::entrar(usuarioDigitado, senha, vivo([=](bool ok, const QJsonValue& dados, int status, const QString& msg) {
        const QJsonObject o = dados.toObject();
        const QString novoToken = texto(o.value(QStringLiteral("token")));
        const QJsonObject user = o.value(QStringLiteral("user")).toObject();
        // A success status is not enough: the answer must also carry a token and a user object.
        if (!ok || !dados.isObject() || novoToken.isEmpty() || !o.value(QStringLiteral("user")).isObject()) {
            QString m = msg;
            // For 401 and 422 a plain wrong-password text replaces the site's message, unless that
            // message speaks of "tentativas", which is kept for the player to read.
            if ((status == 401 || status == 422) && !msg.contains(QLatin1String("tentativas")))
                m = QStringLiteral("Usuário ou senha incorretos. Confira e tente de novo.");
            if (fim)
                fim(false, m.isEmpty() ? QStringLiteral("Não foi possível entrar agora.") : m);
            return;
        }
        QString nome = texto(user.value(QStringLiteral("name")));
        if (nome.isEmpty())
            nome = usuarioDigitado;
        // The saved record comes back with the character last stored for this account, so the
        // state has a nickname and level before the site is asked.
        const Conta c = Dados::lembrarConta(usuarioDigitado, nome, senha, lembrar);
        conta_.entrou(novoToken, texto(user.value(QStringLiteral("u_hash"))), usuarioDigitado, c.nome,
                      c.apelido.value_or(QString()), c.nivel);
        // fim runs before the character is read; home opens only after that read, whether it
        // worked or not.
        if (fim)
            fim(true, QString());
        lerPersonagem([this] { app_.mostrarInicio(); });
    }));
}

// Refreshes the character from the first server in the list. A failed read keeps the nickname and
// level already held, an empty list clears them, and depois runs in both cases. With no servers
// there is nothing to ask, so depois runs at once.
void FluxosConta::lerPersonagem(std::function<void()> depois)
{
    if (conta_.servidores().isEmpty()) {
        if (depois)
            depois();
        return;
    }
    Api::personagens(conta_.servidores().first().requestUrl, conta_.uhash(),
                     vivo([this, depois](bool ok, const QList<Personagem>& lista, int, const QString&) {
                         if (ok) {
                             if (lista.isEmpty())
                                 conta_.personagem(QString(), 0);
                             else
                                 conta_.personagem(lista.first().apelido, lista.first().nivel, lista.first().menino);
                             // The saved account follows the state just set, so the next login
                             // starts from this character.
                             Dados::atualizarPersonagem(conta_.usuario(),
                                                        lista.isEmpty() ? std::nullopt
                                                                        : std::optional<QString>(conta_.personagemApelido()),
                                                        conta_.personagemNivel());
                         }
                         if (depois)
                             depois();
                     }));
}

// Registers and then logs in with the same name and password, saving them. Once the account exists
// fim gets true even if that login fails, because repeating the registration would be wrong; the
// login screen opens instead with a message that the account was created.
void FluxosConta::criarConta(const QString& nome, const QString& email, const QString& senha, Resposta fim)
{
    Api::cadastrar(nome, email, senha, vivo([=](bool ok, const QJsonValue&, int, const QString& msg) {
        if (!ok) {
            if (fim)
                fim(false, msg.isEmpty() ? QStringLiteral("Não foi possível criar a conta agora.") : msg);
            return;
        }
        Log::info(QStringLiteral("conta criada pelo app"));
        entrarConta(nome, senha, true, [this, nome, fim](bool entrou, const QString&) {
            if (!entrou)
                app_.mostrarEntrar(QStringLiteral("Conta criada! Entre com o seu usuário e a senha."), Controles::Mensagem::Ok,
                                   nome);
            if (fim)
                fim(true, QString());
        });
    }));
}

// Logs in again with the saved password and swaps the token. depois runs only on success; with no
// saved password, a refused login or an answer without a token, the session ends and the login
// screen opens.
void FluxosConta::renovarToken(std::function<void()> depois)
{
    // Taken now, so the request and the expiry message speak of the same user even if the state
    // changes before the answer.
    const QString usuario = conta_.usuario();
    auto expirou = [this, usuario] {
        app_.encerrarSessao(QStringLiteral("token vencido"));
        app_.mostrarEntrar(QStringLiteral("A sua sessão expirou. Entre de novo."), Controles::Mensagem::Aviso, usuario);
    };
    Dados::senhaDe(Dados::conta(usuario), vivo([this, usuario, depois, expirou](const std::optional<QString>& senha) {
        if (!senha) {
            expirou();
            return;
        }
        Api::entrar(usuario, *senha, vivo([this, depois, expirou](bool ok, const QJsonValue& dados, int, const QString&) {
            const QJsonObject o = dados.toObject();
            const QString novo = texto(o.value(QStringLiteral("token")));
            if (!ok || novo.isEmpty()) {
                expirou();
                return;
            }
            conta_.renovou(novo, texto(o.value(QStringLiteral("user")).toObject().value(QStringLiteral("u_hash"))));
            if (depois)
                depois();
        }));
    }));
}

// Gets a session key, then the character on the chosen server, and starts the session with both.
// renovado tells that the token was already renewed for this attempt: the first 401 leads to a
// renewal and a second try, while another 401 is shown as an ordinary failure, so the two cannot
// loop.
void FluxosConta::jogar(const Servidor& servidor, Botao* botao, bool renovado)
{
    if (!vida_)
        return;
    // No session starts with memory full; home is shown only if no other screen is up, so the
    // player is not left with an empty stage.
    if (app_.memoriaCheia()) {
        if (!app_.telaAtual())
            app_.mostrarInicio();
        return;
    }
    QPointer<Botao> b(botao);
    ocupar(b, true);
    Api::criarChave(conta_.uhash(), servidor.areaId, conta_.token(),
                    vivo([=](bool ok, const QJsonValue& dados, int status, const QString& msg) {
        if (status == 401 && !renovado) {
            renovarToken([this, servidor, b] { jogar(servidor, b, true); });
            return;
        }
        const QJsonObject o = dados.toObject();
        const QString chave = texto(o.value(QStringLiteral("key")));
        // A missing code or a code of 0, as number or string, is accepted. Any other value refuses
        // the key even when the request itself succeeded: {"code": 3, "key": "x"} fails.
        const bool codigoRuim = o.contains(QStringLiteral("code")) && texto(o.value(QStringLiteral("code"))) != QLatin1String("0");
        if (!ok || !dados.isObject() || codigoRuim || chave.isEmpty()) {
            ocupar(b, false);
            aviso(QStringLiteral("Não foi possível entrar"),
                  msg.isEmpty() ? QStringLiteral("O servidor não abriu a sessão agora. Tente de novo em instantes.") : msg);
            voltarAoInicio();
            return;
        }
        // The character is read again from the chosen server, since the one held may come from the
        // first server in the list.
        Api::personagens(servidor.requestUrl, conta_.uhash(),
                         vivo([=](bool lido, const QList<Personagem>& lista, int, const QString& m) {
            ocupar(b, false);
            if (!lido) {
                aviso(QStringLiteral("Não foi possível entrar"),
                      m.isEmpty() ? QStringLiteral("Não consegui ler o seu personagem. Tente de novo.") : m);
                voltarAoInicio();
                return;
            }
            // No character here yet: the key just received is left unused, and jogar() asks for a
            // new one after the character is created.
            if (lista.isEmpty()) {
                app_.encerrarSessao(QStringLiteral("criar personagem"));
                app_.mostrarPersonagem(servidor);
                return;
            }
            conta_.personagem(lista.first().apelido, lista.first().nivel, lista.first().menino);
            Dados::atualizarPersonagem(conta_.usuario(), conta_.personagemApelido(), conta_.personagemNivel());
            app_.iniciarSessao(servidor, chave);
        }));
    }));
}

// Creates the character and goes straight into the game. It follows the same rule as jogar(): one
// renewal on a 401, then a retry with renovado set.
void FluxosConta::criarPersonagem(const Servidor& servidor, const QString& apelido, bool menino, Resposta fim,
                                  bool renovado)
{
    Api::criarPersonagem(conta_.uhash(), apelido, menino, servidor.areaId, conta_.token(),
                         vivo([=](bool ok, const QJsonValue&, int status, const QString& msg) {
        if (status == 401 && !renovado) {
            renovarToken([=] { criarPersonagem(servidor, apelido, menino, fim, true); });
            return;
        }
        if (!ok) {
            if (fim)
                fim(false, msg.isEmpty() ? QStringLiteral("Não foi possível criar o personagem. Tente de novo.") : msg);
            return;
        }
        Log::info(QStringLiteral("personagem criado pelo app"));
        // A new character is recorded at level 1 without asking the site; jogar() then reads the
        // real list.
        conta_.personagem(apelido, 1, menino);
        Dados::atualizarPersonagem(conta_.usuario(), apelido, 1);
        if (fim)
            fim(true, QString());
        // There is no button to mark as busy, and renovado starts again at false because this is a
        // new attempt.
        jogar(servidor, nullptr, false);
    }));
}

void FluxosConta::aviso(const QString& titulo, const QString& textoAviso)
{
    app_.abrirJanela(Janela::aviso(titulo, textoAviso, {{QStringLiteral("OK"), Botao::Tipo::Ouro, nullptr}},
                                   QStringLiteral("alerta"), true));
}

void FluxosConta::voltarAoInicio()
{
    // Reached after a failed jogar(): a screen that is still up stays as it is under the notice.
    if (!app_.temSessao() && !app_.telaAtual())
        app_.mostrarInicio();
}

void FluxosConta::menuConta(Node* ancora)
{
    if (!vida_)
        return;
    const QRect seguro = app_.seguro();
    // Without an anchor on stage, the menu is placed from a corner 16 units in from the right of
    // the safe area and 48 down.
    QRectF r(0, 0, seguro.width() - Medidas::px(16), Medidas::px(48));
    if (ancora && ancora->onStage())
        // A button is usually a container: its box is its children's.
        r = app_.camadaJanelas()->mapRectFromScene(
            ancora->mapRectToScene(ancora->boundingRect() | ancora->childrenBoundingRect()));
    // The level is shown as at least 1, so a character stored with level 0 reads "Nv. 1". Without
    // a character the line shows the user name.
    const QString detalhe = !conta_.personagemApelido().isEmpty()
                                ? QStringLiteral("Nv. %1 · ").arg(qMax(1, conta_.personagemNivel())) + conta_.personagemApelido()
                                : conta_.usuario();
    app_.abrirJanela(new MenuConta(
        conta_.nomeExibido(), detalhe,
        {{QStringLiteral("Trocar de conta"), QStringLiteral("usuario"), false, [this] { sairDaConta(false); }},
         {QStringLiteral("Configurações"), QStringLiteral("engrenagem"), false, [this] { app_.abrirConfig(); }},
         {QStringLiteral("Sair da conta"), QStringLiteral("sair"), true, [this] { sairDaConta(true); }}},
        r.right(), r.bottom()));
}

// Serves both menu entries. Switching accounts leaves the saved password alone; logging out with
// esquecer saves the record again without a password, so the automatic login cannot use it.
void FluxosConta::sairDaConta(bool esquecer)
{
    if (!vida_)
        return;
    const QString anterior = conta_.usuario();
    // The saved record must change before saiu(), which clears the token that logado() tests.
    if (esquecer && conta_.logado()) {
        if (const std::optional<Conta> c = Dados::conta(anterior))
            Dados::lembrarConta(c->usuario, c->nome, std::nullopt, false);
    }
    conta_.saiu();
    if (esquecer)
        app_.mostrarEntrar(QStringLiteral("Você saiu da conta."), Controles::Mensagem::Ok, anterior);
    else
        app_.mostrarEntrar(QString(), Controles::Mensagem::Erro, QString(), true);
}
