/*
 * Pumps bytes between one game's local TCP socket and a WebSocketCliente, unchanged in both
 * directions. iniciar wires the socket and abrir the client; game bytes go through lerJogo,
 * gateway bytes through aoMensagem. Until the WebSocket opens, game bytes wait in pendente_; later
 * the queue of the receiving side decides whether the sending side is read. An end on either side
 * leads to encerrar, which raises encerrada_ and clears local_, so handlers test that flag before
 * touching the socket.
 */
#include "net/PonteConexao.h"
#include "base/Log.h"
#include "net/Desligador.h"
#include "net/Ponte.h"
#include "net/WebSocketCliente.h"
#include "wire/DirectWrite.h"
#include "runtime/Runtime.h"
#include <QPointer>
#include <QTcpSocket>

PonteConexao::PonteConexao(Ponte& ponte, int numero, QTcpSocket* local)
    : QObject(&ponte), ponte_(ponte), numero_(numero), local_(local)
{
    local_->setParent(this);
}

PonteConexao::~PonteConexao()
{
    // Still open when the owner deletes it: both sockets are let go without the log line or the
    // deferred deletion that encerrar adds.
    if (!encerrada_) {
        encerrada_ = true;
        local_->disconnect(this);
        Desligador::desligar(local_);
        largarCliente();
    }
}

QString PonteConexao::prefixo() const { return QStringLiteral("ponte #") + QString::number(numero_); }

void PonteConexao::iniciar()
{
    Log::info(prefixo() + QStringLiteral(": jogo conectou"));
    // A bounded read buffer lets TCP slow the game while we hold back.
    local_->setReadBufferSize(LIMITE_LEITURA);
    // Bursts of small game packets must not wait on Nagle's algorithm.
    local_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(local_, &QIODevice::readyRead, this, [this] { Runtime::guard([this] { lerJogo(); }); });
    connect(local_, &QAbstractSocket::disconnected, this, [this] { Runtime::guard([this] { aoFimDoJogo(); }); });
    connect(local_, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        Runtime::guard([this, e] {
            // The game hanging up is an ordinary end, which still forwards its last bytes; other
            // errors end the connection at once.
            if (e == QAbstractSocket::RemoteHostClosedError)
                aoFimDoJogo();
            else
                encerrar(QStringLiteral("erro no socket local: ") + local_->errorString());
        });
    });
    connect(local_, &QIODevice::bytesWritten, this, [this] { Runtime::guard([this] { aoJogoEscreveu(); }); });
    abrir();
    // Bytes that came before the signals were connected raise no new readyRead. abrir may already
    // have ended the connection, and then local_ is null.
    if (!encerrada_ && local_->bytesAvailable() > 0)
        lerJogo();
}

void PonteConexao::abrir()
{
    const QString url = ponte_.urlAtual();
    Log::info(prefixo() + QStringLiteral(": abrindo ") + Ponte::mascarar(url));
    QString erro;
    std::unique_ptr<WebSocketCliente> novo = WebSocketCliente::criar(url, erro);
    if (!novo) {
        encerrar(erro);
        return;
    }
    WebSocketCliente* c = novo.release();
    c->setParent(this);
    cliente_ = c;
    c->onAberto = [this] { aoAberto(); };
    c->onMensagem = [this](const QByteArray& m) { aoMensagem(m); };
    c->onFechado = [this, c](const QString& motivo) { aoFechado(c, motivo); };
    // Bytes held back by lerJogo give no further signal of their own, so progress on the gateway
    // side resumes the reading.
    c->onEscrito = [this] {
        if (!encerrada_ && local_->bytesAvailable() > 0)
            lerJogo();
    };
    c->conectar();
}

void PonteConexao::lerJogo()
{
    if (encerrada_)
        return;
    // Hold back while the WebSocket still has a full queue to send.
    retendoJogo_ = filaParaGateway() > LIMITE_FILA;
    // Exactly 1048576 queued bytes still pass and one more holds back; unread bytes then fill the
    // socket's 256 KiB buffer, and TCP slows the game.
    if (retendoJogo_)
        return;
    // All that is buffered is taken at once, so its size is known before reading.
    const qint64 n = local_->bytesAvailable();
    if (n <= 0)
        return;
    subiu_ += n;
    ++leituras_;
    if (leituras_ <= MENSAGENS_NO_LOG) {
        Log::info(prefixo() + QStringLiteral(": jogo->servidor ") + QString::number(n) + QStringLiteral(" B (msg ")
                  + QString::number(leituras_) + QLatin1Char(')') + (aberto_ ? QString() : QStringLiteral(" [aguardando WebSocket]")));
    }
    // A failed send can close the client and end this connection inside the call, so nothing may
    // use local_ after it.
    if (aberto_ && cliente_)
        cliente_->enviarDe(*local_);  // read straight into the frame that carries it
    else
        pendente_.append(local_->readAll());
}

void PonteConexao::aoFimDoJogo()
{
    if (encerrada_)
        return;
    // What the game wrote just before closing still goes out.
    if (aberto_ && cliente_ && local_->bytesAvailable() > 0) {
        const QByteArray resto = local_->readAll();
        subiu_ += resto.size();
        cliente_->enviar(resto);
    }
    encerrar(QStringLiteral("o jogo fechou o socket"));
}

void PonteConexao::aoAberto()
{
    if (encerrada_)
        return;
    aberto_ = true;
    Log::info(prefixo() + QStringLiteral(": WebSocket aberto") + (ponte_.semTls() ? QStringLiteral(" (ws:// sem TLS)") : QString()));
    // The waiting bytes go first, before anything newer is read, or the stream would be out of
    // order.
    if (!pendente_.isEmpty()) {
        const QByteArray tudo = std::move(pendente_);
        pendente_ = QByteArray();
        cliente_->enviar(tudo);
    }
    if (!encerrada_ && local_->bytesAvailable() > 0)
        lerJogo();
}

void PonteConexao::aoMensagem(const QByteArray& m)
{
    if (encerrada_)
        return;
    desceu_ += m.size();
    ++mensagens_;
    if (mensagens_ <= MENSAGENS_NO_LOG) {
        Log::info(prefixo() + QStringLiteral(": servidor->jogo ") + QString::number(m.size()) + QStringLiteral(" B (msg ")
                  + QString::number(mensagens_) + QLatin1Char(')'));
    }
    if (!DirectWrite::write(*local_, m)) {
        encerrar(QStringLiteral("falha ao entregar ao jogo: ") + local_->errorString());
        return;
    }
    // The game reads slower than the gateway sends: stop reading the gateway.
    if (cliente_ && local_->bytesToWrite() > LIMITE_FILA)
        cliente_->pausar(true);
}

// The same limit stops and restarts the gateway. Lifting the pause reads at once, so aoMensagem
// may run inside this call and pause again.
void PonteConexao::aoJogoEscreveu()
{
    if (!encerrada_ && cliente_ && cliente_->pausado() && local_->bytesToWrite() <= LIMITE_FILA)
        cliente_->pausar(false);
}

void PonteConexao::aoFechado(WebSocketCliente* cliente, const QString& motivo)
{
    if (encerrada_ || cliente != cliente_)
        return;
    // One failed TLS attempt switches the whole bridge: the mark is kept in ponte_, so urlAtual
    // gives later connections the plain form too. pendente_ survives the retry, and the new client
    // sends what the game already wrote.
    const bool podeTentarSemTls = !aberto_ && cliente->falhouNoTls() && !ponte_.semTls()
                                  && ponte_.gateway().startsWith(QLatin1String("wss:"), Qt::CaseInsensitive);
    if (podeTentarSemTls) {
        ponte_.marcarSemTls();
        Log::info(prefixo() + QStringLiteral(": TLS falhou (") + motivo + QStringLiteral("); tentando ws:// sem TLS"));
        Log::info(prefixo() + QStringLiteral(": AVISO: seguranca rebaixada, o trafego desta ponte segue sem criptografia"));
        largarCliente();
        abrir();
        return;
    }
    encerrar(QStringLiteral("WebSocket: ") + motivo);
}

void PonteConexao::largarCliente()
{
    if (!cliente_)
        return;
    // fechar calls onFechado synchronously, so the callbacks are emptied first. Deletion is
    // deferred because this can run inside a callback of that client.
    WebSocketCliente* c = cliente_;
    cliente_ = nullptr;
    c->onAberto = nullptr;
    c->onMensagem = nullptr;
    c->onFechado = nullptr;
    c->onEscrito = nullptr;
    c->fechar(QStringLiteral("jogo fechou"));
    c->deleteLater();
}

void PonteConexao::encerrar(const QString& motivo)
{
    if (encerrada_)
        return;
    encerrada_ = true;
    Log::info(prefixo() + QStringLiteral(" fechada (") + motivo + QStringLiteral("); jogo->servidor ") + QString::number(subiu_)
              + QStringLiteral(" B, servidor->jogo ") + QString::number(desceu_) + QStringLiteral(" B"));
    local_->disconnect(this);
    Desligador::desligar(local_);
    local_ = nullptr;
    largarCliente();
    deleteLater();
}

qint64 PonteConexao::filaParaGateway() const
{
    // Before opening, the waiting bytes stand for the queue, so one limit serves both phases.
    return aberto_ && cliente_ ? cliente_->bytesParaEnviar() : pendente_.size();
}

qint64 PonteConexao::filaParaJogo() const { return local_ ? local_->bytesToWrite() : 0; }

bool PonteConexao::retendoGateway() const { return cliente_ && cliente_->pausado(); }
