/*
 * Speaks the client side of WebSocket over a plain or TLS socket. conectar opens the socket,
 * aoConectar sends the upgrade request, and received bytes flow from aoLer through recebido_ to
 * lerCabecalho until open and then to lerQuadros, whose messages reach onMensagem. Sending goes
 * through enviar or enviarDe and ends in escrever. Callbacks run synchronously and may pause,
 * close or delete the client, so the read loop checks a QPointer, fechado_ and pausado_ after
 * them. Closing meets in encerrar, which takes effect once; the callbacks should be set before
 * conectar.
 */
#include "net/WebSocketCliente.h"
#include "net/Desligador.h"
#include "net/QuadroWebSocket.h"
#include "wire/DirectWrite.h"
#include "wire/WebSocketFrame.h"
#include "runtime/Random.h"
#include "runtime/Runtime.h"
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QMetaEnum>
#include <QSslSocket>
#include <QTcpSocket>

namespace {
// Fixed by the WebSocket standard (RFC 6455); the accept value is computed from the key followed
// by this text, so changing it makes lerCabecalho refuse valid gateways.
const char* const GUID = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";

QString versaoApp()
{
    QString v = QCoreApplication::applicationVersion();
    if (v.isEmpty())
        v = QStringLiteral(VORNAK_VERSION);
    return v.isEmpty() ? QStringLiteral("?") : v;
}

QByteArray codigoFechamento(quint16 codigo)
{
    // Close codes travel high byte first: 1000 is 0x03E8 and becomes the bytes 03 E8.
    QByteArray c(2, Qt::Uninitialized);
    c[0] = char(codigo >> 8);
    c[1] = char(codigo);
    return c;
}
}  // namespace

std::unique_ptr<WebSocketCliente> WebSocketCliente::criar(const QString& url, QString& erro)
{
    EnderecoWebSocket e;
    if (!EnderecoWebSocket::analisar(url, e, erro))
        return nullptr;
    return std::unique_ptr<WebSocketCliente>(new WebSocketCliente(e));
}

WebSocketCliente::WebSocketCliente(const EnderecoWebSocket& endereco) : endereco_(endereco) {}

// Closes as fechar does, but without calling onFechado from a destructor.
WebSocketCliente::~WebSocketCliente() { encerrar(QString(), false); }

void WebSocketCliente::conectar()
{
    if (socket_ || fechado_)
        return;
    if (endereco_.seguro) {
        // encrypted, not connected, leads to aoConectar here, so the upgrade request waits for the
        // TLS handshake and conectado_ stays false until then.
        ssl_ = new QSslSocket(this);
        socket_ = ssl_;
        connect(ssl_, &QSslSocket::encrypted, this, [this] { Runtime::guard([this] { aoConectar(); }); });
        connect(ssl_, &QSslSocket::sslErrors, this, [this] { Runtime::guard([this] { aoErrosSsl(); }); });
    } else {
        socket_ = new QTcpSocket(this);
        connect(socket_, &QAbstractSocket::connected, this, [this] { Runtime::guard([this] { aoConectar(); }); });
    }
    // While pausar(true) holds, unread bytes fill this bounded buffer and TCP then slows the
    // gateway.
    socket_->setReadBufferSize(LIMITE_LEITURA);
    connect(socket_, &QIODevice::readyRead, this, [this] { Runtime::guard([this] { aoLer(); }); });
    connect(socket_, &QAbstractSocket::disconnected, this, [this] { Runtime::guard([this] { aoFimRemoto(); }); });
    connect(socket_, &QAbstractSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError e) { Runtime::guard([this, e] { aoErro(e); }); });
    connect(socket_, &QIODevice::bytesWritten, this, [this](qint64 n) { Runtime::guard([this, n] { aoEscrever(n); }); });

    // The deadline spans connecting and the upgrade answer, and is cancelled once open; the
    // QPointer covers a client deleted before it fires.
    QPointer<WebSocketCliente> self(this);
    prazo_ = Runtime::clock().after(TEMPO_CONEXAO_MS, [self] {
        if (self)
            self->aoPrazo();
    });
    if (ssl_)
        ssl_->connectToHostEncrypted(endereco_.host, endereco_.porta);
    else
        socket_->connectToHost(endereco_.host, endereco_.porta);
}

void WebSocketCliente::aoConectar()
{
    if (fechado_ || conectado_)
        return;
    conectado_ = true;
    // Small game packets must not wait on Nagle's algorithm.
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // 16 random bytes give a 24-character key; lerCabecalho needs the same value later to check
    // the answer.
    chave_ = Random::bytes(16).toBase64();
    const QString host = endereco_.valorHost();
    const QString pedido = QStringLiteral("GET ") + endereco_.caminho + QStringLiteral(" HTTP/1.1\r\n")
                           + QStringLiteral("Host: ") + host + QStringLiteral("\r\n")
                           + QStringLiteral("Upgrade: websocket\r\n")
                           + QStringLiteral("Connection: Upgrade\r\n")
                           + QStringLiteral("Sec-WebSocket-Key: ") + QString::fromLatin1(chave_) + QStringLiteral("\r\n")
                           + QStringLiteral("Sec-WebSocket-Version: 13\r\n")
                           + QStringLiteral("Origin: ") + endereco_.origem() + QStringLiteral("\r\n")
                           + QStringLiteral("User-Agent: Tidewell-Android/") + versaoApp() + QStringLiteral("\r\n\r\n");
    socket_->write(pedido.toUtf8());
    socket_->flush();
}

void WebSocketCliente::aoLer()
{
    if (fechado_ || !socket_)
        return;
    ultimoRecebido_ = Runtime::clock().now();
    // The time is noted before this test; the bytes stay in the socket until pausar(false) calls
    // here again.
    if (pausado_)
        return;
    recebido_.lerDe(*socket_);
    // Reached from inside a callback, the running parse loop takes what came.
    if (!lendoQuadros_)
        processar();
}

void WebSocketCliente::processar()
{
    if (!aberto_ && !lerCabecalho())
        return;
    lerQuadros();
}

// Answers true once open; false while waiting or after closing.
bool WebSocketCliente::lerCabecalho()
{
    if (!conectado_) {
        // Bytes before our request was even sent cannot be an answer to it.
        falhar(0, QStringLiteral("o gateway respondeu antes do pedido de WebSocket"));
        return false;
    }
    const QByteArray& bytes = recebido_.bytes();
    const qsizetype achado = bytes.indexOf("\r\n\r\n", recebido_.inicio());
    // fim is counted from the unread start: with 180 header bytes it is 180, and consumir(184)
    // also drops the four bytes that end the header.
    const qsizetype fim = achado < 0 ? -1 : achado - recebido_.inicio();
    // The limit is tested with and without the end found, so a header that never ends cannot grow
    // the buffer endlessly.
    if ((fim < 0 && recebido_.disponivel() > MAX_CABECALHO) || fim > MAX_CABECALHO) {
        falhar(0, QStringLiteral("o gateway mandou um cabecalho grande demais"));
        return false;
    }
    if (fim < 0)
        return false;
    // Copied out before consumir, which may empty the array that bytes refers to. Whatever follows
    // the header stays for lerQuadros.
    const QString cabecalho = QString::fromUtf8(bytes.constData() + recebido_.inicio(), fim);
    recebido_.consumir(fim + 4);

    const QStringList linhas = cabecalho.split(QStringLiteral("\r\n"));
    const QString status = linhas.value(0);
    // The status line must end at twelve characters or go on with a space, so "HTTP/1.1 1010" is
    // no 101.
    const bool eh101 = (status.startsWith(QLatin1String("HTTP/1.1 101")) || status.startsWith(QLatin1String("HTTP/1.0 101")))
                       && (status.size() == 12 || status.at(12) == QLatin1Char(' '));
    if (!eh101) {
        falhar(0, QStringLiteral("o gateway recusou o WebSocket: ") + status);
        return false;
    }
    // Proof that the peer read this very request: Base64 of the SHA-1 of key and GUID.
    const QByteArray esperado =
        QCryptographicHash::hash(chave_ + GUID, QCryptographicHash::Sha1).toBase64();
    bool aceito = false;
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const qsizetype dois = linhas[i].indexOf(QLatin1Char(':'));
        if (dois > 0 && linhas[i].left(dois).trimmed().compare(QLatin1String("Sec-WebSocket-Accept"), Qt::CaseInsensitive) == 0)
            aceito = linhas[i].mid(dois + 1).trimmed().toLatin1() == esperado;
    }
    if (!aceito) {
        falhar(0, QStringLiteral("o gateway respondeu sem o aceite certo do WebSocket"));
        return false;
    }
    if (!respostaValida(linhas)) {
        falhar(0, QStringLiteral("o gateway recusou o WebSocket: ") + status);
        return false;
    }

    // Set before onAberto, because enviar drops data while aberto_ is false and the callback may
    // send at once.
    aberto_ = true;
    prazo_.cancel();
    ultimoRecebido_ = Runtime::clock().now();
    QPointer<WebSocketCliente> self(this);
    ping_ = Runtime::clock().every(INTERVALO_PING_MS, [self] {
        if (self && self->aberto_)
            self->aoPing();
    });
    if (onAberto)
        Runtime::guard(onAberto);
    // The callback may have deleted or closed the client; self is tested first because fechado_
    // belongs to the object.
    return self && !fechado_;
}

// The upgrade must be confirmed, and nothing we did not ask for may be switched on.
bool WebSocketCliente::respostaValida(const QStringList& linhas) const
{
    bool upgrade = false, conexao = false;
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const qsizetype dois = linhas[i].indexOf(QLatin1Char(':'));
        if (dois <= 0)
            continue;
        const QString nome = linhas[i].left(dois).trimmed();
        const QString valor = linhas[i].mid(dois + 1).trimmed();
        if (nome.compare(QLatin1String("Upgrade"), Qt::CaseInsensitive) == 0) {
            upgrade = valor.compare(QLatin1String("websocket"), Qt::CaseInsensitive) == 0;
        } else if (nome.compare(QLatin1String("Connection"), Qt::CaseInsensitive) == 0) {
            // "Connection: keep-alive, Upgrade" is accepted, since one matching entry of the list
            // is enough.
            for (const QString& t : valor.split(QLatin1Char(',')))
                conexao = conexao || t.trimmed().compare(QLatin1String("upgrade"), Qt::CaseInsensitive) == 0;
        } else if (nome.compare(QLatin1String("Sec-WebSocket-Extensions"), Qt::CaseInsensitive) == 0
                   || nome.compare(QLatin1String("Sec-WebSocket-Protocol"), Qt::CaseInsensitive) == 0) {
            // aoConectar offers no extension or subprotocol, so the mere presence of either header
            // is a refusal, whatever its value.
            return false;
        }
    }
    return upgrade && conexao;
}

// Runs at each ping interval. Any bytes seen by aoLer reset the silence, not just a pong; during a
// pause the ping still goes out while the silence is not judged.
void WebSocketCliente::aoPing()
{
    // While we hold the gateway back its silence is ours, not a hang.
    if (!pausado_ && Runtime::clock().now() - ultimoRecebido_ >= SILENCIO_MAXIMO_MS) {
        fechar(QStringLiteral("o gateway parou de responder"));
        return;
    }
    enviarQuadro(WebSocketFrame::PING, QByteArray());
}

void WebSocketCliente::lerQuadros()
{
    // A nested call must not parse: the running loop may hold a frame already taken but not yet
    // delivered, and messages would overtake each other.
    if (lendoQuadros_)
        return;
    QPointer<WebSocketCliente> self(this);
    lendoQuadros_ = true;
    while (self && !fechado_ && !pausado_) {
        QuadroWebSocket quadro;
        qsizetype tamanho = 0;
        QString erro;
        // Fragments count toward the message limit together.
        const qint64 limite = coletando_ ? maximo_ - fragmento_.size() : maximo_;
        const qsizetype pos = recebido_.inicio();
        const auto r = quadro.ler(recebido_.bytes(), pos, limite, tamanho, erro, false);
        if (r == QuadroWebSocket::Leitura::INCOMPLETO)
            break;
        if (r == QuadroWebSocket::Leitura::ERRO_PROTOCOLO) {
            // Cleared before falhar, because onFechado may delete the client and no member may be
            // written after that.
            lendoQuadros_ = false;
            falhar(WebSocketFrame::CLOSE_PROTOCOL, QStringLiteral("erro de protocolo do gateway: ") + erro);
            return;
        }
        // With a limit of 1000 and 600 bytes already collected, a fragment of more than 400 ends
        // here.
        if (r == QuadroWebSocket::Leitura::GRANDE_DEMAIS) {
            lendoQuadros_ = false;
            falhar(WebSocketFrame::CLOSE_TOO_BIG, QStringLiteral("mensagem grande demais do gateway (limite ")
                                                              + QString::number(maximo_) + QStringLiteral(" B)"));
            return;
        }
        const bool ultimo = recebido_.disponivel() == tamanho;
        if (ultimo) {
            // The last frame in the buffer: its payload is the buffer itself,
            // which comes back for the next read once nobody holds it.
            quadro.carga = recebido_.tomarAteOFim(pos + quadro.tamanhoCabeca);
        } else {
            // The copy comes before consumir, which may empty the array. A 7-byte frame at 10 with
            // a 2-byte header yields 5 bytes from 12.
            quadro.carga = recebido_.bytes().mid(pos + quadro.tamanhoCabeca, tamanho - quadro.tamanhoCabeca);
            recebido_.consumir(tamanho);
        }
        tratarQuadro(quadro);
        if (ultimo && self && !fechado_)
            recebido_.devolver(std::move(quadro.carga));
    }
    if (!self)
        return;
    lendoQuadros_ = false;
}

void WebSocketCliente::tratarQuadro(QuadroWebSocket& q)
{
    switch (q.opcode) {
    case WebSocketFrame::CONTINUATION:
        if (!coletando_) {
            falhar(WebSocketFrame::CLOSE_PROTOCOL, QStringLiteral("erro de protocolo do gateway: continuacao sem mensagem"));
            return;
        }
        // Control frames may come between fragments; they leave coletando_ and fragmento_ alone.
        fragmento_.append(q.carga);
        if (q.fin) {
            // The collecting state is reset before delivery, so what the callback sets off finds
            // no half-finished message.
            coletando_ = false;
            const QByteArray m = std::move(fragmento_);
            fragmento_ = QByteArray();
            entregar(m);
        }
        return;
    case WebSocketFrame::TEXT:
    case WebSocketFrame::BINARY:
        if (coletando_) {
            // Dropping the unfinished message would corrupt the carried stream.
            falhar(WebSocketFrame::CLOSE_PROTOCOL,
                   QStringLiteral("erro de protocolo do gateway: mensagem nova antes do fim da anterior"));
            return;
        }
        if (q.fin) {
            entregar(q.carga);
        } else {
            coletando_ = true;
            fragmento_ = std::move(q.carga);
        }
        return;
    case WebSocketFrame::CLOSE:
        // Answered with an empty close frame; the flag keeps encerrar from sending a second one.
        enviarQuadro(WebSocketFrame::CLOSE, QByteArray());
        fechamentoEnviado_ = true;
        fechar(QStringLiteral("o gateway encerrou a ponte"));
        return;
    case WebSocketFrame::PING:
        responderPing(q.carga);
        return;
    default:
        return;  // pong
    }
}

void WebSocketCliente::entregar(const QByteArray& mensagem)
{
    if (onMensagem)
        Runtime::guard([&] { onMensagem(mensagem); });
}

void WebSocketCliente::enviar(const QByteArray& dados)
{
    if (!aberto_ || fechado_)
        return;
    enviarQuadro(WebSocketFrame::BINARY, dados);
}

bool WebSocketCliente::enviarQuadro(quint8 opcode, const QByteArray& carga)
{
    // fechado_ is not tested, because encerrar sends its close frame after setting it. After the
    // remote end nothing is written.
    if (!socket_ || !conectado_ || fimRemoto_)
        return false;
    const QByteArray chave = Random::bytes(4);
    return escrever(WebSocketFrame::clientFrame(opcode, carga, chave.constData()));
}

// Builds the frame in saida_ without a separate payload copy: room for the header is left, the
// payload is read behind it, then header and mask are put on with one key. Returns the bytes taken
// from origem, even if the write then fails.
qint64 WebSocketCliente::enviarDe(QIODevice& origem)
{
    if (!aberto_ || fechado_ || !socket_ || !conectado_ || fimRemoto_)
        return 0;
    const qint64 n = origem.bytesAvailable();
    if (n <= 0)
        return 0;
    // The socket shares the frame it was given until it has written it.
    if (!saida_.isDetached())
        saida_ = QByteArray();
    // The header grows with the length: 100 bytes need 6 with the mask key, 300 need 8.
    const int cabeca = WebSocketFrame::headerBytes(quint64(n), true);
    saida_.resize(cabeca + qsizetype(n));
    const qint64 lidos = origem.read(saida_.data() + cabeca, n);
    if (lidos <= 0)
        return 0;
    if (lidos < n) {
        // Fewer bytes than announced: the header must say what really came.
        enviarQuadro(WebSocketFrame::BINARY, QByteArray(saida_.constData() + cabeca, qsizetype(lidos)));
        return lidos;
    }
    const QByteArray chave = Random::bytes(4);
    WebSocketFrame::writeHeader(saida_.data(), WebSocketFrame::BINARY, quint64(n), chave.constData());
    WebSocketFrame::mask(saida_.data() + cabeca, qsizetype(n), chave.constData());
    escrever(saida_);
    return lidos;
}

bool WebSocketCliente::escrever(const QByteArray& quadro)
{
    // A failed write closes the client; encerrar may try a close frame through here again, and
    // fechado_ stops the second failure.
    if (!DirectWrite::write(*socket_, quadro)) {
        fechar(QStringLiteral("falha ao enviar: ") + socket_->errorString());
        return false;
    }
    entregues_ += quadro.size();
    return true;
}

// entregues_ minus fimDoPong_ is what was handed over after the last pong. If that is 500 and 600
// bytes are still queued, the end of the pong has not left; with 400 queued it is out.
void WebSocketCliente::responderPing(const QByteArray& carga)
{
    // A pong still in the socket's queue: the peer is not reading, so only the
    // answer to the latest ping is kept, to go once that pong is out.
    if (socket_ && socket_->bytesToWrite() > entregues_ - fimDoPong_) {
        pongPendente_ = true;
        cargaPong_ = carga;
        return;
    }
    pongPendente_ = false;
    cargaPong_.clear();
    if (enviarQuadro(WebSocketFrame::PONG, carga))
        fimDoPong_ = entregues_;
}

void WebSocketCliente::aoEscrever(qint64)
{
    if (fechado_)
        return;
    if (pongPendente_ && socket_ && socket_->bytesToWrite() <= entregues_ - fimDoPong_) {
        // Moved out first, as responderPing clears cargaPong_ and would empty its own argument.
        const QByteArray carga = std::move(cargaPong_);
        responderPing(carga);
        if (fechado_)
            return;
    }
    if (onEscrito)
        Runtime::guard(onEscrito);
}

void WebSocketCliente::falhar(quint16 codigo, const QString& motivo)
{
    if (fechado_)
        return;
    // A codigo of 0 marks a failure before opening, when no close frame can be sent yet.
    if (codigo && aberto_) {
        enviarQuadro(WebSocketFrame::CLOSE, codigoFechamento(codigo));
        fechamentoEnviado_ = true;
    }
    fechar(motivo);
}

void WebSocketCliente::pausar(bool pausado)
{
    if (pausado_ == pausado || fechado_) {
        pausado_ = pausado;
        return;
    }
    pausado_ = pausado;
    if (pausado_ || !socket_)
        return;
    QPointer<WebSocketCliente> self(this);
    ultimoRecebido_ = Runtime::clock().now();
    // Called even if the socket is empty: whole frames may have stayed in recebido_ when the loop
    // stopped, and no readyRead would announce them.
    aoLer();
    // A remote end that came during the pause is finished only now, after the held messages.
    if (self && !fechado_ && !pausado_ && fimPendente_)
        aoFimRemoto();
}

qint64 WebSocketCliente::bytesParaEnviar() const { return socket_ ? socket_->bytesToWrite() : 0; }

void WebSocketCliente::aoFimRemoto()
{
    if (fechado_)
        return;
    if (!conectado_) {
        // A TLS peer that hangs up during the TLS handshake.
        aoErro(QAbstractSocket::RemoteHostClosedError);
        return;
    }
    // The peer is gone: nothing more is written to it (a write now would
    // reach a socket Qt is already tearing down).
    fimRemoto_ = true;
    // What the gateway sent before hanging up is still delivered.
    if (pausado_) {
        fimPendente_ = true;
        return;
    }
    QPointer<WebSocketCliente> self(this);
    if (socket_->bytesAvailable() > 0) {
        recebido_.lerDe(*socket_);
        processar();
    }
    if (!self || fechado_)
        return;
    // Delivering the rest can pause the client again; the end then waits for pausar(false) once
    // more.
    if (pausado_) {
        fimPendente_ = true;
        return;
    }
    // Say so when the close cut something off: a frame in half or a message between its fragments.
    QString motivo = QStringLiteral("o servidor fechou a conexao");
    if (aberto_ && !recebido_.vazio())
        motivo += QStringLiteral(" no meio de um quadro (%1 bytes cortados)").arg(recebido_.disponivel());
    else if (aberto_ && coletando_)
        motivo += QStringLiteral(" no meio de uma mensagem (%1 bytes cortados)").arg(fragmento_.size());
    fechar(motivo);
}

void WebSocketCliente::aoErro(QAbstractSocket::SocketError erro)
{
    if (fechado_ || !socket_)
        return;
    if (erro == QAbstractSocket::RemoteHostClosedError && conectado_) {
        aoFimRemoto();
        return;
    }
    // Set before fechar, since the receiver of onFechado asks for it at once.
    falhouNoTls_ = endereco_.seguro && !conectado_;
    fechar(QStringLiteral("erro de rede: ") + socket_->errorString() + sufixoTls());
}

void WebSocketCliente::aoErrosSsl()
{
    if (fechado_ || !ssl_)
        return;
    QStringList textos;
    for (const QSslError& e : ssl_->sslHandshakeErrors())
        textos << e.errorString();
    fechar(QStringLiteral("erro de seguranca: ") + textos.join(QStringLiteral("; ")));
}

void WebSocketCliente::aoPrazo()
{
    if (fechado_ || aberto_)
        return;
    if (!conectado_) {
        falhouNoTls_ = endereco_.seguro;
        fechar(QStringLiteral("erro de rede: tempo esgotado ao conectar") + sufixoTls());
    } else {
        fechar(QStringLiteral("o gateway nao respondeu ao pedido de WebSocket"));
    }
}

QString WebSocketCliente::sufixoTls() const
{
    if (!ssl_)
        return QString();
    const QList<QSslError> erros = ssl_->sslHandshakeErrors();
    // Only the first error is named; valueToKey gives null for a value without a key, hence the
    // "?".
    const char* palavra = erros.isEmpty() ? "NoError"
                                          : QMetaEnum::fromType<QSslError::SslError>().valueToKey(erros.first().error());
    return QStringLiteral(" (certificado: ") + QString::fromLatin1(palavra ? palavra : "?") + QLatin1Char(')');
}

void WebSocketCliente::fechar(const QString& motivo) { encerrar(motivo, true); }

void WebSocketCliente::encerrar(const QString& motivo, bool avisar)
{
    if (fechado_)
        return;
    // Set first: the steps below can fail or call back, and a nested call must return at once.
    fechado_ = true;
    const bool estavaAberto = aberto_;
    aberto_ = false;
    ping_.cancel();
    prazo_.cancel();
    if (socket_) {
        // The close frame goes before the disconnect, while socket_ is still set; desligar then
        // lets queued bytes leave.
        if (estavaAberto && !fechamentoEnviado_) {
            enviarQuadro(WebSocketFrame::CLOSE, codigoFechamento(WebSocketFrame::CLOSE_NORMAL));
            fechamentoEnviado_ = true;
        }
        socket_->disconnect(this);
        Desligador::desligar(socket_);
        socket_ = nullptr;
        ssl_ = nullptr;
    }
    recebido_.limpar();
    saida_ = QByteArray();
    fragmento_.clear();
    // Last, because the receiver may delete the client.
    if (avisar && onFechado)
        Runtime::guard([&] { onFechado(motivo); });
}
