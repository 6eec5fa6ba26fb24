#pragma once
#include <QRectF>
#include <QString>

// The treasure box button's numbers, shared by the game's button and the
// app's: show types, the seven places, the countdown text and where the
// countdown's background and text go under the box.
namespace CaixaTempo {
constexpr int showTypeWait = 1;
constexpr int showTypeCountDown = 2;
constexpr int showTypeOpenbox = 3;
constexpr int showTypeHide = 4;

constexpr int HALL_POINT = 0;
constexpr int PVR_ROOMLIST_POINT = 1;
constexpr int PVP_ROOM_POINT = 2;
constexpr int PVE_ROOMLIST_POINT = 3;
constexpr int PVE_ROOM_POINT = 4;
constexpr int HOTSPRING_ROOMLIST_POINT = 5;
constexpr int HOTSPRING_ROOM_POINT = 6;
constexpr int POINTS = 7;

constexpr int HALL_TIP_GAP = -250;  // the hall's tip opens to the left

QString doisDigitos(int v);

// Minutes and seconds, two digits each: 65 -> "01" + minuto + "05" + segundo.
QString texto(int segundos, const QString& minuto, const QString& segundo);

double arredondar(double v);

// Where the countdown's background and text stand, in the countdown's
// coordinates, given the closed box's bounds there: the background under
// the box's centre (when the box has a real width), the text in the
// background's middle, 2 px to the left.
struct Centro {
    double fundoX;
    double textoX;
};
Centro centralizar(const QRectF& caixa, double fundoX, double fundoLargura, double textoLargura);
}  // namespace CaixaTempo
