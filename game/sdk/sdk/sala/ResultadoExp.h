#pragma once
#include <QObject>
#include <QStringList>
#include <QVariant>

// What the results view shows for a battle's experience record, shared by
// the game's view and the app's: the parts by game-over type and the totals.
namespace ResultadoExp {

constexpr int GAME_OVER_TYPE_0 = 0;
constexpr int GAME_OVER_TYPE_1 = 1;
constexpr int GAME_OVER_TYPE_2 = 2;
constexpr int GAME_OVER_TYPE_3 = 3;
constexpr int GAME_OVER_TYPE_4 = 4;
constexpr int GAME_OVER_TYPE_5 = 5;
constexpr int GAME_OVER_TYPE_6 = 6;
constexpr int ROOM_FOOTBALL = 30;
constexpr int ROOM_TYPE_5 = 5;

inline int numero(const QObject* o, const char* nome)
{
    return o ? o->property(nome).toInt() : 0;  // missing numbers count as 0
}

struct Plano {
    int tipo = 0;
    bool nada = true;        // finish at once, nothing shown
    bool veu = false;        // the dark veil over the background (type 3)
    bool soEsquerda = false; // the left view only
    bool futebol = false;
    bool cartas = true;      // the card view follows
    bool som = false;        // "063" / "064"
    bool registrarLados = false;
    QStringList luta;        // fight experience fields
    QStringList anexos;      // attached experience fields
    QStringList facanha;     // exploit fields
};

inline Plano plano(int tipo, int tipoSala)
{
    Plano p;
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
    p.nada = tipo == GAME_OVER_TYPE_3;
    p.som = true;
    return p;
}

inline int soma(const QObject* registro, const QStringList& campos)
{
    int t = 0;
    for (const QString& c : campos)
        t += numero(registro, c.toLatin1().constData());
    return t;
}

// Fight items plus the lucky bonus plus the attached items; under the
// play-time limit no more than the battle's gained experience.
inline int totalExp(const QObject* registro, const Plano& p)
{
    int t = soma(registro, p.luta) + numero(registro, "luckyExp") + soma(registro, p.anexos);
    if (registro && registro->property("playTimeLimited").toBool())
        t = qMin(t, numero(registro, "gainedExp"));
    return t;
}

inline int totalFacanha(const QObject* registro, const Plano& p)
{
    return p.facanha.isEmpty() ? 0 : soma(registro, p.facanha) + numero(registro, "luckyExploit");
}

// The player's part in the battle: null when only watching or not among its players.
inline QObject* jogadorProprio(const QObject* partida)
{
    QObject* self = partida ? partida->property("selfGamePlayer").value<QObject*>() : nullptr;
    if (!self || self->property("isViewer").toBool())
        return nullptr;
    return self;
}

// Winners and losers by nickname, unless a living of the battle is no player.
inline bool lados(const QObject* partida, QStringList& vencedores, QStringList& perdedores)
{
    const QVariantList vivos = partida ? partida->property("livings").toList() : QVariantList();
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

// The blur shake's three steps: blur, shift and scale.
struct PassoTremor {
    double blurX, blurY, dx, dy, escalaX, escalaY;
};
inline PassoTremor passoTremor(int passo)
{
    if (passo == 0)
        return {10, 10, -10, -6, 1.01, 1.01};
    if (passo == 1)
        return {0, 5, -10, 0, 1.01, 1.005};
    return {0, 0, 0, 0, 1, 1};
}
}  // namespace ResultadoExp
