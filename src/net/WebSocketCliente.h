#pragma once
#include "net/BufferEntrada.h"
#include "net/EnderecoWebSocket.h"
#include "runtime/Clock.h"
#include <QAbstractSocket>
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QSslSocket;
class QuadroWebSocket;

// Our own WebSocket client (RFC 6455, version 13) over a plain or TLS socket.
// Carries binary messages; every way the connection can end reaches
// `onFechado` exactly once with a reason text.
class WebSocketCliente : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 TEMPO_CONEXAO_MS = 20000;
    static constexpr qint64 INTERVALO_PING_MS = 25000;
    // Nothing at all received for this long: the gateway is taken for gone.
    static constexpr qint64 SILENCIO_MAXIMO_MS = 2 * INTERVALO_PING_MS;
    static constexpr qint64 MAX_MENSAGEM = 16 * 1024 * 1024;
    static constexpr qsizetype MAX_CABECALHO = 16 * 1024;
    // What the socket may hold unread while we are paused.
    static constexpr qint64 LIMITE_LEITURA = 256 * 1024;

    // Null with `erro` set when the address is not a usable ws/wss address.
    static std::unique_ptr<WebSocketCliente> criar(const QString& url, QString& erro);
    ~WebSocketCliente() override;

    void conectar();
    void enviar(const QByteArray& dados);
    // Sends all that `origem` holds now as one message, read straight into
    // the frame. Answers the bytes carried.
    qint64 enviarDe(QIODevice& origem);
    void fechar(const QString& motivo = QStringLiteral("fechado pelo app"));

    // Back-pressure: while paused nothing is read, so the peer is slowed by TCP.
    void pausar(bool pausado);
    bool pausado() const { return pausado_; }
    qint64 bytesParaEnviar() const;

    bool falhouNoTls() const { return falhouNoTls_; }
    bool aberto() const { return aberto_; }
    bool fechado() const { return fechado_; }
    const EnderecoWebSocket& endereco() const { return endereco_; }
    void definirMaximoMensagem(qint64 bytes) { maximo_ = bytes; }

    std::function<void()> onAberto;
    std::function<void(const QByteArray&)> onMensagem;
    std::function<void(const QString&)> onFechado;
    std::function<void()> onEscrito;  // some queued bytes reached the network

private:
    explicit WebSocketCliente(const EnderecoWebSocket& endereco);

    void aoConectar();
    void aoLer();
    void aoFimRemoto();
    void aoErro(QAbstractSocket::SocketError erro);
    void aoErrosSsl();
    void aoPrazo();
    void processar();
    bool lerCabecalho();
    void lerQuadros();
    void tratarQuadro(QuadroWebSocket& quadro);
    void entregar(const QByteArray& mensagem);
    bool enviarQuadro(quint8 opcode, const QByteArray& carga);
    bool escrever(const QByteArray& quadro);
    void responderPing(const QByteArray& carga);
    void aoEscrever(qint64 bytes);
    void aoPing();
    bool respostaValida(const QStringList& linhas) const;
    void falhar(quint16 codigo, const QString& motivo);
    QString sufixoTls() const;
    void encerrar(const QString& motivo, bool avisar);

    EnderecoWebSocket endereco_;
    QAbstractSocket* socket_ = nullptr;
    QSslSocket* ssl_ = nullptr;
    bool conectado_ = false;
    bool aberto_ = false;
    bool fechado_ = false;
    bool falhouNoTls_ = false;
    bool pausado_ = false;
    bool fimPendente_ = false;
    bool fimRemoto_ = false;
    bool lendoQuadros_ = false;
    bool fechamentoEnviado_ = false;
    QByteArray chave_;
    BufferEntrada recebido_;
    QByteArray saida_;  // the last data frame built, reused once the socket has let go of it
    QByteArray fragmento_;
    bool coletando_ = false;
    qint64 maximo_ = MAX_MENSAGEM;
    // Bytes handed to the socket and bytes it has written, to tell whether
    // our last pong is still queued; only the answer to the latest ping waits.
    qint64 entregues_ = 0;
    qint64 escritos_ = 0;
    qint64 fimDoPong_ = 0;
    bool pongPendente_ = false;
    QByteArray cargaPong_;
    qint64 ultimoRecebido_ = 0;
    Handle ping_;
    Handle prazo_;
};
