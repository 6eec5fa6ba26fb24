#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>

class Ponte;
class QTcpSocket;
class WebSocketCliente;

// One game connection accepted by the bridge and the WebSocket that
// carries it. Ends once; either side's end ends the other.
class PonteConexao : public QObject {
    Q_OBJECT
public:
    static constexpr int MENSAGENS_NO_LOG = 8;
    // Above this much queued toward one side, the other side is not read.
    static constexpr qint64 LIMITE_FILA = 1024 * 1024;
    static constexpr qint64 LIMITE_LEITURA = 256 * 1024;

    PonteConexao(Ponte& ponte, int numero, QTcpSocket* local);
    ~PonteConexao() override;

    void iniciar();
    void encerrar(const QString& motivo);

    int numero() const { return numero_; }
    bool encerrada() const { return encerrada_; }
    qint64 subiu() const { return subiu_; }
    qint64 desceu() const { return desceu_; }
    // Back-pressure state: what waits for each side and who is held back.
    qint64 filaParaGateway() const;
    qint64 filaParaJogo() const;
    bool retendoJogo() const { return retendoJogo_; }
    bool retendoGateway() const;

private:
    void abrir();
    void lerJogo();
    void aoFimDoJogo();
    void aoAberto();
    void aoMensagem(const QByteArray& m);
    void aoFechado(WebSocketCliente* cliente, const QString& motivo);
    void aoJogoEscreveu();
    void largarCliente();
    QString prefixo() const;

    Ponte& ponte_;
    const int numero_;
    QTcpSocket* local_;
    WebSocketCliente* cliente_ = nullptr;
    QByteArray pendente_;
    bool aberto_ = false;
    bool encerrada_ = false;
    bool retendoJogo_ = false;
    qint64 subiu_ = 0;
    qint64 desceu_ = 0;
    int leituras_ = 0;
    int mensagens_ = 0;
};
