/*
 * Keeps one process-wide scale, in pixels per dp, and the screen's size in dp, and converts
 * lengths, fonts and colours for the layouts. medir() sets the scale, and the conversions read it
 * at each call, so lengths computed earlier keep the old scale until they are laid out again.
 * Before the first medir() the defaults stand: scale 2 and 800 by 380 dp.
 */
#include "base/Medidas.h"
#include "runtime/Device.h"
#include "runtime/Runtime.h"
#include "runtime/Fonts.h"
#include <cmath>

const char* const Medidas::INTER = "VK Inter 400";
const char* const Medidas::INTER_500 = "VK Inter 500";
const char* const Medidas::INTER_600 = "VK Inter 600";
const char* const Medidas::INTER_700 = "VK Inter 700";
const char* const Medidas::CINZEL = "VK Cinzel 700";
const char* const Medidas::CINZEL_900 = "VK Cinzel 900";
const char* const Medidas::ARIAL = "Arial";

namespace {
struct Estado {
    double u = 2;
    double larguraDp = 800;
    double alturaDp = 380;
    bool fontes = false;
};

Estado& estado()
{
    static Estado e;
    return e;
}
}  // namespace

double Medidas::u() { return estado().u; }
double Medidas::larguraDp() { return estado().larguraDp; }
double Medidas::alturaDp() { return estado().alturaDp; }
bool Medidas::fontesRegistradas() { return estado().fontes; }

void Medidas::registrarFontes()
{
    Estado& e = estado();
    // Later calls do nothing, so the fonts are registered once.
    if (e.fontes)
        return;
    e.fontes = true;
    struct Arquivo {
        const char* nome;
        const char* arquivo;
        int peso;
    };
    const Arquivo arquivos[] = {
        {INTER, ":/fonts/Inter-Regular.otf", 400},     {INTER_500, ":/fonts/Inter-Medium.otf", 500},
        {INTER_600, ":/fonts/Inter-SemiBold.otf", 600}, {INTER_700, ":/fonts/Inter-Bold.otf", 700},
        {CINZEL, ":/fonts/Cinzel-Bold.ttf", 700},      {CINZEL_900, ":/fonts/Cinzel-Black.ttf", 900},
        // The game's texts ask for "Arial": a free face of the same metrics, regular and bold.
        {ARIAL, ":/fonts/LiberationSans-Regular.ttf", 400}, {ARIAL, ":/fonts/LiberationSans-Bold.ttf", 700},
    };
    for (const Arquivo& a : arquivos)
        Fonts::registerFamily(QString::fromLatin1(a.nome), QString::fromLatin1(a.arquivo), a.peso);
    Fonts::setDefaultFamily(QString::fromLatin1(INTER));
}

QFont Medidas::fonte(const QString& familia, double pixels) { return Fonts::font(familia, pixels); }

void Medidas::medir(double longo, double curto)
{
    medir(longo, curto, Runtime::device().info().dpi);
}

void Medidas::medir(double longo, double curto, double dpi)
{
    Estado& e = estado();
    // A density outside 100 to 900 is not used; the scale is then 2.
    double escala = (dpi >= 100 && dpi <= 900) ? dpi / 160.0 : 2.0;
    const double h = curto / escala;
    // The short side is held to 330 to 480 dp by changing the scale. With 720 px at 480 dpi, scale
    // 3 would give 240 dp, so it drops to about 2.18; 1080 px at 420 dpi gives 411 dp and keeps
    // 2.625.
    if (h < 330)
        escala = curto / 330.0;
    else if (h > 480)
        escala = curto / 480.0;
    // This floor wins over the 330 dp minimum: 200 px ends at 0.75 and about 267 dp.
    e.u = std::max(0.75, escala);
    e.larguraDp = longo / e.u;
    e.alturaDp = curto / e.u;
}

// Halves round upward, for negatives too: at scale 2.5, 1 dp gives 3 and -1 dp gives -2.
int Medidas::px(double dp) { return int(std::floor(dp * estado().u + 0.5)); }
double Medidas::pxf(double dp) { return dp * estado().u; }
// A thin line never rounds away to 0 px.
int Medidas::linha(double dp) { return std::max(1, px(dp)); }

QColor Medidas::cor(quint32 rgb, double alfa)
{
    QColor c = QColor::fromRgb(QRgb(rgb));
    c.setAlphaF(float(qBound(0.0, alfa, 1.0)));
    return c;
}

void Medidas::reiniciar()
{
    // The fonts flag is left alone, so a reset does not register them again.
    Estado& e = estado();
    e.u = 2;
    e.larguraDp = 800;
    e.alturaDp = 380;
}
