#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QList>

class QTcpServer;
class PonteConexao;

// Local TCP bridge: listens on 127.0.0.1 and carries each game connection
// over its own WebSocket to the gateway, bytes unchanged both ways.
class Ponte : public QObject {
    Q_OBJECT
public:
    static const char* const HOST_LOCAL;
    static const char* const FACILIDADE;  // the listening facility named in the log

    explicit Ponte(const QString& gateway, QObject* parent = nullptr);
    ~Ponte() override;

    static bool suportada();
    static QString mascarar(const QString& endereco);

    // The port listened on, or -1 when no listening was possible.
    int iniciar(int portaPreferida);
    // Closes the listener; open connections go on.
    void parar();
    // Closes the listener and ends every connection.
    void encerrar();

    int porta() const { return porta_; }
    bool semTls() const { return semTls_; }
    int contador() const { return contador_; }
    int conexoesAbertas() const;
    PonteConexao* conexao(int numero) const;  // null once it has ended
    QString gateway() const { return gateway_; }
    // The gateway address, or its plain form once TLS has been given up.
    QString urlAtual() const;

private:
    friend class PonteConexao;
    void aoAceitar();
    void marcarSemTls() { semTls_ = true; }

    QString gateway_;
    QTcpServer* ouvinte_ = nullptr;
    int porta_ = -1;
    bool semTls_ = false;
    int contador_ = 0;
    QList<QPointer<PonteConexao>> conexoes_;
};
