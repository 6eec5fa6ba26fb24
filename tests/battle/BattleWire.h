/*
 * Plays a battle over the raw protocol and mirrors the server's state from its packets. login()
 * comes first, then start(), which resets the terrain and the livings; after that the caller fires
 * and passes each packet from next() to read(). expect() reads the battle packets it skips but
 * hands back the matching one unread, so the caller still has to read it. aimAtBoss() works from
 * this mirror, so its answer is only as current as the last turn and shot taken in.
 */
#pragma once
#include "GameClient.h"
#include "SiteFixture.h"
#include "protocol/BattleCodes.h"
#include "protocol/BattleFlight.h"
#include "protocol/PacketCodes.h"
#include "protocol/PacketReader.h"
#include "protocol/PacketWriter.h"

// A logged-in game connection of the demo character that speaks the battle
// packets, and keeps its own copy of the map from what the server says.
struct BattleWire {
    struct Living {
        int id = 0, hp = 0, maxHp = 0;
        bool isPlayer = false;
        QPointF pos;
    };
    explicit BattleWire(SiteFixture& fixture) : f(fixture) {}

    bool login()
    {
        const auto [uhash, key] = f.gameKey();
        if (!c.connectTo(f.site->gamePort()))
            return false;
        c.send(PacketCode::LOGIN, PacketWriter().writeUTF(uhash).writeUTF(key).body());
        return GameClient::code(c.next()) == PacketCode::LOGIN;
    }
    // The next battle packet (codes 40-59), skipping the hall's and the pass's.
    QByteArray next()
    {
        for (int i = 0; i < 50; ++i) {
            const QByteArray p = c.next();
            if (p.isEmpty())
                return {};
            const quint16 code = GameClient::code(p);
            if (code >= 40 && code <= 59)
                return p;
        }
        return {};
    }
    // The next battle packet of `code`, reading whatever comes before it.
    QByteArray expect(quint16 code)
    {
        for (int i = 0; i < 20; ++i) {
            const QByteArray p = next();
            if (p.isEmpty() || GameClient::code(p) == code)
                return p;
            read(p);
        }
        return {};
    }
    static PacketReader body(const QByteArray& p) { return PacketReader(p, 20); }
    static QPointF point(PacketReader& in)
    {
        // x goes into a variable first: C++ does not fix the order in which two arguments are
        // evaluated, so two readInt() calls in one argument list could swap x and y.
        const int x = in.readInt();
        return QPointF(x, in.readInt());
    }

    bool start(int mission = 1)
    {
        c.send(PacketCode::BATTLE_START, PacketWriter().writeInt(mission).body());
        // The first battle packet after the request has to be the start; another one makes this
        // false and is dropped unread.
        const QByteArray p = next();
        return GameClient::code(p) == PacketCode::BATTLE_START && read(p);
    }
    void fire(int turnNo, int angle, int power)
    {
        c.send(PacketCode::BATTLE_FIRE, PacketWriter().writeInt(turnNo).writeInt(angle).writeInt(power).body());
    }

    // Takes in what a packet says; false when it is unreadable or a refusal.
    bool read(const QByteArray& p)
    {
        PacketReader in = body(p);
        switch (GameClient::code(p)) {
        case PacketCode::BATTLE_START: {
            if (!in.readBoolean())
                return false;
            battleId = in.readInt();
            // Fields not needed here are still read, to keep the reader lined up with the ones
            // after them.
            in.readInt(), in.readInt(), in.readInt(), in.readInt();
            const int w = in.readInt(), h = in.readInt(), seed = in.readInt();
            // The packet gives the size and a seed, not the ground itself. Later shots dig into
            // this map, so a shot packet that is not read leaves it out of date.
            terrain = BattleTerrain::generate(w, h, seed);
            livings.clear();
            const int n = in.readInt();
            // ok() ends the loop early when the packet is shorter than its count claims.
            for (int i = 0; i < n && in.ok(); ++i) {
                Living l;
                l.id = in.readInt();
                in.readUTF();
                l.isPlayer = in.readBoolean();
                in.readBoolean(), in.readInt();
                l.pos = point(in);
                l.hp = in.readInt();
                l.maxHp = in.readInt();
                livings.append(l);
            }
            break;
        }
        case PacketCode::BATTLE_TURN:
            turn = in.readInt();
            current = in.readInt();
            wind = in.readInt();
            break;
        case PacketCode::BATTLE_SHOT: {
            // The comma operator drops the first number and keeps the second.
            lastShooter = (in.readInt(), in.readInt());
            in.readInt(), in.readInt(), in.readInt(), in.readInt();
            const int n = in.readInt();
            for (int i = 0; i < n && in.ok(); ++i)
                in.readInt(), in.readInt();
            const int x = in.readInt(), y = in.readInt(), r = in.readInt();
            terrain.dig(x, y, r);
            const int hits = in.readInt();
            for (int i = 0; i < hits && in.ok(); ++i) {
                const int id = in.readInt();
                in.readInt();
                const int hp = in.readInt();
                const QPointF pos = point(in);
                for (Living& l : livings)
                    if (l.id == id)
                        l.hp = hp, l.pos = pos;
            }
            ++shots;
            break;
        }
        case PacketCode::BATTLE_END:
            ended = true;
            won = in.readBoolean();
            reason = in.readUTF();
            in.readInt();
            gained = in.readInt();
            total = in.readInt();
            in.readInt();
            in.readInt();
            in.readInt();
            vipExp = in.readInt();
            break;
        default: break;
        }
        return in.ok();
    }
    Living living(int id) const
    {
        for (const Living& l : livings)
            if (l.id == id)
                return l;
        // An unknown id gives a default Living, with id 0 and 0 hp.
        return {};
    }
    QVector<BattleBody> bodies() const
    {
        QVector<BattleBody> b;
        for (const Living& l : livings) {
            // The dead are left out, so aiming does not count them as bodies.
            if (l.hp <= 0)
                continue;
            // pos is the middle of the bottom edge: a player at 300,400 gets a box from 280,350 to
            // 320,400, and a boss at the same spot one from 265,310 to 335,400.
            const double w = l.isPlayer ? 40 : 70, h = l.isPlayer ? 50 : 90;
            b.append({l.id, QRectF(l.pos.x() - w / 2, l.pos.y() - h, w, h)});
        }
        return b;
    }
    // An angle and power that strike the boss from the player's barrel now.
    bool aimAtBoss(int& angle, int& power) const
    {
        // Counts on the player having id 1 and the boss id 2. The shot starts 30 above pos, inside
        // the player's own 50-high box.
        const Living self = living(1);
        return BattleFlight::aim(terrain, bodies(), self.pos - QPointF(0, 30), 2, wind, {55, 50, 60, 45, 65, 40, 70, 75, 35, 80, 30, 85},
                                 angle, power, 1);
    }

    SiteFixture& f;
    GameClient c;
    int battleId = 0, turn = 0, current = 0, wind = 0, lastShooter = 0, shots = 0;
    BattleTerrain terrain;
    QVector<Living> livings;
    bool ended = false, won = false;
    QString reason;
    // These stay at -1 until a BATTLE_END has been read.
    int gained = -1, total = -1, vipExp = -1;
};
