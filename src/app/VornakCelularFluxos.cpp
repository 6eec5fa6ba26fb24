// The controller's launch and account flows, between start-up and the game.
#include "base/Log.h"
#include "base/Medidas.h"
#include "app/VornakCelular.h"
#include "app/screens/Janela.h"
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
// Turns a JSON string or number into text, since the server's fields are accepted in either form.
// Any other kind, including a missing field, gives an empty string, which callers treat as absent.
QString texto(const QJsonValue& v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble()) {
        const double d = v.toDouble();
        // Whole numbers go through qint64 because QString::number(double) keeps six significant
        // digits: 1234567 would become "1.23457e+06". The 1e15 limit keeps the cast within range
        // and the digits exact.
        return d == std::floor(d) && std::abs(d) < 1e15 ? QString::number(qint64(d)) : QString::number(d);
    }
    return {};
}

// Takes a QPointer because the button may be destroyed while a request is pending; a null one is
// skipped.
void ocupar(QPointer<Botao> b, bool sim)
{
    if (b)
        b->setOcupado(sim);
}
}  // namespace

// Starts a chain in which each step begins from the previous one's callback: server list, 200 ms
// pause, state of every server, 520 ms pause, automatic login. The opening screen is tested before
// each progress report because it may be gone by then.
void VornakCelular::iniciarAbertura()
{
    if (encerrado_)
        return;
    if (abertura_)
        abertura_->passo(QStringLiteral("Conferindo a versão do app…"), 12);
    Api::servidores(vivo([this](bool ok, const QJsonValue& dados, int status, const QString& msg) {
        const QJsonObject o = dados.toObject();
        // Status 426 (Upgrade Required) is tested before ok; otherwise a refused app version would
        // be shown as an ordinary connection failure. The chain stops here, with only the choice
        // to quit or download.
        if (status == 426) {
            QString url = texto(o.value(QStringLiteral("url")));
            // If the answer carries no address, the site's own download page is used.
            if (url.isEmpty())
                url = Api::base() + QStringLiteral("/downloads");
            if (abertura_)
                abertura_->erro(QStringLiteral("Atualização necessária"));
            abrirJanela(Janela::aviso(
                QStringLiteral("Atualização necessária"),
                QStringLiteral("Saiu uma versão nova do app Vornak. Baixe e instale por cima desta: as suas contas "
                               "continuam salvas."),
                {{QStringLiteral("Sair"), QStringLiteral("normal"), [] { Runtime::device().exit(0); }},
                 {QStringLiteral("Baixar agora"), QStringLiteral("ouro"), [url] { Runtime::device().openUrl(url); }}},
                QStringLiteral("alerta"), false));
            return;
        }
        // A reply without a servers array counts as a failure even when ok is true. The chain ends
        // with the error on the opening screen, and trying again restarts it from the first step.
        if (!ok || !o.value(QStringLiteral("servers")).isArray()) {
            if (abertura_)
                abertura_->erro(msg.isEmpty() ? QStringLiteral("Falha ao conectar ao servidor.") : msg);
            return;
        }
        servidores = Servidor::lista(o.value(QStringLiteral("servers")));
        if (abertura_)
            abertura_->passo(QStringLiteral("Carregando contas…"), 45);
        passos_.push_back(Runtime::clock().after(200, [this] {
            if (abertura_)
                abertura_->passo(QStringLiteral("Consultando os servidores…"), 70);
            consultarServidores([this] {
                if (abertura_)
                    abertura_->pronto(QStringLiteral("Pronto"));
                passos_.push_back(Runtime::clock().after(520, [this] { entrarAutomatico(); }));
            });
        }));
    }));
}

void VornakCelular::entrarAutomatico()
{
    const QList<Conta>& contas = Dados::contas();
    // Copied out of the list, because the password arrives in a callback and the list may have
    // changed by then. The first saved account is the one used.
    const std::optional<Conta> conta = contas.isEmpty() ? std::nullopt : std::optional<Conta>(contas.first());
    Dados::senhaDe(conta, vivo([this, conta](const std::optional<QString>& senha) {
        // No saved account and no stored password end the same way, at an empty-handed login
        // screen without an error message.
        if (!conta || !senha) {
            mostrarEntrar();
            return;
        }
        if (abertura_)
            abertura_->passo(QStringLiteral("Entrando como ") + (conta->nome.isEmpty() ? conta->usuario : conta->nome)
                                 + QStringLiteral("…"),
                             100);
        const QString usuarioConta = conta->usuario;
        // Only failure needs handling here, with the account's name kept in the form. On success
        // entrarConta() itself goes on to the home screen.
        entrarConta(usuarioConta, *senha, true, [this, usuarioConta](bool ok, const QString& msg) {
            if (!ok)
                mostrarEntrar(msg, QStringLiteral("erro"), usuarioConta);
        });
    }));
}

void VornakCelular::consultarServidores(std::function<void()> pronto)
{
    // With no servers there is no reply to wait for, so the totals are reset and pronto runs
    // before this call returns.
    if (servidores.isEmpty()) {
        servidorNoAr = false;
        jogadoresOnline = 0;
        if (pronto)
            pronto();
        return;
    }
    // The callbacks share this counter, and the one that brings it to 0 computes the totals and
    // calls pronto. With three servers it goes 3, 2, 1, 0, in whatever order the replies come.
    auto faltam = std::make_shared<int>(int(servidores.size()));
    for (int i = 0; i < servidores.size(); ++i) {
        const QString url = servidores[i].requestUrl;
        Api::estado(url, vivo([this, i, url, faltam, pronto](bool noAr, int jogadores, bool) {
            // The list may have been replaced meanwhile: match by address.
            if (i < servidores.size() && servidores[i].requestUrl == url) {
                servidores[i].consultado = true;
                servidores[i].noAr = noAr;
                servidores[i].jogadores = jogadores;
            }
            // Counted down even when the reply no longer matches a list entry; skipping it would
            // leave the counter above 0 and pronto would not run.
            if (--*faltam > 0)
                return;
            // Added up in 64 bits and then capped at INT_MAX, so large counts from several servers
            // cannot overflow the int total.
            qint64 soma = 0;
            bool algum = false;
            for (const Servidor& s : servidores) {
                soma += s.jogadores;
                algum = algum || s.noAr;
            }
            jogadoresOnline = int(qMin<qint64>(soma, INT_MAX));
            servidorNoAr = algum;
            if (pronto)
                pronto();
        }));
    }
}

void VornakCelular::entrarConta(const QString& usuarioDigitado, const QString& senha, bool lembrar, Resposta fim)
{
    Api::entrar(usuarioDigitado, senha, vivo([=](bool ok, const QJsonValue& dados, int status, const QString& msg) {
        const QJsonObject o = dados.toObject();
        const QString novoToken = texto(o.value(QStringLiteral("token")));
        const QJsonObject user = o.value(QStringLiteral("user")).toObject();
        // Success takes a token and a user object as well as ok. The account fields are written
        // only after this test, so a failed login leaves the previous values in place.
        if (!ok || !dados.isObject() || novoToken.isEmpty() || !o.value(QStringLiteral("user")).isObject()) {
            QString m = msg;
            // For 401 and 422 the server's text is replaced by one plain message, unless it
            // mentions "tentativas"; that text is passed on as it came.
            if ((status == 401 || status == 422) && !msg.contains(QLatin1String("tentativas")))
                m = QStringLiteral("Usuário ou senha incorretos. Confira e tente de novo.");
            if (fim)
                fim(false, m.isEmpty() ? QStringLiteral("Não foi possível entrar agora.") : m);
            return;
        }
        token = novoToken;
        uhash = texto(user.value(QStringLiteral("u_hash")));
        usuario = usuarioDigitado;
        QString nome = texto(user.value(QStringLiteral("name")));
        if (nome.isEmpty())
            nome = usuarioDigitado;
        // The returned account carries the nickname and level remembered on the device, so they
        // can be shown even if reading the character below fails.
        const Conta c = Dados::lembrarConta(usuarioDigitado, nome, senha, lembrar);
        nomeExibido = c.nome;
        personagemApelido = c.apelido.value_or(QString());
        personagemNivel = c.nivel;
        // The caller hears of the success before the character is read, and the home screen opens
        // only after that reading ends.
        if (fim)
            fim(true, QString());
        lerPersonagem([this] { mostrarInicio(); });
    }));
}

// Refreshes the nickname and level from the first server in the list. depois runs after success
// and failure alike, because the login flow relies on it to open the home screen.
void VornakCelular::lerPersonagem(std::function<void()> depois)
{
    if (servidores.isEmpty()) {
        if (depois)
            depois();
        return;
    }
    Api::personagens(servidores.first().requestUrl, uhash,
                     vivo([this, depois](bool ok, const QList<Personagem>& lista, int, const QString&) {
                         // On failure the remembered nickname and level stay. An empty list is a
                         // valid answer and clears them, both here and in the saved account.
                         if (ok) {
                             personagemApelido = lista.isEmpty() ? QString() : lista.first().apelido;
                             personagemNivel = lista.isEmpty() ? 0 : lista.first().nivel;
                             Dados::atualizarPersonagem(usuario, lista.isEmpty() ? std::nullopt
                                                                                 : std::optional<QString>(personagemApelido),
                                                        personagemNivel);
                         }
                         if (depois)
                             depois();
                     }));
}

void VornakCelular::criarConta(const QString& nome, const QString& email, const QString& senha, Resposta fim)
{
    Api::cadastrar(nome, email, senha, vivo([=](bool ok, const QJsonValue&, int, const QString& msg) {
        if (!ok) {
            if (fim)
                fim(false, msg.isEmpty() ? QStringLiteral("Não foi possível criar a conta agora.") : msg);
            return;
        }
        Log::info(QStringLiteral("conta criada pelo app"));
        // The account already exists at this point, so a failed login still reports success to
        // fim. The login screen then opens with the new name filled in and a confirmation instead
        // of an error.
        entrarConta(nome, senha, true, [this, nome, fim](bool entrou, const QString&) {
            if (!entrou)
                mostrarEntrar(QStringLiteral("Conta criada! Entre com o seu usuário e a senha."), QStringLiteral("ok"), nome);
            if (fim)
                fim(true, QString());
        });
    }));
}

// Gets a new token by logging in again with the stored password. depois runs only once the new
// token is in place; without a password or a token the user is sent to the login screen instead.
void VornakCelular::renovarToken(std::function<void()> depois)
{
    auto expirou = [this] {
        encerrarSessao(QStringLiteral("token vencido"));
        mostrarEntrar(QStringLiteral("A sua sessão expirou. Entre de novo."), QStringLiteral("aviso"), usuario);
    };
    Dados::senhaDe(Dados::conta(usuario), vivo([this, depois, expirou](const std::optional<QString>& senha) {
        if (!senha) {
            expirou();
            return;
        }
        Api::entrar(usuario, *senha, vivo([this, depois, expirou](bool ok, const QJsonValue& dados, int, const QString&) {
            const QString novo = texto(dados.toObject().value(QStringLiteral("token")));
            if (!ok || novo.isEmpty()) {
                expirou();
                return;
            }
            // Only the token changes; uhash, the name and the character stay as they were.
            token = novo;
            if (depois)
                depois();
        }));
    }));
}

// Checks memory, asks for a session key, reads the character and then hands over to the session
// hook. A failure on the way frees the button, shows a notice and falls back to the home screen if
// no screen is up.
void VornakCelular::jogar(const Servidor& servidor, Botao* botao, bool renovado)
{
    // Tested before any request, so no key is asked for when the hook reports that memory is full.
    if (lig_.memoriaCheia && lig_.memoriaCheia(*this)) {
        if (!telaAtual_)
            mostrarInicio();
        return;
    }
    // The button can be destroyed with its screen before the reply comes, hence the QPointer. The
    // callback copies servidor as well, since the caller's reference may not last.
    QPointer<Botao> b(botao);
    ocupar(b, true);
    Api::criarChave(uhash, servidor.areaId, token,
                    vivo([=](bool ok, const QJsonValue& dados, int status, const QString& msg) {
        // renovado limits this to one renewal. A first 401 renews the token and calls jogar()
        // again with true; a second 401 then falls through to the ordinary failure below.
        if (status == 401 && !renovado) {
            renovarToken([this, servidor, b] { jogar(servidor, b, true); });
            return;
        }
        const QJsonObject o = dados.toObject();
        const QString chave = texto(o.value(QStringLiteral("key")));
        // A missing code is accepted, and so are 0 and "0", which texto() turns into the same
        // text. A code of 3 is refused even if the request itself succeeded.
        const bool codigoRuim = o.contains(QStringLiteral("code")) && texto(o.value(QStringLiteral("code"))) != QLatin1String("0");
        if (!ok || !dados.isObject() || codigoRuim || chave.isEmpty()) {
            ocupar(b, false);
            aviso(QStringLiteral("Não foi possível entrar"),
                  msg.isEmpty() ? QStringLiteral("O servidor não abriu a sessão agora. Tente de novo em instantes.") : msg);
            voltarAoInicio();
            return;
        }
        Api::personagens(servidor.requestUrl, uhash,
                         vivo([=](bool lido, const QList<Personagem>& lista, int, const QString& m) {
            ocupar(b, false);
            if (!lido) {
                aviso(QStringLiteral("Não foi possível entrar"),
                      m.isEmpty() ? QStringLiteral("Não consegui ler o seu personagem. Tente de novo.") : m);
                voltarAoInicio();
                return;
            }
            // An empty list is a successful reading for an account with no character on this
            // server, so it leads to the creation screen rather than an error.
            if (lista.isEmpty()) {
                encerrarSessao(QStringLiteral("criar personagem"));
                mostrarPersonagem(servidor);
                return;
            }
            personagemApelido = lista.first().apelido;
            personagemNivel = lista.first().nivel;
            Dados::atualizarPersonagem(usuario, personagemApelido, personagemNivel);
            if (lig_.iniciarSessao) {
                lig_.iniciarSessao(*this, servidor, chave);
                return;
            }
            // No game session in this build yet: say so plainly and go home, rather than leave a spinner.
            Log::info(QStringLiteral("sessao: chave recebida para ") + servidor.serverName
                      + QStringLiteral(", mas o jogo ainda nao abre neste app"));
            // The home screen is opened only if it is not already the current one, which avoids
            // building it again under the notice.
            if (!qobject_cast<TelaInicio*>(telaAtual_.data()))
                mostrarInicio();
            aviso(QStringLiteral("Jogo indisponível"),
                  QStringLiteral("A sua entrada em ") + servidor.serverName
                      + QStringLiteral(" foi aceita, mas esta versão do app ainda não abre o jogo."));
        }));
    }));
}

void VornakCelular::criarPersonagem(const Servidor& servidor, const QString& apelido, bool menino, Resposta fim,
                                    bool renovado)
{
    Api::criarPersonagem(uhash, apelido, menino, servidor.areaId, token,
                         vivo([=](bool ok, const QJsonValue&, int status, const QString& msg) {
        // The same single renewal as in jogar(): the second attempt carries true and cannot renew
        // again.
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
        // A new character is recorded at level 1 directly, without another reading; jogar() below
        // reads the list again anyway.
        personagemApelido = apelido;
        personagemNivel = 1;
        Dados::atualizarPersonagem(usuario, apelido, 1);
        if (fim)
            fim(true, QString());
        // renovado is left at false here, so entering the game has a token renewal of its own even
        // if creating the character used one.
        jogar(servidor);
    }));
}

void VornakCelular::aviso(const QString& titulo, const QString& textoAviso)
{
    abrirJanela(Janela::aviso(titulo, textoAviso, {{QStringLiteral("OK"), QStringLiteral("ouro"), nullptr}},
                              QStringLiteral("alerta"), true));
}

void VornakCelular::voltarAoInicio()
{
    // Does nothing when a screen is already up, so after a failed attempt the user stays where
    // they were and sees the notice there.
    if (!temSessao() && !telaAtual_)
        mostrarInicio();
}

void VornakCelular::encerrarSessao(const QString& motivo)
{
    // No game session runs in this build yet; nothing to end.
    Q_UNUSED(motivo);
}

void VornakCelular::menuConta(Node* ancora)
{
    // The fallback box when there is no anchor on the stage: its right edge lies 16 units, scaled
    // by px(), inside the usable width, and its bottom is at 48.
    QRectF r(0, 0, seguro_.width() - Medidas::px(16), Medidas::px(48));
    // The box goes from the anchor's coordinates to the scene and from there to the window layer,
    // where the menu is placed by its right and bottom edges.
    if (ancora && ancora->onStage())
        // A button is usually a container: its box is its children's.
        r = camadaJanelas_->mapRectFromScene(ancora->mapRectToScene(ancora->boundingRect() | ancora->childrenBoundingRect()));
    // With a nickname known the line shows the level, raised to at least 1: a stored 0 reads "Nv.
    // 1". Without one it shows the user name.
    const QString detalhe = !personagemApelido.isEmpty()
                                ? QStringLiteral("Nv. %1 · ").arg(qMax(1, personagemNivel)) + personagemApelido
                                : usuario;
    abrirJanela(new MenuConta(nomeExibido, detalhe,
                              {{QStringLiteral("Trocar de conta"), QStringLiteral("usuario"), false, [this] { sairDaConta(false); }},
                               {QStringLiteral("Configurações"), QStringLiteral("engrenagem"), false, [this] { abrirConfig(); }},
                               {QStringLiteral("Sair da conta"), QStringLiteral("sair"), true, [this] { sairDaConta(true); }}},
                              r.right(), r.bottom()));
}

// Leaves the account in two ways: with esquecer the stored password is dropped and the name stays
// in the form; without it the saved account is left alone and the form opens blank for another
// one.
void VornakCelular::sairDaConta(bool esquecer)
{
    const QString anterior = usuario;
    if (esquecer && !token.isEmpty()) {
        // Saving the account again with no password and lembrar false is what makes the device
        // forget it. This has to use usuario and the token before the session fields are cleared.
        if (const std::optional<Conta> c = Dados::conta(usuario))
            Dados::lembrarConta(c->usuario, c->nome, std::nullopt, false);
    }
    token.clear();
    uhash.clear();
    personagemApelido.clear();
    personagemNivel = 0;
    if (esquecer)
        mostrarEntrar(QStringLiteral("Você saiu da conta."), QStringLiteral("ok"), anterior);
    else
        mostrarEntrar(QString(), QStringLiteral("erro"), QString(), true);
}
