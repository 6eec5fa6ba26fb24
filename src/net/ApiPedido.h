#pragma once
#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <functional>

class QNetworkReply;

// What one request to the site came to.
struct ApiResultado {
    // Why a request failed, for callers that act on it; `detalhe` says it for the log.
    enum class Erro {
        Nenhum,     // ok
        Recusado,   // never sent: the address was refused before any request
        Rede,       // the network failed: no answer, or one cut off
        Seguranca,  // the secure channel could not be set up
        Grande,     // the answer was larger than the request takes
        Status,     // an HTTP error status
        Servidor,   // the site answered with its own error
        Ilegivel,   // a good status over a body that is not the JSON asked for
    };

    bool ok = false;
    Erro erro = Erro::Nenhum;
    QByteArray corpo;   // the answer's body, also of an error answer
    QJsonValue json{QJsonValue::Undefined};  // the parsed answer of a JSON request; undefined when none
    int status = 0;     // HTTP status, 0 when none came
    QString msg;        // a message for the player when ok is false
    QString detalhe;    // for the log: "rede: " or "seguranca: " + code, a refusal's reason; "" when none
    QList<QPair<QByteArray, QByteArray>> cabecalhos;  // the answer's headers as sent
};

// One request in flight: turns every way it can end into exactly one call.
class ApiPedido : public QObject {
    Q_OBJECT
public:
    using Fim = std::function<void(const ApiResultado&)>;
    using Progresso = std::function<void(qint64 recebidos, qint64 total)>;

    // Takes the reply; `json` says whether the answer is parsed as JSON. An
    // answer declared or grown past `limite` bytes is dropped unread and
    // ends the request as if no answer had come (status 0).
    ApiPedido(QObject* dono, QNetworkReply* reply, const QString& nome, bool json, qint64 limite, Fim fim,
              Progresso progresso = nullptr);
    ~ApiPedido() override;

    // A request that could not even be sent; ends with `detalhe` on the next turn of the event loop.
    static void recusar(QObject* dono, const QString& nome, const QString& detalhe, bool json, Fim fim);

    // Drops the request without calling back.
    void encerrar();

    static QString mensagemPorStatus(int status, bool semConexao);
    // Its one call has been made (or it was dropped).
    bool acabou() const { return acabou_; }

private:
    void statusChegou();
    void terminou();
    void conferirTamanho(qint64 bytes);
    void concluir(bool ok, ApiResultado::Erro motivo, const QString& detalhe);

    QPointer<QNetworkReply> reply_;
    QString nome_;
    bool json_;
    qint64 limite_;
    Fim fim_;
    Progresso progresso_;
    int status_ = 0;
    bool acabou_ = false;
    bool grande_ = false;
};
