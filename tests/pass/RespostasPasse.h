#pragma once
// Reply bodies of packet 765 made by the demo server's own code, for a
// season and a player the test shapes.
#include "game/PassReplies.h"
#include "store/PassSeason.h"
#include "store/PassStore.h"
#include <QtEndian>

struct RespostasPasse {
    static constexpr qint64 AGORA = qint64(1767225600000);  // 1 January 2026, 00:00 UTC
    PassSeason temporada = PassSeason::demo(AGORA);
    PassPlayer jogador;
    QHash<int, PassProgress> progresso;
    QHash<int, int> compras;

    RespostasPasse()
    {
        jogador.pontos = PassStore::DEMO_POINTS;
        jogador.pontosLoja = PassStore::DEMO_SHOP_POINTS;
        jogador.resgatadoGratis = PassStore::DEMO_CLAIMED;
        for (const PassMission& m : temporada.missions)
            progresso.insert(m.id, {m.demo, false});
    }
    QByteArray estado(int e = 1) const { return PassReplies::state(temporada, jogador, AGORA, e); }
    QByteArray missoes() const { return PassReplies::missions(temporada, progresso); }
    QByteArray loja() const { return PassReplies::shop(temporada, jogador, compras); }
    QByteArray configuracao() const { return PassReplies::configuration(temporada); }

    // The state reply with the n-th int after the kind byte replaced (fields 0..12 come first).
    QByteArray estadoCom(int campo, qint32 valor) const
    {
        QByteArray b = estado();
        qToBigEndian(valor, b.data() + 1 + 4 * campo);
        return b;
    }
};
