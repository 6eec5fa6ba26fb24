/*
 * Carries one HTTP request from Qt's reply signals to a single callback. Header, byte-count and
 * finish signals lead through statusChegou, conferirTamanho and terminou into concluir, which
 * builds the ApiResultado, writes the log line, lets the reply go and calls back. The flag acabou_
 * keeps the ending single: once it is set, later signals return early. The object then deletes
 * itself through the event loop, so no caller needs to free it.
 */
#include "net/ApiPedido.h"
#include "base/Log.h"
#include "runtime/Runtime.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>

namespace {
// Errors that Qt derives from the HTTP status alone: the answer did arrive.
bool erroDeStatus(QNetworkReply::NetworkError e)
{
    switch (e) {
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::ContentOperationNotPermittedError:
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::AuthenticationRequiredError:
    case QNetworkReply::ContentReSendError:
    case QNetworkReply::ContentConflictError:
    case QNetworkReply::ContentGoneError:
    case QNetworkReply::UnknownContentError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::InternalServerError:
    case QNetworkReply::OperationNotImplementedError:
    case QNetworkReply::ServiceUnavailableError:
    case QNetworkReply::UnknownServerError:
        return true;
    default:
        return false;
    }
}

// An empty result makes concluir fall back to mensagemPorStatus: {"error": 12} shows "12", while
// {"error": {}} under status 404 shows the general text for 404.
QString textoDoErro(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::String: return v.toString();
    case QJsonValue::Double: return QString::number(v.toDouble());
    case QJsonValue::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default: return QString();  // an object or list is no text for the player
    }
}
}  // namespace

ApiPedido::ApiPedido(QObject* dono, QNetworkReply* reply, const QString& nome, bool json, qint64 limite, Fim fim,
                     Progresso progresso)
    : QObject(dono), reply_(reply), nome_(nome), json_(json), limite_(limite), fim_(std::move(fim)),
      progresso_(std::move(progresso))
{
    if (!reply)
        return;
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] { statusChegou(); });
    // Bytes are counted as they arrive, before Qt has buffered the whole answer.
    connect(reply, &QNetworkReply::readyRead, this, [this] {
        if (reply_)
            conferirTamanho(reply_->bytesAvailable());
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 recebidos, qint64 total) {
        // The size check may conclude the request, so acabou_ is read again before progress is
        // reported.
        conferirTamanho(recebidos);
        if (!acabou_ && progresso_)
            Runtime::guard([&] { progresso_(recebidos, total); });
    });
    connect(reply, &QNetworkReply::finished, this, [this] { terminou(); });
}

ApiPedido::~ApiPedido()
{
    // reply_ is still set here only when concluir never ran, as after encerrar or the owner's
    // deletion. The signals go first because abort() emits finished, which would enter terminou
    // during destruction.
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
    }
}

void ApiPedido::recusar(QObject* dono, const QString& nome, const QString& detalhe, bool json, Fim fim)
{
    // The queued call lets the caller finish before fim runs, and having p as its context drops
    // the call if the owner deletes p first.
    auto* p = new ApiPedido(dono, nullptr, nome, json, 0, std::move(fim));
    QMetaObject::invokeMethod(p, [p, detalhe] { p->concluir(false, ApiResultado::Erro::Recusado, detalhe); }, Qt::QueuedConnection);
}

void ApiPedido::encerrar()
{
    acabou_ = true;
    fim_ = nullptr;
    deleteLater();
}

void ApiPedido::statusChegou()
{
    if (!reply_ || acabou_)
        return;
    if (status_ == 0)
        status_ = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A 304 may declare the size of the copy it says is unchanged; it sends no body.
    const QVariant declarado = reply_->header(QNetworkRequest::ContentLengthHeader);
    if (declarado.isValid() && status_ != 304 && status_ != 204)
        conferirTamanho(declarado.toLongLong());
}

void ApiPedido::conferirTamanho(qint64 bytes)
{
    // A size equal to the limit passes: with 1000 allowed, 1000 goes on and 1001 aborts. The
    // disconnect must come before abort(), whose finished signal would otherwise end the request
    // as a network failure.
    if (acabou_ || !reply_ || bytes <= limite_)
        return;
    grande_ = true;
    reply_->disconnect(this);
    reply_->abort();
    concluir(false, ApiResultado::Erro::Grande, QStringLiteral("resposta grande demais, ") + QString::number(bytes) + QStringLiteral(" bytes"));
}

void ApiPedido::terminou()
{
    if (acabou_ || !reply_)
        return;
    statusChegou();
    const QNetworkReply::NetworkError e = reply_->error();
    // A 200 starts as success and a 404 as failure with no cause yet, which concluir turns into
    // Erro::Status. An error with no HTTP status does not count as an answer.
    if (e == QNetworkReply::NoError || (erroDeStatus(e) && status_ != 0))
        concluir(status_ == 0 || (status_ >= 200 && status_ <= 299), ApiResultado::Erro::Nenhum, QString());
    else if (e == QNetworkReply::SslHandshakeFailedError)
        concluir(false, ApiResultado::Erro::Seguranca, QStringLiteral("seguranca: ") + QString::number(int(e)));
    else
        concluir(false, ApiResultado::Erro::Rede, QStringLiteral("rede: ") + QString::number(int(e)));
}

QString ApiPedido::mensagemPorStatus(int status, bool semConexao)
{
    if (status == 0 || semConexao)
        return QStringLiteral("Sem conexão com o servidor. Confira a sua internet e tente de novo.");
    if (status == 429)
        return QStringLiteral("Muitas tentativas. Espere um pouco e tente de novo.");
    if (status >= 500)
        return QStringLiteral("O servidor não respondeu agora (erro ") + QString::number(status)
               + QStringLiteral("). Tente de novo em instantes.");
    return QStringLiteral("Não deu certo (erro ") + QString::number(status) + QStringLiteral("). Tente de novo.");
}

void ApiPedido::concluir(bool ok, ApiResultado::Erro motivo, const QString& causa)
{
    if (acabou_)
        return;
    acabou_ = true;

    ApiResultado r;
    r.ok = ok;
    if (grande_)
        status_ = 0;  // an answer too large to take counts as none
    r.status = status_;
    r.erro = motivo;
    QString detalhe = causa;
    if (reply_ && !grande_) {
        r.corpo = reply_->readAll();
        r.cabecalhos = reply_->rawHeaderPairs();
    }
    // A refused request has an empty body and ok already false, so it keeps its reason instead of
    // becoming Ilegivel.
    if (json_) {
        const QJsonDocument doc = QJsonDocument::fromJson(r.corpo);
        if (doc.isObject())
            r.json = doc.object();
        else if (doc.isArray())
            r.json = doc.array();
        else if (r.ok) {
            // A good status over a body that is no answer (a proxy's page, a cut) is no success.
            r.ok = false;
            r.erro = ApiResultado::Erro::Ilegivel;
            r.msg = QStringLiteral("O servidor mandou uma resposta que o app não entendeu. Tente de novo em instantes.");
            detalhe = QStringLiteral("resposta nao e JSON");
        }
        const QJsonValue erro = r.json.toObject().value(QLatin1String("error"));
        // The site's own error outranks the status: {"error": "x"} under a 200 or a 404 gives
        // Servidor with "x", while a null error is ignored.
        if (!erro.isUndefined() && !erro.isNull()) {
            r.ok = false;
            r.erro = ApiResultado::Erro::Servidor;
            r.msg = textoDoErro(erro);
        }
    }
    r.detalhe = detalhe;
    if (!r.ok && r.erro == ApiResultado::Erro::Nenhum)
        r.erro = ApiResultado::Erro::Status;
    // With status 200 and detail "rede: 5" the player reads the no-connection text rather than
    // "erro 200".
    if (!r.ok && r.msg.isEmpty()) {
        // An answer cut off by the network after a good status is still no answer.
        const bool semConexao = !detalhe.isEmpty() && status_ >= 200 && status_ <= 299;
        r.msg = mensagemPorStatus(status_, semConexao);
    }

    // A 304 answers a revalidation: the kept copy is good, which is a success.
    const bool certo = r.ok || (status_ == 304 && detalhe.isEmpty());
    QString linha = QStringLiteral("api ") + nome_ + (certo ? QStringLiteral(": ok (HTTP ") : QStringLiteral(": falhou (HTTP "))
                    + QString::number(status_);
    if (!detalhe.isEmpty())
        linha += QStringLiteral(", ") + detalhe;
    Log::info(linha + QLatin1Char(')'));

    // The callback may delete the owner and this object with it, so it is moved to a local and
    // called last, when no member is needed any more.
    Fim fim = std::move(fim_);
    fim_ = nullptr;
    if (reply_) {
        reply_->disconnect(this);
        reply_->deleteLater();
        reply_.clear();
    }
    deleteLater();
    if (fim)
        Runtime::guard([&] { fim(r); });
}
