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

int numero(const QObject* o, const char* nome);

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

Plano plano(int tipo, int tipoSala);

int soma(const QObject* registro, const QStringList& campos);

// Fight items plus the lucky bonus plus the attached items; under the
// play-time limit no more than the battle's gained experience.
int totalExp(const QObject* registro, const Plano& p);

int totalFacanha(const QObject* registro, const Plano& p);

// The player's part in the battle: null when only watching or not among its players.
QObject* jogadorProprio(const QObject* partida);

// Winners and losers by nickname, unless a living of the battle is no player.
bool lados(const QObject* partida, QStringList& vencedores, QStringList& perdedores);

// The blur shake's three steps: blur, shift and scale.
struct PassoTremor {
    double blurX, blurY, dx, dy, escalaX, escalaY;
};
PassoTremor passoTremor(int passo);
}  // namespace ResultadoExp
