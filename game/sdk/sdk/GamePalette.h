#pragma once
#include <QColor>

// The game's colours: the project's gold, navy and parchment.
namespace GamePalette {
constexpr QRgb NAVY_DEEP = 0x0A0F1F;    // behind everything
constexpr QRgb NAVY = 0x111936;         // panels
constexpr QRgb NAVY_LIGHT = 0x1C264C;   // raised panels, tracks
constexpr QRgb GOLD = 0xE8B84A;         // frames, titles, the progress fill
constexpr QRgb GOLD_LIGHT = 0xFFE9A0;   // highlights on gold
constexpr QRgb GOLD_DARK = 0x8A6420;    // gold in shadow, outlines
constexpr QRgb PARCHMENT = 0xF2E3C0;    // window bodies
constexpr QRgb PARCHMENT_DARK = 0xD9C394;
constexpr QRgb INK = 0x3A2410;          // text on parchment
constexpr QRgb TEXT = 0xF4EEDC;         // text on navy
constexpr QRgb TEXT_DIM = 0xA9B3D1;     // secondary text on navy
constexpr QRgb RED = 0xC0281A;          // close crosses, alerts
inline QColor c(QRgb v) { return QColor(v); }
constexpr const char* TITLE_FONT = "VK Cinzel 700";
constexpr const char* BODY_FONT = "VK Inter 600";
constexpr const char* BOLD_FONT = "VK Inter 700";
}
