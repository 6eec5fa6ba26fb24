#pragma once
#include <QColor>
#include <QFont>
#include <QString>

// Display units, embedded fonts and the launcher palette. Every launcher
// length is in dp; `u` device pixels make one dp.
class Medidas {
public:
    static double u();
    static double larguraDp();
    static double alturaDp();
    static bool fontesRegistradas();

    static void registrarFontes();
    // Long and short side of the safe area in pixels; density from the device.
    static void medir(double longo, double curto);
    static void medir(double longo, double curto, double dpi);

    static int px(double dp);
    static double pxf(double dp);
    static int linha(double dp = 1);

    // A font of one of the embedded families at a pixel size.
    static QFont fonte(const QString& familia, double pixels);

    static void reiniciar();  // tests: back to the start values

    // Font families.
    static const char* const INTER;       // "VK Inter 400"
    static const char* const INTER_500;
    static const char* const INTER_600;
    static const char* const INTER_700;
    static const char* const CINZEL;      // "VK Cinzel 700", titles
    static const char* const CINZEL_900;
    static const char* const ARIAL;  // the game texts' family, served by a metric twin

    // Palette, 0xRRGGBB.
    static constexpr quint32 FUNDO = 0x0A0F1F;        // stage and background
    static constexpr quint32 FUNDO_2 = 0x0D1328;
    static constexpr quint32 BARRA = 0x111936;
    static constexpr quint32 BARRA_BORDA = 0x222C55;
    static constexpr quint32 CARTAO = 0x0E142B;       // cards
    static constexpr double CARTAO_ALFA = 0.94;
    static constexpr quint32 CARTAO_BORDA = 0x9AA6C8;
    static constexpr double CARTAO_BORDA_ALFA = 0.14;
    static constexpr quint32 LINHA = 0x1C264C;        // list rows, account chips
    static constexpr double LINHA_ALFA = 0.72;
    static constexpr quint32 LINHA_BORDA = 0x9AA6C8;
    static constexpr double LINHA_BORDA_ALFA = 0.1;
    static constexpr quint32 MENU = 0x121A36;
    static constexpr quint32 MENU_BORDA = 0x28335F;
    static constexpr quint32 CAMPO = 0x060A18;        // text fields
    static constexpr quint32 CAMPO_BORDA = 0x28335F;
    static constexpr quint32 TEXTO = 0xEEF1FB;        // main text
    static constexpr quint32 TEXTO_2 = 0xC7CFE8;      // secondary text
    static constexpr quint32 APAGADO = 0x9AA6C8;      // muted text and lines
    static constexpr quint32 APAGADO_2 = 0x6F7BA3;
    static constexpr quint32 OURO = 0xF5C84C;         // accent
    static constexpr quint32 OURO_2 = 0xD99A1E;
    static constexpr quint32 OURO_CLARO = 0xFFE08A;
    static constexpr quint32 OURO_TOPO = 0xFFD766;
    static constexpr quint32 OURO_TEXTO = 0x2A1A00;   // text on gold
    static constexpr quint32 OK = 0x3DDC84;           // success
    static constexpr quint32 ERRO = 0xFF5470;         // error
    static constexpr quint32 ERRO_TEXTO = 0xFFC2CC;   // error text on dark ground
    static constexpr quint32 AVISO = 0xFFB547;        // warning
    static constexpr quint32 CEU = 0x5FB3FF;

    // Standard sizes in dp.
    static constexpr double RAIO = 14;
    static constexpr double RAIO_M = 10;
    static constexpr double RAIO_P = 8;
    static constexpr double TOQUE = 44;

    static QColor cor(quint32 rgb, double alfa = 1);
};
