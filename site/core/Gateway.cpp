#include "core/Gateway.h"
#include "core/GatewayLink.h"

Gateway::Gateway(QString host, quint16 port, std::function<void(const QString&)> log, QObject* parent)
    : QObject(parent), host_(std::move(host)), port_(port), log_(std::move(log))
{
}

Gateway::~Gateway()
{
    stop();
}

void Gateway::accept(std::unique_ptr<QWebSocket> ws, QTcpSocket* raw)
{
    if (ws->requestUrl().path() != QLatin1String("/ws")) {
        log_(QStringLiteral("gateway: WebSocket recusado em %1").arg(ws->requestUrl().path()));
        QWebSocket* s = ws.release();
        connect(s, &QWebSocket::disconnected, s, &QObject::deleteLater);
        s->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("endereco errado; use /ws"));
        return;
    }
    auto* link = new GatewayLink(std::move(ws), raw, host_, port_, ++counter_, bound_, log_, this);
    links_.insert(link);
    connect(link, &GatewayLink::finished, this, [this, link] {
        links_.remove(link);
        link->deleteLater();
        emit linkClosed();
    });
}

void Gateway::stop()
{
    const QSet<GatewayLink*> all = links_;
    links_.clear();
    for (GatewayLink* l : all)
        delete l;
}

int Gateway::pausedLinks() const
{
    return int(std::count_if(links_.begin(), links_.end(), [](GatewayLink* l) { return l->readingPaused(); }));
}

qint64 Gateway::bufferedBytes() const
{
    qint64 sum = 0;
    for (GatewayLink* l : links_)
        sum += l->buffered();
    return sum;
}
