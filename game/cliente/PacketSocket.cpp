/*
 * Turns a byte stream into packets. connectTo() makes a new byte socket and wires its signals;
 * onReadyRead() collects the bytes in buffer_, cuts them by the header's length and announces each
 * packet. A malformed header or wrong checksum ends the connection.
 */
#include "PacketSocket.h"
#include "GameContext.h"
#include "protocol/PacketHeader.h"
#include "sdk/Names.h"

PacketSocket::PacketSocket(GameContext* ctx, QObject* parent) : QObject(parent), ctx_(ctx) {}

bool PacketSocket::connected() const
{
    return js_ && js_->property("connected").toBool();
}

bool PacketSocket::connectTo(const QString& host, int port)
{
    close();
    closing_ = false;
    buffer_.clear();
    QObject* js = ctx_->create(GameName::JsSocket);
    if (!js) {
        ctx_->log(QStringLiteral("sem a classe do socket"));
        return false;
    }
    js->setParent(this);
    js_ = js;
    // By signature text: the byte socket may come from another module.
    QObject::connect(js, SIGNAL(connected()), this, SLOT(onConnected()));
    QObject::connect(js, SIGNAL(closed()), this, SLOT(onClosed()));
    QObject::connect(js, SIGNAL(readyRead()), this, SLOT(onReadyRead()));
    QObject::connect(js, SIGNAL(ioError(QString)), this, SLOT(onIoError(QString)));
    return GameSpace::invoke(js, "connect", host, port);
}

void PacketSocket::close()
{
    if (!js_)
        return;
    // Stays set until the next connectTo(), so onClosed() keeps quiet about a close asked for on
    // this side.
    closing_ = true;
    QObject* js = js_;
    // Cleared first, so code called back during the close already sees no connection. The object
    // is deleted later because close() can run inside one of its own signals.
    js_ = nullptr;
    js->disconnect(this);
    GameSpace::invoke(js, "close");
    js->deleteLater();
}

void PacketSocket::writeBytes(const QByteArray& bytes)
{
    if (!js_)
        return;
    GameSpace::invoke(js_.data(), "writeBytes", bytes);
    GameSpace::invoke(js_.data(), "flush");
}

void PacketSocket::onConnected()
{
    emit connectedToServer();
}

void PacketSocket::onClosed()
{
    if (closing_)
        return;
    ctx_->log(QStringLiteral("socket fechado pelo servidor"));
    emit closedByServer();
}

void PacketSocket::onIoError(const QString& why)
{
    ctx_->log(QStringLiteral("erro no socket: ") + why);
    emit error(why);
}

void PacketSocket::onReadyRead()
{
    if (!js_)
        return;
    buffer_ += GameSpace::call<QByteArray>(js_.data(), "readAll", QByteArray());
    // One read may bring several packets or a piece of one. A receiver of data() may call close(),
    // which clears js_ and ends the loop.
    while (js_) {
        PacketHeader h;
        QString why;
        const PacketHeader::Parse p = PacketHeader::read(buffer_, h, &why);
        if (p == PacketHeader::Parse::Incomplete)
            return;
        if (p == PacketHeader::Parse::Malformed) {
            // A stream out of step cannot be resynchronised: drop the connection.
            ctx_->log(QStringLiteral("pacote invalido do servidor: ") + why);
            buffer_.clear();
            close();
            // close() has cut the signals of the byte socket, so the loss must be announced here.
            emit closedByServer();
            return;
        }
        // With length 50, 30 buffered bytes wait for more; 70 give one packet and leave 20 for the
        // next round.
        if (buffer_.size() < qsizetype(h.length))
            return;
        const QByteArray packet = buffer_.left(h.length);
        buffer_.remove(0, h.length);
        if (!PacketHeader::checksumMatches(packet)) {
            ctx_->log(QStringLiteral("pacote %1 com checksum errado").arg(h.code));
            close();
            emit closedByServer();
            return;
        }
        QObject* pkg = ctx_->create(GameName::PackageIn);
        if (!pkg)
            return;
        GameSpace::invoke(pkg, "load", packet);
        emit data(pkg);
        // The packet lives only during the signal: receivers must read it at once, over a direct
        // connection.
        delete pkg;
    }
}
