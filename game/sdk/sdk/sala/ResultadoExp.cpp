/*
 * Turns a battle's record into what the results view shows. plano picks the field names for a
 * game-over type and room, and totalExp and totalFacanha add up those same fields, so a field left
 * out of the plan is neither listed nor counted. The record, battle and players are read through
 * Qt properties by name.
 */
#include "sdk/sala/ResultadoExp.h"

namespace ResultadoExp {

int numero(const QObject* o, const char* nome)
{
    return o ? o->property(nome).toInt() : 0;  // missing numbers count as 0
}

Plano plano(int tipo, int tipoSala)
{
    Plano p;
    // The room overrides the battle's type: type 1 in room 30 becomes type 2, the left view
    // without experience fields.
    if (tipoSala == ROOM_FOOTBALL)
        tipo = GAME_OVER_TYPE_2;
    p.tipo = tipo;
    p.futebol = tipoSala == ROOM_FOOTBALL;
    const QStringList luta{"killExp", "hurtExp", "fightExp", "ghostExp"};
    switch (tipo) {
    case GAME_OVER_TYPE_1:
        p.luta = luta;
        p.anexos = {"vipExp", "guildExp", "spouseExp", "serverExp", "apprenticeOnlineExp", "apprenticeTeamExp",
                    "doubleCardExp", "powerExp", "guildSkillExp"};
        p.facanha = {"fightExploit", "doubleCardExploit", "vipExploit", "serviceExploit", "buffExploit", "guildExploit"};
        p.registrarLados = true;
        break;
    case GAME_OVER_TYPE_2: p.soEsquerda = true; break;
    case GAME_OVER_TYPE_3: p.veu = true; break;
    case GAME_OVER_TYPE_5:
        // Returns with nada still true and som false. In other rooms type 5 takes the fields of
        // type 4 below, but with cartas off.
        if (tipoSala == ROOM_TYPE_5)
            return p;  // nothing, no sound
        p.cartas = false;
        [[fallthrough]];
    case GAME_OVER_TYPE_4:
        p.luta = luta;
        p.anexos = {"vipExp", "spouseExp", "serverExp", "apprenticeOnlineExp", "apprenticeTeamExp", "doubleCardExp",
                    "guildSkillExp"};
        break;
    case GAME_OVER_TYPE_6:
        p.luta = luta;
        p.anexos = {"vipExp", "guildExp", "spouseExp", "serverExp", "apprenticeOnlineExp", "apprenticeTeamExp",
                    "doubleCardExp", "guildSkillExp"};
        break;
    default: return p;  // type 0 and unknown types: nothing
    }
    // Type 3 has its veil and sound yet still finishes at once; the other types that get this far
    // have something to show.
    p.nada = tipo == GAME_OVER_TYPE_3;
    p.som = true;
    return p;
}

int soma(const QObject* registro, const QStringList& campos)
{
    int t = 0;
    for (const QString& c : campos)
        t += numero(registro, c.toLatin1().constData());
    return t;
}

int totalExp(const QObject* registro, const Plano& p)
{
    int t = soma(registro, p.luta) + numero(registro, "luckyExp") + soma(registro, p.anexos);
    // A cap, not a replacement: a sum of 500 with gainedExp 300 gives 300, and a sum of 200 stays
    // 200.
    if (registro && registro->property("playTimeLimited").toBool())
        t = qMin(t, numero(registro, "gainedExp"));
    return t;
}

int totalFacanha(const QObject* registro, const Plano& p)
{
    // A type without exploit fields gets 0, even when the record holds a luckyExploit.
    return p.facanha.isEmpty() ? 0 : soma(registro, p.facanha) + numero(registro, "luckyExploit");
}

QObject* jogadorProprio(const QObject* partida)
{
    QObject* self = partida ? partida->property("selfGamePlayer").value<QObject*>() : nullptr;
    if (!self || self->property("isViewer").toBool())
        return nullptr;
    return self;
}

bool lados(const QObject* partida, QStringList& vencedores, QStringList& perdedores)
{
    const QVariantList vivos = partida ? partida->property("livings").toList() : QVariantList();
    // A full pass before any name is written, so a false return leaves both lists as they came.
    // Without livings the result is true and nothing is added.
    for (const QVariant& v : vivos) {
        const QObject* l = v.value<QObject*>();
        if (!l || !l->property("isPlayer").toBool())
            return false;
    }
    for (const QVariant& v : vivos) {
        const QObject* l = v.value<QObject*>();
        (l->property("isWin").toBool() ? vencedores : perdedores) << l->property("NickName").toString();
    }
    return true;
}

PassoTremor passoTremor(int passo)
{
    if (passo == 0)
        return {10, 10, -10, -6, 1.01, 1.01};
    if (passo == 1)
        return {0, 5, -10, 0, 1.01, 1.005};
    // Step 2 and any other value is the rest position: no blur, no shift, natural size.
    return {0, 0, 0, 0, 1, 1};
}
}  // namespace ResultadoExp
