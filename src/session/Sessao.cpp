/*
 * Runs one game session from an empty class space to its teardown. iniciar() opens the app's own
 * module, injecaoCarregada() then connects the hooks and installs the module guard,
 * baixarCarregador() gets the loader from the server or the kept copy, and carregadorAberto() puts
 * its root on the stage. Trouble is reported through erro() or jogoSaiu(), neither of which ends
 * the session; encerrar() does that. Since downloads, timers and queued module notices can arrive
 * after the end, the steps test encerrada_ before they act.
 */
#include "session/Sessao.h"
#include "base/Log.h"
#include "data/CacheCarregador.h"
#include "data/GuardaModulos.h"
#include "net/Api.h"
#include "net/Ponte.h"
#include "runtime/Device.h"
#include "runtime/Node.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "session/AnfitriaoSessao.h"
#include "session/ControleFps.h"
#include "session/TelaCarregamento.h"
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsScene>
#include <QUrl>
#include <cmath>

#ifndef VORNAK_INJECAO_NOME
// The build may define these three names itself; the values here apply only when it does not.
#define VORNAK_INJECAO_NOME "vornak-injecao"
#endif
#ifndef VORNAK_INJECAO_RECURSO
#define VORNAK_INJECAO_RECURSO ":/injecao/vornak-injecao.vmod"
#endif
#ifndef VORNAK_CARREGADOR_ARQUIVO
#define VORNAK_CARREGADOR_ARQUIVO "carregador.vmod"
#endif

const char* const Sessao::MSG_INJECAO = "O app não conseguiu preparar o jogo. Feche e abra de novo.";
const char* const Sessao::MSG_SEGURANCA = "Não foi possível baixar o jogo (segurança).";
const char* const Sessao::MSG_ARQUIVO = "O arquivo do jogo veio com erro. Tente de novo.";
const char* const Sessao::MSG_QUARENTENA =
    "O jogo fechou sozinho enquanto abria. Ele será tentado de novo quando o site mandar uma nova versão.";

namespace {
const char* const SOCKET_MANAGER = "volo.manager.SocketManager";
const char* const STAGE_REFERANCE = "com.lumenfold.toplevel.StageReferance";
const char* const JS_SOCKET = "quarzel.comm.JsSocket";
const char* const LEAVE_PAGE = "volo.manager.LeavePageManager";
const char* const MAIN_LOADING = "loading.MainLoading";
const char* const SOUND_MANAGER = "volo.manager.SoundManager";

// Rounds to the nearest whole number: 1572864 bytes are 1.5 and print as 2.
QString mb(double bytes) { return QString::number(qRound64(bytes / 1048576.0)); }

// Percent-encoding as a URI component: all but letters, digits and - _ . ! ~ * ' ( ).
QString componente(const QString& v) { return QString::fromLatin1(QUrl::toPercentEncoding(v, "!*'()")); }

// A reading below zero counts as 0, so the cost worked out in encerrar() never starts from a
// negative figure.
qint64 memoria()
{
    const qint64 m = Runtime::device().processMemory();
    return m > 0 ? m : 0;
}

// Follows the class to its Instance and on to the socket. Each step may be missing while the game
// is still loading, and the answer is then null.
QObject* socketDoJogo(ClassSpace* espaco)
{
    if (!espaco || !espaco->has(QString::fromLatin1(SOCKET_MANAGER)))
        return nullptr;
    QObject* c = espaco->classObject(QString::fromLatin1(SOCKET_MANAGER));
    QObject* inst = c ? c->property("Instance").value<QObject*>() : nullptr;
    return inst ? inst->property("socket").value<QObject*>() : nullptr;
}
}  // namespace

QString Sessao::nomeInjecao() { return QStringLiteral(VORNAK_INJECAO_NOME); }
QString Sessao::arquivoCarregador() { return QStringLiteral(VORNAK_CARREGADOR_ARQUIVO); }

Sessao::Sessao(AnfitriaoSessao& app, Servidor servidor, QString uhash, QString chave, QObject* parent)
    : QObject(parent), app_(app), servidor_(std::move(servidor)), uhash_(std::move(uhash)), chave_(std::move(chave))
{
}

// Ends a session its owner did not end; after an earlier encerrar() this call returns at once.
Sessao::~Sessao() { encerrar(QStringLiteral("fim do app")); }

// Null when the class is not there, and also before iniciar() makes the space and after encerrar()
// drops it, so callers must test the result.
QObject* Sessao::classe(const char* nome) const
{
    const QString n = QString::fromLatin1(nome);
    return dominio_ && dominio_->has(n) ? dominio_->classObject(n) : nullptr;
}

// Works once per object: a session that has started or ended cannot be started again. It returns
// before anything is loaded; the rest follows from the module's signals or from the timer set
// here.
void Sessao::iniciar()
{
    if (iniciada_ || encerrada_)
        return;
    iniciada_ = true;
    inicio_ = Runtime::clock().now();
    // Measured before the space and the modules exist, so that custoMb_ includes them.
    memoriaAntes_ = memoria();

    dominio_ = std::make_unique<ClassSpace>(app_.espacoApp(), QStringLiteral("sessao"));
    dominio_->setLogSink([](const QString& l) { Log::info(QStringLiteral("sessao: ") + l); });
    app_.fps().setDominio(dominio_.get());

    auto* tela = new TelaCarregamento(app_.espacoApp());
    tela->setDominio(dominio_.get());
    telaCarga_ = tela;
    // The session does not delete the loading screen, so the callback may come after the session
    // is gone; the pointer is then null.
    QPointer<Sessao> eu(this);
    tela->aoTerminar = [eu] {
        if (!eu)
            return;
        eu->telaCarga_.clear();
        eu->app_.fps().setCarregando(false);
        eu->app_.fps().vigiar();
    };
    app_.mostrarCarregamento(tela);
    app_.fps().setCarregando(true);
    app_.fps().vigiar();

    Log::info(QStringLiteral("sessao: %1 (area %2), user %3")
                  .arg(servidor_.serverName, servidor_.areaId.toVariant().toString(), uhash_));

    // Bytes already set in injecaoBytes_ take precedence over the resource built into the app.
    QByteArray bytes = injecaoBytes_;
    if (bytes.isEmpty()) {
        QFile f(QStringLiteral(VORNAK_INJECAO_RECURSO));
        if (f.open(QIODevice::ReadOnly))
            bytes = f.readAll();
    }
    if (bytes.isEmpty()) {
        Log::info(QStringLiteral("sessao: injecao: o modulo %1 nao esta no app").arg(nomeInjecao()));
        erro(QString::fromUtf8(MSG_INJECAO));
        return;
    }
    ModuleOptions op;
    op.name = nomeInjecao();
    op.log = [](const QString& l) { Log::info(l); };
    op.namedLog = false;  // the app's own module writes its lines as the app does
    // Its errors are the session's to log: they do not use up the app's 50.
    op.onError = [](const UncaughtError& e) {
        Log::info(QStringLiteral("sessao: erro no %1: %2").arg(nomeInjecao(), e.message));
    };
    injecao_ = std::make_unique<Module>(dominio_.get(), op);
    // Queued: module notices are handled with no module code on the stack.
    connect(injecao_.get(), &Module::loaded, this, [this] { injecaoCarregada(); }, Qt::QueuedConnection);
    connect(injecao_.get(), &Module::failed, this, [this](const QString& m) { injecaoFalhou(m); }, Qt::QueuedConnection);
    // Covers a module that reports neither success nor failure; injecaoCarregada() cancels the
    // wait.
    vigia_ = Runtime::clock().after(VIGIA_INJECAO_MS, [this] {
        if (injecaoPronta_ || encerrada_)
            return;
        Log::info(QStringLiteral("sessao: o %1 nao abriu em 20 s").arg(nomeInjecao()));
        erro(QString::fromUtf8(MSG_INJECAO));
    });
    // Loading starts last: with the signals connected and the timer running, even a result raised
    // inside load() is heard.
    injecao_->load(bytes);
}

void Sessao::injecaoFalhou(const QString& motivo)
{
    if (encerrada_)
        return;
    Log::info(QStringLiteral("sessao: injecao falhou: ") + motivo);
    erro(QString::fromUtf8(MSG_INJECAO));
}

void Sessao::injecaoCarregada()
{
    injecaoPronta_ = true;
    vigia_.cancel();
    if (encerrada_)
        return;
    QStringList faltando;
    // A missing class is logged but does not stop the session; the hooks below are each tried on
    // their own.
    for (const char* n : {JS_SOCKET, LEAVE_PAGE, MAIN_LOADING}) {
        if (!dominio_->has(QString::fromLatin1(n)))
            faltando.append(QString::fromLatin1(n));
    }
    if (!faltando.isEmpty())
        Log::info(QStringLiteral("sessao: classes trocadas faltando: ") + faltando.join(QStringLiteral(", ")));

    // Holds a single text, so when several hooks fail the log names the last one.
    QString falha;
    QObject* socket = classe(JS_SOCKET);
    QObject* saida = classe(LEAVE_PAGE);
    // The object is known only as a QObject, so signals are matched by name at run time and
    // connect() returns false when the class lacks one. The slots must keep these exact
    // signatures.
    if (!socket || !connect(socket, SIGNAL(fechadoPeloServidor()), this, SLOT(socketFechou()), Qt::QueuedConnection))
        falha = QStringLiteral("JsSocket sem aoFechar");
    // setProperty() returns true only for a property the class declares, which makes this a test
    // for the hook as well as the switch that turns it on.
    if (!saida || !saida->setProperty("aoSairLigado", true)
        || !connect(saida, SIGNAL(aoSair(QString,QString)), this, SLOT(jogoSaiu(QString,QString)), Qt::QueuedConnection))
        falha = QStringLiteral("LeavePageManager sem aoSair");
    PonteDoApp& p = app_.ponteDoApp();
    // The object is kept even when iniciar() gives no port. Later sessions then find it here and
    // go straight to the port test.
    if (!p.ponte) {
        p.ponte = std::make_unique<Ponte>(Api::urlWs());
        p.porta = p.ponte->iniciar(0);
    }
    if (p.porta > 0) {
        // Points the game's socket at the local bridge. The method is looked up by name and
        // argument types, so it must take a QString and an int.
        if (!socket || !QMetaObject::invokeMethod(socket, "desviarPara", Qt::DirectConnection,
                                                  Q_ARG(QString, QStringLiteral("127.0.0.1")), Q_ARG(int, p.porta)))
            falha = QStringLiteral("JsSocket sem desviarPara");
    } else {
        Log::info(QStringLiteral("sessao: a ponte nao abriu; o socket vai ao endereco do ServerList"));
    }
    if (!falha.isEmpty())
        Log::info(QStringLiteral("sessao: ganchos: ") + falha);
    // From here on every module opened into this space is the game's: each is guarded.
    QPointer<Sessao> eu(this);
    // Installed only after the app's own module has opened, which is therefore neither marked nor
    // refused. If the session is gone, the guard refuses rather than let a module open unmarked.
    dominio_->setModuleGuard([eu](const ModuleCheck& m, QString* porque) {
        return eu ? eu->moduloPodeAbrir(m, porque) : false;
    });
    baixarCarregador();
}

// With a kept copy the request carries that copy's date, and the server may answer that nothing
// changed. If this fails for a reason other than security, baixarInteiro_ is set and the request
// is repeated without the copy. The flag is not set back here, so a second failure goes to
// jogoSaiu() instead of looping.
void Sessao::baixarCarregador()
{
    if (encerrada_)
        return;
    std::optional<CacheCarregador::Copia> copia;
    if (!baixarInteiro_)
        copia = CacheCarregador::ler();
    const QString nome = arquivoCarregador();
    // The values are encoded because a raw & or = would split the query: "a&b" is sent as "a%26b".
    const QString endereco = Api::urlCliente() + nome + QStringLiteral("?user=") + componente(uhash_)
                             + QStringLiteral("&key=") + componente(chave_) + QStringLiteral("&config=")
                             + componente(Api::urlConfig());
    Api::Cabecalhos cabecalhos;
    if (copia)
        cabecalhos.append({QByteArrayLiteral("If-Modified-Since"), copia->data.toUtf8()});
    const qint64 comeco = Runtime::clock().now();
    QElapsedTimer relogio;
    relogio.start();
    std::weak_ptr<bool> vivo = vivo_;
    QPointer<Sessao> eu(this);
    auto progresso = [vivo, eu](qint64 recebidos, qint64 total) {
        // Without a known total there is no fraction to show, and dividing by it must be avoided.
        if (vivo.expired() || !eu || eu->encerrada_ || total <= 0)
            return;
        if (eu->telaCarga_)
            eu->telaCarga_->progressoApp(double(recebidos) / double(total));
    };
    // The copy is captured by value, so a 304 opens the very bytes whose date was sent, whatever
    // happens to the cache meanwhile.
    Api::baixar(endereco, cabecalhos, progresso, [vivo, eu, copia, nome, relogio, comeco](const ApiResultado& r) {
        if (vivo.expired() || !eu || eu->encerrada_)
            return;  // a late outcome after the end changes nothing
        const qint64 ms = qMax(relogio.elapsed(), Runtime::clock().now() - comeco);
        const bool comCopia = copia.has_value();
        const auto novamente = [eu] {
            eu->baixarInteiro_ = true;
            eu->baixarCarregador();
        };
        // Tested before the errors, so the copy is used whether or not a 304 counts as ok.
        if (comCopia && r.status == 304) {
            Log::info(QStringLiteral("%1: igual ao guardado no celular (HTTP 304, %2 bytes) em %3 ms")
                          .arg(nome).arg(copia->dados.size()).arg(ms));
            eu->abrirCarregador(copia->dados, true);
            return;
        }
        using Erro = ApiResultado::Erro;
        const bool rede = r.erro == Erro::Rede;
        // Not repeated, even with a kept copy: the same request without the date would go to the
        // same address.
        if (!r.ok && r.erro == Erro::Seguranca) {
            Log::info(QStringLiteral("%1: erro de seguranca").arg(nome));
            eu->erro(QString::fromUtf8(MSG_SEGURANCA));
            return;
        }
        if (!r.ok && (r.erro == Erro::Recusado || r.erro == Erro::Grande)) {
            // The request could not be sent at all, or its answer could not be taken.
            if (comCopia) {
                Log::info(QStringLiteral("%1: pedido com o guardado recusado (%2); baixando inteiro").arg(nome, r.detalhe));
                novamente();
            } else {
                Log::info(QStringLiteral("%1: %2").arg(nome, r.detalhe));
                eu->jogoSaiu(QStringLiteral("queda"), QString());
            }
            return;
        }
        if (!r.ok && (r.status == 0 || rede)) {
            if (comCopia) {
                Log::info(QStringLiteral("%1: erro com o guardado (HTTP %2); baixando inteiro").arg(nome).arg(r.status));
                novamente();
            } else {
                Log::info(QStringLiteral("%1: erro de rede (HTTP %2)").arg(nome).arg(r.status));
                eu->jogoSaiu(QStringLiteral("queda"), QString());
            }
            return;
        }
        // An answer such as 404, or a body below MIN_BYTES, is handled like a lost connection.
        // Status 0 gets this far only with ok set, and then the size alone decides.
        if ((r.status != 0 && r.status != 200) || r.corpo.size() < CacheCarregador::MIN_BYTES) {
            Log::info(QStringLiteral("%1: HTTP %2, %3 bytes").arg(nome).arg(r.status).arg(r.corpo.size()));
            if (comCopia)
                novamente();
            else
                eu->jogoSaiu(QStringLiteral("queda"), QString());
            return;
        }
        Log::info(QStringLiteral("%1: %2 bytes em %3 ms%4")
                      .arg(nome).arg(r.corpo.size()).arg(ms)
                      .arg(comCopia ? QStringLiteral(" (mudou no servidor)") : QString()));
        const auto data = CacheCarregador::cabecalho(&r.cabecalhos, QStringLiteral("Last-Modified"));
        // Only held for now: carregadorAberto() writes the bytes to the cache once they have
        // proved to open. A missing Last-Modified is stored as an empty date.
        eu->guardarAoAbrir_ = std::make_pair(r.corpo, data.value_or(QString()));
        eu->abrirCarregador(r.corpo, false);
    });
}

// doCache changes nothing about the opening itself; it decides what happens when the bytes do not
// open.
void Sessao::abrirCarregador(const QByteArray& bytes, bool doCache)
{
    if (encerrada_)
        return;
    ModuleOptions op;
    op.name = QStringLiteral("carregador");
    op.file = arquivoCarregador();
    op.log = [](const QString& l) { Log::info(l); };
    carregador_ = std::make_unique<Module>(dominio_.get(), op);
    connect(carregador_.get(), &Module::loaded, this, [this] { carregadorAberto(); }, Qt::QueuedConnection);
    connect(carregador_.get(), &Module::failed, this, [this, doCache](const QString& motivo) {
        Log::info(QStringLiteral("modulo carregado de bytes: %1%2")
                      .arg(motivo, doCache ? QStringLiteral(" (o guardado no celular: apagado, baixando de novo)")
                                           : QString()));
        if (encerrada_)
            return;
        // The failed handle and its pending bytes go first, because baixarCarregador() may lead to
        // new ones.
        carregador_.reset();
        guardarAoAbrir_.reset();
        if (quarentena_)
            return;  // the player is told once, by the guard
        // A bad kept copy is worth one full download. Bytes fresh from the server are not fetched
        // again, or a broken file would be downloaded without end.
        if (doCache) {
            CacheCarregador::apagar();
            baixarInteiro_ = true;
            baixarCarregador();
        } else {
            // Bytes that do not open are never kept, and a copy they came to replace is stale.
            CacheCarregador::apagar();
            erro(QString::fromUtf8(MSG_ARQUIVO));
        }
    }, Qt::QueuedConnection);
    carregador_->load(bytes);
}

void Sessao::carregadorAberto()
{
    // The notice was queued, so the session may have ended or the handle may have been dropped
    // before it arrived.
    if (encerrada_ || !carregador_)
        return;
    Node* raiz = carregador_->services() ? carregador_->services()->display() : nullptr;
    // A module that opens without a root to display counts as a bad file, and its bytes are not
    // written to the cache.
    if (!raiz) {
        erro(QString::fromUtf8(MSG_ARQUIVO));
        return;
    }
    if (guardarAoAbrir_) {
        CacheCarregador::gravar(guardarAoAbrir_->first, guardarAoAbrir_->second);
        guardarAoAbrir_.reset();
    }
    // The game starts once its root is on the stage: the credentials go first.
    raiz->setProperty("_user", uhash_);
    raiz->setProperty("_pass", chave_);
    raiz->setProperty("_configURL", Api::urlConfig());
    // The download address and _pass were the uses of the key in this session, and both are behind
    // it now, so the member is emptied.
    chave_.clear();
    jogo_ = raiz;
    if (telaCarga_) {
        QPointer<Sessao> eu(this);
        // The mark set by moduloPodeAbrir() stays until the screen calls this. With no screen it
        // stays until encerrar().
        telaCarga_->aoSalao = [eu] {
            if (eu)
                eu->limparMarca();
        };
        telaCarga_->carregadorPronto();
    }
    Stage& palco = app_.palco();
    palco.root()->addChildAt(raiz, 0);  // beneath the app's own root
    app_.modoJogo(true);
    // The game can write its stage size at any time, so it is put right after each resize and at
    // each frame's end. Both callbacks capture this and are cancelled in encerrar().
    ouvinteResize_ = palco.onResizeEnd([this] { corrigirStageReferance(); });
    quadro_ = Runtime::clock().onFrameEnd([this] { corrigirStageReferance(); });
    corrigirStageReferance();
    Log::info(QStringLiteral("sessao: carregador pronto em %1 ms; qualidade %2, %3 FPS")
                  .arg(Runtime::clock().now() - inicio_)
                  .arg(palco.quality())
                  .arg(qRound(palco.frameRate())));
}

// Decides for each module the game opens. A refusal leaves its reason in porque; a permitted
// module is marked first. File and digest are judged together, so the same file name with another
// digest is a separate case.
bool Sessao::moduloPodeAbrir(const ModuleCheck& modulo, QString* porque)
{
    if (encerrada_) {
        *porque = QStringLiteral("a sessao acabou");
        return false;
    }
    const QString digesto = GuardaModulos::digesto(modulo.signature);
    if (GuardaModulos::emQuarentena(modulo.file, digesto)) {
        Log::info(QStringLiteral("sessao: modulo em quarentena: %1 (%2)").arg(modulo.file, GuardaModulos::curto(digesto)));
        *porque = QStringLiteral("em quarentena");
        // Several modules may be refused in one session, but the player gets one message.
        if (!quarentena_) {
            quarentena_ = true;
            // Queued: the refused module's load is still on the stack.
            QPointer<Sessao> eu(this);
            QMetaObject::invokeMethod(this, [eu] {
                if (eu)
                    eu->erro(QString::fromUtf8(MSG_QUARENTENA));
            }, Qt::QueuedConnection);
        }
        return false;
    }
    // Marked before the module runs: if the process dies while opening it, limparMarca() is never
    // reached and the mark is not taken off.
    GuardaModulos::marcar(modulo.file, digesto);
    marcado_ = true;
    return true;
}

// Called both from the loading screen and from encerrar(); the flag makes the second call do
// nothing.
void Sessao::limparMarca()
{
    if (!marcado_)
        return;
    marcado_ = false;
    GuardaModulos::limpar();
}

void Sessao::corrigirStageReferance()
{
    if (!jogo_ || !dominio_)
        return;
    // The class may not exist during the first frames, so the lookup is repeated until it succeeds
    // and the result is then kept.
    if (!classeStageReferance_) {
        classeStageReferance_ = classe(STAGE_REFERANCE);
        if (!classeStageReferance_)
            return;
    }
    QObject* c = classeStageReferance_;
    // Writes only on a difference, so the frame callback does not run the property setters for
    // nothing.
    if (c->property("stageWidth").toInt() != LARGURA || c->property("stageHeight").toInt() != ALTURA) {
        c->setProperty("stageWidth", LARGURA);
        c->setProperty("stageHeight", ALTURA);
    }
}

void Sessao::pararSons()
{
    QObject* c = classe(SOUND_MANAGER);
    QObject* som = c ? c->property("instance").value<QObject*>() : nullptr;
    // A sound manager without stopAll() is passed over silently; only a call that fails is logged.
    if (som && som->metaObject()->indexOfMethod("stopAll()") >= 0
        && !QMetaObject::invokeMethod(som, "stopAll", Qt::DirectConnection))
        Log::info(QStringLiteral("sessao: parar os sons: stopAll falhou"));
}

// Reports the game's exit to the app once per session. The session itself stays alive until
// encerrar() is called.
void Sessao::jogoSaiu(const QString& tipo, const QString& mensagem)
{
    if (saidaAvisada_ || encerrada_ || !iniciada_)
        return;
    // Set before the sounds, the screen and aoCair are touched, so a call that comes back here
    // from one of them returns at once.
    saidaAvisada_ = true;
    const QString msg = mensagem;
    // A "queda" with no text, or with one of the two known texts, shows the "atualizacao" screen.
    // A "queda" with other text shows "aviso", as does another tipo even when its message is
    // empty.
    const bool atualizacao = tipo == QLatin1String("queda")
                             && (msg.isEmpty() || msg.startsWith(QStringLiteral("Desculpe, você está desconectado"))
                                 || msg.contains(QLatin1String("kicking out by GM"), Qt::CaseInsensitive));
    const QString tipoTela = atualizacao ? QStringLiteral("atualizacao") : QStringLiteral("aviso");
    Log::info(QStringLiteral("o jogo saiu (%1): tela \"%2\"%3")
                  .arg(tipo, tipoTela, msg.isEmpty() ? QString() : QStringLiteral(", mensagem: ") + msg.left(200)));
    pararSons();
    if (telaCarga_)
        telaCarga_->acabar(QStringLiteral("tela de queda"));
    if (aoCair)
        aoCair(tipoTela, msg);
}

// The game usually has its own word on why it left, so this waits RESERVA_MS for aoSair. If that
// arrives first, saidaAvisada_ is set and the timer does nothing.
void Sessao::socketFechou()
{
    if (encerrada_ || saidaAvisada_)
        return;
    // A second close starts the wait again instead of leaving two timers running.
    reserva_.cancel();
    reserva_ = Runtime::clock().after(RESERVA_MS, [this] {
        if (saidaAvisada_ || encerrada_)
            return;
        Log::info(QStringLiteral("socket fechado sem aviso do jogo: tela de queda pela reserva"));
        jogoSaiu(QStringLiteral("queda"), QString());
    });
}

// Closes a connected socket and reports the exit at once, without the wait in socketFechou(). The
// close notice arrives queued, finds saidaAvisada_ set and is ignored.
void Sessao::simularQueda()
{
    if (QObject* s = socketDoJogo(dominio_.get())) {
        if (s->property("connected").toBool() && !QMetaObject::invokeMethod(s, "close", Qt::DirectConnection))
            Log::info(QStringLiteral("sessao: simular a queda: sem close"));
    }
    jogoSaiu(QStringLiteral("queda"), QString());
}

// Takes the loading screen down and passes the message on. It does not end the session or stop a
// load in progress.
void Sessao::erro(const QString& mensagem)
{
    if (encerrada_)
        return;
    if (telaCarga_)
        telaCarga_->acabar(QStringLiteral("erro"));
    if (aoErro)
        aoErro(mensagem);
}

// The loader goes before the app's own module, because the game runs on classes which that module
// brought into the space.
void Sessao::soltarModulos()
{
    // Deleting a handle unloads at once: nothing of either module is on the stack here, since every
    // notice from them reaches this session queued.
    carregador_.reset();
    injecao_.reset();
}

// The order matters: callbacks are cut off first, then the game is asked to close its socket and
// sounds while its classes still exist, then nodes, modules and class space go, in that order. A
// session that never started passes through too, since the lookups return null without a space.
void Sessao::encerrar(const QString& motivo)
{
    if (encerrada_)
        return;
    encerrada_ = true;
    *vivo_ = false;
    // Replacing the pointer is what makes vivo.expired() true in pending download callbacks; they
    // do not read the value itself.
    vivo_ = std::make_shared<bool>(false);
    Log::info(QStringLiteral("sessao: encerrando (%1)").arg(motivo));
    Stage& palco = app_.palco();
    quadro_.cancel();
    if (ouvinteResize_ >= 0)
        palco.removeListener(ouvinteResize_);
    ouvinteResize_ = -1;
    vigia_.cancel();
    reserva_.cancel();
    if (telaCarga_)
        telaCarga_->acabar(motivo);

    if (QObject* s = socketDoJogo(dominio_.get())) {
        if (s->property("connected").toBool() && !QMetaObject::invokeMethod(s, "close", Qt::DirectConnection))
            Log::info(QStringLiteral("sessao: fechar o socket: sem close"));
    }
    if (QObject* saida = classe(LEAVE_PAGE)) {
        // Switched off and disconnected, so what the game does while unloading is not taken for an
        // exit by the player.
        saida->setProperty("aoSairLigado", false);
        saida->disconnect(this);
    }
    if (QObject* socket = classe(JS_SOCKET)) {
        socket->disconnect(this);
        // Nothing listens on port 1: a late connection of the unloading game goes nowhere.
        if (!QMetaObject::invokeMethod(socket, "desviarPara", Qt::DirectConnection,
                                       Q_ARG(QString, QStringLiteral("127.0.0.1")), Q_ARG(int, 1)))
            Log::info(QStringLiteral("sessao: ganchos: JsSocket sem desviarPara no fim"));
    }
    pararSons();

    // Everything on the stage but the app's own root goes, top first.
    const QList<Node*> filhos = palco.root()->childNodes();
    // The list is a copy, so removing nodes does not shift the indexes. The game's root is skipped
    // because the module that brought it is released right after the loop.
    for (int i = int(filhos.size()) - 1; i >= 0; --i) {
        if (!app_.eDoApp(filhos[i]) && filhos[i] != jogo_)
            filhos[i]->removeFromParent();
    }
    soltarModulos();
    limparMarca();
    jogo_.clear();
    classeStageReferance_.clear();

    app_.fps().soltarJogo();
    if (QGraphicsScene* cena = palco.scene())
        cena->setFocusItem(nullptr);

    // The comparison leaves alone a space that someone else has set since. It must come before the
    // reset, while the address still belongs to this session.
    if (app_.fps().dominio() == dominio_.get())
        app_.fps().setDominio(nullptr);
    dominio_.reset();

    // Collected before measuring, so memory that can already be freed is not counted as the
    // session's cost.
    Runtime::device().collectGarbage();
    const qint64 depois = memoria();
    // Never negative: 300 MB before and 350 after give 50, while 280 after gives 0.
    custoMb_ = qMax(0.0, double(depois - memoriaAntes_) / 1048576.0);
    Log::info(QStringLiteral("sessao: encerrada; memoria %1 MB (antes da sessao %2 MB)").arg(mb(depois), mb(memoriaAntes_)));
}
