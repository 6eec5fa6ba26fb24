/*
 * Builds pass requests and decodes the replies, so tests can compare plain values instead of
 * bytes. Each decoder takes a whole packet with its header, and all but state() skip the kind
 * byte, so call kind() first to pick the right one. A reply counts as well formed only if the
 * reader stayed ok and no byte was left over.
 */
#pragma once
#include "protocol/PacketHeader.h"
#include "protocol/PacketReader.h"
#include "protocol/PacketWriter.h"
#include "protocol/PassCodes.h"
#include <QMap>
#include <QVariant>

// Test-side reading of the 765 replies, field by field as the app's pass reads them.
namespace PassWire {
// The first number goes out as one byte and the others as ints; an empty list sends a single 0
// byte.
inline QByteArray request(const QList<int>& subAndValues)
{
    PacketWriter w;
    w.writeByte(subAndValues.value(0));
    for (int i = 1; i < subAndValues.size(); ++i)
        w.writeInt(subAndValues[i]);
    return w.body();
}

inline int kind(const QByteArray& packet)
{
    // -1 means the packet has no body, a value that no unsigned byte can give.
    return packet.size() > PacketHeader::SIZE ? quint8(packet.at(PacketHeader::SIZE)) : -1;
}

// Reply 2 by field name; "ok" is false when the body was short or too long.
inline QVariantMap state(const QByteArray& packet)
{
    // The order of the names is the order on the wire: 13 ints here, then three dates, then the 7
    // ints below. Moving a name shifts values without any error.
    static const char* const before[] = {"temporada", "estado", "nivel", "pontosNoNivel", "pontosPorNivel",
                                         "nivelMax", "pontosTotais", "pontosLoja", "premium", "resgatadoGratis",
                                         "resgatadoPremium", "semanaAtual", "semanas"};
    static const char* const after[] = {"precoHeroi", "precoLenda", "bonusHeroi", "bonusLenda",
                                        "brindeLenda", "cartaoHeroi", "cartaoLenda"};
    PacketReader in(packet, PacketHeader::SIZE);
    QVariantMap m;
    m["kind"] = in.readUnsignedByte();
    for (const char* k : before)
        m[k] = in.readInt();
    for (const char* k : {"inicio", "fim", "fimResgate"})
        m[k] = in.readDate();
    for (const char* k : after)
        m[k] = in.readInt();
    m["compraNivelLigada"] = in.readBoolean();
    m["precoNivel"] = in.readInt();
    // The map is returned even when the reply is malformed, so check "ok" before the other fields.
    m["ok"] = in.ok() && in.bytesAvailable() == 0;
    return m;
}

struct Progress {
    int progresso = 0;
    bool concluida = false, resgatada = false;
};

// Reply 3 as mission id to progress; empty when malformed.
inline QMap<int, Progress> missions(const QByteArray& packet)
{
    PacketReader in(packet, PacketHeader::SIZE + 1);
    QMap<int, Progress> out;
    const int n = in.readInt();
    for (int i = 0; i < n && in.ok(); ++i) {
        const int id = in.readInt();
        // Braces evaluate their items from left to right, which keeps the reads in wire order.
        out[id] = {in.readInt(), in.readBoolean(), in.readBoolean()};
    }
    // A valid reply without missions also gives an empty map.
    return in.ok() && in.bytesAvailable() == 0 ? out : QMap<int, Progress>();
}

struct Shop {
    int pontosLoja = -1;
    QList<QList<int>> entries;  // lojaId, templateId, qtd, dias, preco, limite, comprados
};

inline Shop shop(const QByteArray& packet)
{
    PacketReader in(packet, PacketHeader::SIZE + 1);
    Shop s;
    s.pontosLoja = in.readInt();
    const int n = in.readInt();
    for (int i = 0; i < n && in.ok(); ++i) {
        QList<int> e;
        for (int k = 0; k < 7; ++k)
            e.append(in.readInt());
        s.entries.append(e);
    }
    // A malformed reply gives pontosLoja -1 and no entries, not the part that was read.
    return in.ok() && in.bytesAvailable() == 0 ? s : Shop();
}

struct Result {
    int acao = -1, codigo = -1;
    QString mensagem;
};

inline Result result(const QByteArray& packet)
{
    PacketReader in(packet, PacketHeader::SIZE + 1);
    Result r{in.readInt(), in.readInt(), in.readUTF()};
    return in.ok() && in.bytesAvailable() == 0 ? r : Result();
}

struct Mission {
    int id, semana, tipo, alvo, pontos;
    QString texto;
};

struct Config {
    int versao = -1;
    int levels = 0, rewards = 0, boundFlags = 0, unbound = 0;
    QList<Mission> missions;
    bool ok = false;
};

// Reply 20: counts what it holds and checks that one binding flag follows per reward.
inline Config configuration(const QByteArray& packet)
{
    PacketReader in(packet, PacketHeader::SIZE + 1);
    Config c;
    c.versao = in.readInt();
    c.levels = in.readInt();
    for (int i = 0; i < c.levels && in.ok(); ++i) {
        in.readInt();
        for (int list = 0; list < 2; ++list) {
            const int n = in.readInt();
            c.rewards += n;
            // A reward is three ints, so n = 2 reads six.
            for (int k = 0; k < 3 * n; ++k)
                in.readInt();
        }
    }
    const int m = in.readInt();
    for (int i = 0; i < m && in.ok(); ++i) {
        Mission x{in.readInt(), in.readInt(), in.readInt(), in.readInt(), in.readInt(), in.readUTF()};
        c.missions.append(x);
    }
    // Without the mark no flags are read, and any bytes after it make ok false.
    if (in.readInt() == PassCode::BINDING_MARK) {
        while (in.ok() && in.bytesAvailable() > 0) {
            ++c.boundFlags;
            c.unbound += in.readBoolean() ? 0 : 1;
        }
    }
    // Says only that the packet ended cleanly; comparing boundFlags with rewards is left to the
    // caller.
    c.ok = in.ok() && in.bytesAvailable() == 0;
    return c;
}
}
