/*
 * Keeps the set of open WebSocket links and decides which new sockets get one. adopt() checks the
 * total and per-address caps, then hands the socket to a GatewayLink, which carries the traffic
 * itself; a socket past a cap goes to refuse(). A link reports back through finished(), where both
 * counts are released, and a timer sweep ends links that overstay their state.
 */
#include "gateway/Gateway.h"
#include "common/DescriptorBudget.h"
#include "gateway/WebSocketHandshake.h"
#include <QPointer>

namespace {
constexpr int SWEEP_MS = 1000;
constexpr int REFUSAL_WAIT_MS = 5000;
}

Gateway::Gateway(QString host, quint16 port, std::function<qint64()> now, std::function<void(const QString&)> log,
                 SiteScheduler* timers, QObject* parent)
    : QObject(parent), host_(std::move(host)), port_(port), now_(std::move(now)), log_(std::move(log)), timers_(timers),
      sweep_(timers)
{
    connect(&sweep_, &SiteTimer::timeout, this, &Gateway::checkDeadlines);
    sweep_.start(SWEEP_MS);
    // A link holds two descriptors here and the game server's end a third.
    limits_.maxLinks = qMin(limits_.maxLinks, DescriptorBudget::share(5));
}

Gateway::~Gateway()
{
    stop();
}

void Gateway::adopt(QTcpSocket* socket, const QByteArray& early)
{
    const QString address = socket->peerAddress().toString();
    if (int(links_.size()) >= limits_.maxLinks) {
        refuse(socket, QStringLiteral("limite de %1 WebSockets atingido").arg(limits_.maxLinks));
        return;
    }
    if (perAddress_.value(address) >= limits_.maxPerAddress) {
        refuse(socket, QStringLiteral("limite de %1 WebSockets de %2 atingido").arg(limits_.maxPerAddress).arg(address));
        return;
    }
    auto* link = new GatewayLink(socket, early, host_, port_, ++counter_, limits_, now_, log_, timers_, this);
    links_.insert(link);
    ++perAddress_[address];
    // remove() fails for a link already let go, so its address is counted down once. deleteLater()
    // is needed because the link is still emitting finished() here.
    connect(link, &GatewayLink::finished, this, [this, link, address] {
        if (!links_.remove(link))
            return;
        if (--perAddress_[address] <= 0)
            perAddress_.remove(address);
        link->deleteLater();
        emit linkClosed();
    });
}

void Gateway::refuse(QTcpSocket* socket, const QString& why)
{
    log_(QStringLiteral("gateway: WebSocket recusado (%1)").arg(why));
    socket->setParent(this);
    socket->setReadBufferSize(1);  // nothing more of what it sends is held
    socket->write(WebSocketHandshake::refusal(503, "Service Unavailable",
                                              QStringLiteral("Servidor cheio. Tente de novo em instantes."),
                                              "Retry-After: 5\r\n"));
    // Connected before disconnectFromHost(), which may finish at once. The pointer below turns
    // null if the socket is deleted before the 5-second cut-off.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QPointer<QTcpSocket> s(socket);
    SiteTimer::singleShot(timers_, REFUSAL_WAIT_MS, this, [s] {
        if (s)
            s->abort(), s->deleteLater();
    });
    socket->disconnectFromHost();
}

void Gateway::stop()
{
    sweep_.stop();
    // The containers are emptied before the links are deleted. Deleting a link emits no
    // finished(), so linkClosed() is not sent for these.
    const QSet<GatewayLink*> all = links_;
    links_.clear();
    perAddress_.clear();
    for (GatewayLink* l : all)
        delete l;
}

void Gateway::checkDeadlines()
{
    const qint64 now = now_();
    // Works on a copy, because checkDeadline() can emit finished() at once and so change links_;
    // contains() skips a link removed meanwhile.
    const QSet<GatewayLink*> all = links_;
    for (GatewayLink* l : all) {
        if (links_.contains(l))
            l->checkDeadline(now);
    }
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
