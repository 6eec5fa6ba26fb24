/*
 * Turns season, player and progress records into the bodies of the pass replies. The functions
 * keep no state and do not touch the store: PassService loads or updates the records, then passes
 * them in to be written. Every body starts with its kind byte, and lists are preceded by their
 * length. Fields carry no names, so their order and width are the contract with the client.
 */
#include "game/PassReplies.h"
#include "protocol/PassCodes.h"
#include "protocol/PacketWriter.h"
#include <QDateTime>
#include <limits>

namespace {
// Amounts kept in 64 bits go out as ints; a value past the wire's range is shown at its top.
qint32 wire(qint64 v)
{
    // Bounded at both ends: 3000000000 goes out as 2147483647, while an ordinary negative value
    // passes unchanged.
    return qint32(qBound(qint64(std::numeric_limits<qint32>::min()), v, qint64(std::numeric_limits<qint32>::max())));
}

QDateTime date(qint64 ms)
{
    // UTC keeps the calendar fields independent of the machine's time zone.
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

void rewards(PacketWriter& w, const QList<PassReward>& list)
{
    // An empty list still writes its 0, which keeps the reader in step with what follows.
    w.writeInt(qint32(list.size()));
    for (const PassReward& r : list)
        w.writeInt(r.templateId).writeInt(r.qtd).writeInt(r.dias);
}
}

QByteArray PassReplies::open(int estado, int versao)
{
    return PacketWriter().writeByte(PassCode::OPEN).writeInt(estado).writeInt(versao).body();
}

QByteArray PassReplies::state(const PassSeason& s, const PassPlayer& p, qint64 now, int estado)
{
    PacketWriter w;
    // Inserting, removing or swapping a write here shifts the meaning of every later field. The
    // level and the points within it are worked out from the player and the season together, so
    // both must come from the same load.
    w.writeByte(PassCode::STATE)
        .writeInt(s.temporada)
        .writeInt(estado)
        .writeInt(p.nivel(s))
        .writeInt(p.pontosNoNivel(s))
        .writeInt(s.pontosPorNivel)
        .writeInt(s.nivelMax)
        .writeInt(wire(p.pontos))
        .writeInt(wire(p.pontosLoja))
        .writeInt(p.premium)
        .writeInt(p.resgatadoGratis)
        .writeInt(p.resgatadoPremium)
        .writeInt(s.semanaAtual(now))
        .writeInt(s.semanas)
        .writeDate(date(s.inicio))
        .writeDate(date(s.fim()))
        .writeDate(date(s.fimResgate()))
        .writeInt(s.precoHeroi)
        .writeInt(s.precoLenda)
        .writeInt(s.bonusHeroi)
        .writeInt(s.bonusLenda)
        .writeInt(s.brindeLenda)
        .writeInt(s.cartaoHeroi)
        .writeInt(s.cartaoLenda)
        .writeBoolean(s.compraNivel)
        .writeInt(s.precoNivel);
    return w.body();
}

QByteArray PassReplies::missions(const PassSeason& s, const QHash<int, PassProgress>& progress)
{
    PacketWriter w;
    w.writeByte(PassCode::MISSIONS).writeInt(qint32(s.missions.size()));
    for (const PassMission& m : s.missions) {
        // A mission without stored progress gets a default record, so each mission of the season
        // has its entry in the reply.
        const PassProgress p = progress.value(m.id);
        // Reached and claimed travel as separate flags: with a target of 5, progress 5 not yet
        // claimed is sent as true, false.
        w.writeInt(m.id).writeInt(p.progresso).writeBoolean(p.progresso >= m.alvo).writeBoolean(p.resgatada);
    }
    return w.body();
}

QByteArray PassReplies::shop(const PassSeason& s, const PassPlayer& p, const QHash<int, int>& bought)
{
    PacketWriter w;
    w.writeByte(PassCode::SHOP).writeInt(wire(p.pontosLoja)).writeInt(qint32(s.shop.size()));
    // An entry the player never bought is absent from the hash and reports 0 purchases.
    for (const PassShopEntry& e : s.shop)
        w.writeInt(e.lojaId)
            .writeInt(e.templateId)
            .writeInt(e.qtd)
            .writeInt(e.dias)
            .writeInt(e.preco)
            .writeInt(e.limite)
            .writeInt(bought.value(e.lojaId));
    return w.body();
}

QByteArray PassReplies::configuration(const PassSeason& s)
{
    PacketWriter w;
    w.writeByte(PassCode::CONFIGURATION).writeInt(s.versao).writeInt(qint32(s.levels.size()));
    for (const PassLevel& l : s.levels) {
        w.writeInt(l.nivel);
        rewards(w, l.free);
        rewards(w, l.paid);
    }
    w.writeInt(qint32(s.missions.size()));
    for (const PassMission& m : s.missions)
        w.writeInt(m.id).writeInt(m.semana).writeInt(m.tipo).writeInt(m.alvo).writeInt(m.pontos).writeUTF(m.texto);
    // One flag per reward, in the order written above: free list, then paid list, per level.
    w.writeInt(PassCode::BINDING_MARK);
    // The flags have no counts of their own; the reader relies on the list lengths sent earlier. A
    // level with two free rewards and one paid adds three flags, so both passes must walk the same
    // lists in the same order.
    for (const PassLevel& l : s.levels) {
        for (const PassReward& r : l.free)
            w.writeBoolean(r.bound);
        for (const PassReward& r : l.paid)
            w.writeBoolean(r.bound);
    }
    return w.body();
}

QByteArray PassReplies::result(int action, int code, const QString& message)
{
    // An empty message is still written as a string, so the layout is the same with or without
    // text.
    return PacketWriter().writeByte(PassCode::RESULT).writeInt(action).writeInt(code).writeUTF(message).body();
}
