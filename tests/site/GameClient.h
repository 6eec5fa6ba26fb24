#pragma once
#include "protocol/HallCodes.h"
#include "protocol/PacketCodes.h"
#include "protocol/PacketHeader.h"
#include "protocol/PacketReader.h"
#include "protocol/PacketWriter.h"
#include <QByteArray>
#include <QHostAddress>
#include <QTcpSocket>
#include "WaitFor.h"
#include <QTest>
#include <QtEndian>
#include <memory>

// A game client reduced to sending packets and collecting whole ones.
struct GameClient {
    QTcpSocket socket;
    QByteArray buffer;

    bool connectTo(quint16 port)
    {
        socket.connectToHost(QHostAddress::LocalHost, port);
        return waitFor([this] { return socket.state() == QAbstractSocket::ConnectedState; }, 10000);
    }
    void send(quint16 code, const QByteArray& body) { socket.write(PacketHeader::frame(code, body)); }
    // The server's unasked wallet notices (MONEY), kept aside from the answers.
    QList<int> money;

    // The next whole packet other than a MONEY notice, or an empty one when none came.
    QByteArray next()
    {
        for (;;) {
            (void)waitFor([this] {
                buffer += socket.readAll();
                PacketHeader h;
                return PacketHeader::read(buffer, h) == PacketHeader::Parse::Ok && buffer.size() >= qsizetype(h.length);
            }, 10000);
            PacketHeader h;
            if (PacketHeader::read(buffer, h) != PacketHeader::Parse::Ok || buffer.size() < qsizetype(h.length))
                return {};
            const QByteArray p = buffer.left(h.length);
            buffer.remove(0, h.length);
            if (h.code != HallCode::MONEY)
                return p;
            PacketReader in(p, PacketHeader::SIZE);
            in.readInt();
            money.append(in.readInt());
        }
    }
    static quint16 code(const QByteArray& p) { return qFromBigEndian<quint16>(p.constData() + 8); }
    bool closed()
    {
        return waitFor([this] { return socket.state() == QAbstractSocket::UnconnectedState; }, 10000);
    }
};

// The demo character's game connection on `site` (a SiteFixture), logged in
// with a fresh session key and past its LOGIN and HALL packets; null when a
// step failed. What comes next (the pass announcement) is the caller's.
template<class Site>
std::unique_ptr<GameClient> demoNoSalao(Site& site)
{
    const auto [uhash, key] = site.gameKey();
    auto c = std::make_unique<GameClient>();
    if (!c->connectTo(site.site->gamePort()))
        return nullptr;
    c->send(PacketCode::LOGIN, PacketWriter().writeUTF(uhash).writeUTF(key).body());
    if (GameClient::code(c->next()) != PacketCode::LOGIN || GameClient::code(c->next()) != PacketCode::HALL)
        return nullptr;
    return c;
}
