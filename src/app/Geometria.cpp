/*
 * Measures the stage, works out the safe area and places the app's layers and the game on it.
 * verificarMedidas() compares a short signature of the screen with the last one and calls
 * medirTela() when it differs; a real change then rescales the game and ends in remontar(), which
 * moves the layers before calling aoRemontar. modoJogo() switches between the launcher, drawn in
 * device pixels, and the game, drawn in a 1000x600 space that is stretched or fitted to the
 * window. After encerrar() the measuring and layout steps return at once.
 */
#include "app/Geometria.h"
#include "app/AreaSegura.h"
#include "app/Camadas.h"
#include "base/Log.h"
#include "base/Medidas.h"
#include "data/Dados.h"
#include "ui/Fundo.h"
#include "ui/Imagens.h"
#include <utility>
#include "runtime/Device.h"
#include "runtime/Runtime.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include <cmath>

namespace {
// Rounds halves upwards for negative values too: 2.5 gives 3 and -2.5 gives -2.
int arred(double v) { return int(std::floor(v + 0.5)); }
}  // namespace

Geometria::Geometria(Stage& palco, Camadas& camadas, ArgumentosPc argumentos)
    : palco_(palco), camadas_(camadas), args_(std::move(argumentos))
{
}

bool Geometria::preencher() const
{
    // Any stored value other than "original" counts as filling the screen.
    return Dados::telaJogo() != QLatin1String("original");
}

// Filling also needs a window wide enough for its height; below the threshold the game keeps its
// proportions. While the stage has no size yet, the stored choice alone decides.
bool Geometria::preencherAtivo() const
{
    const int w = palco_.width(), h = palco_.height();
    return preencher() && (w <= 0 || h <= 0 || double(w) / double(h) >= LIMIAR_PREENCHER);
}

// The safe area is not part of this text, so a change in it alone goes unnoticed here;
// verificarMedidas() makes up for that in the game.
QString Geometria::assinatura() const
{
    const QSize tela = Runtime::device().info().screen;
    return QStringLiteral("%1x%2 %3 %4x%5")
        .arg(tela.width()).arg(tela.height()).arg(palco_.displayState()).arg(palco_.width()).arg(palco_.height());
}

void Geometria::aoInvocar()
{
    if (Runtime::device().isPhone())
        return;
    if (args_.regioes) {
        palco_.setShowRedrawRegions(true);
        registrar(QStringLiteral("teste no PC: mostrando as regioes redesenhadas"));
    }
    if (!args_.recorteLado.isEmpty()) {
        registrar(QStringLiteral("teste no PC: recorte de camera simulado %1 %2 px").arg(args_.recorteLado).arg(args_.recortePx));
        // Clearing the signature makes the next check measure again, and a width of 0 makes that
        // measurement count as a change.
        assinaturaTela_.clear();
        larguraTela_ = 0;
    }
}

void Geometria::medirTela()
{
    if (encerrada_)
        return;
    const int w = palco_.width(), h = palco_.height();
    // Stored even when the stage has no size, so the next check waits for a difference instead of
    // measuring again.
    assinaturaTela_ = assinatura();
    if (w <= 0 || h <= 0)
        return;
    AreaSegura area;
    area.recorteLado = args_.recorteLado;
    area.recortePx = args_.recortePx;
    const DeviceInfo d = Runtime::device().info();
    // Phones report their bars and notches; the desktop build only when "seguro=" asks.
    area.sistema = d.safeArea.isValid();
    area.tela = d.screenBounds;
    area.segura = d.safeArea;
    const QRect s = area.calcular(w, h);
    if (area.sistema && args_.recorteLado.isEmpty()) {
        const QString texto = area.descricao(w, h, s);
        if (texto != ultimaArea_) {
            ultimaArea_ = texto;
            registrar(texto);
        }
    }
    const bool mudou = w != larguraTela_ || h != alturaTela_ || s != seguro_;
    larguraTela_ = w;
    alturaTela_ = h;
    seguro_ = s;
    // Takes the longer side first, whatever the orientation. It must run before the rebuild, which
    // lays things out in these units.
    Medidas::medir(qMax(s.width(), s.height()), qMin(s.width(), s.height()));
    if (!mudou)
        return;
    registrar(QStringLiteral("tela %1x%2 px, area segura %3,%4 %5x%6 (%7x%8 dp, %9 px/dp)")
                  .arg(w).arg(h).arg(s.x()).arg(s.y()).arg(s.width()).arg(s.height())
                  .arg(std::lround(Medidas::larguraDp())).arg(std::lround(Medidas::alturaDp()))
                  .arg(Medidas::u(), 0, 'f', 2)
              + (noJogo_ ? QStringLiteral(" no jogo") : QString()));
    // Images are dropped and the game rescaled before remontar(), so the rebuild starts from the
    // new measures.
    Imagens::limpar();
    escalarJogo();
    remontar();
}

void Geometria::segurarRegistro() { segurando_ = true; }

void Geometria::soltarRegistro()
{
    // The flag goes down and the list is emptied before writing, so the held lines come out once
    // and in order.
    segurando_ = false;
    const QStringList linhas = std::exchange(seguradas_, {});
    for (const QString& linha : linhas)
        Log::info(linha);
}

void Geometria::registrar(const QString& linha)
{
    if (segurando_)
        seguradas_.append(linha);
    else
        Log::info(linha);
}

void Geometria::encerrar()
{
    encerrada_ = true;
    aoRemontar = nullptr;
}

void Geometria::aoRedimensionar()
{
    // Outside the game a resize is only noted; several in a row lead to one rebuild at the next
    // check.
    if (!noJogo_)
        medirPendente_ = true;
}

void Geometria::verificarMedidas()
{
    if (encerrada_)
        return;
    const QString agora = assinatura();
    if (noJogo_) {
        // For a while after entering the game, every 20th check measures again even with an equal
        // signature, which catches a safe area that changes late. The counter stands still once
        // the time is over.
        const bool cedo = Runtime::clock().now() < remedirAte_ && ++quadrosRemedir_ >= 20;
        if (agora != assinaturaTela_ || cedo) {
            quadrosRemedir_ = 0;
            medirTela();
        }
    } else if (agora != assinaturaTela_) {
        quadrosRemedir_ = 0;
        medirTela();
    }
    // If a measurement above already rebuilt the layout, remontar() has cleared this flag.
    // Otherwise the noted resize forces a rebuild even when the numbers came out equal.
    if (medirPendente_) {
        medirTela();
        remontar();
    }
}

void Geometria::aplicarEscalaPalco()
{
    palco_.setContentTransform(QTransform(escalaJogoX_, 0, 0, escalaJogoY_, margemJogoX_, margemJogoY_));
}

// Fits the game into the window. For 2340x1080, filling scales by 2.34 across and 1.8 down with no
// margins. Keeping proportions takes the smaller scale, 1.8, which makes the game 1800 wide and
// leaves (2340 - 1800) / 2 = 270 pixels at each side.
void Geometria::escalarJogo()
{
    if (encerrada_)
        return;
    const double w = larguraTela_, h = alturaTela_;
    if (noJogo_ && w > 0 && h > 0) {
        if (preencherAtivo()) {
            escalaJogoX_ = w / 1000.0;
            escalaJogoY_ = h / 600.0;
            margemJogoX_ = margemJogoY_ = 0;
        } else {
            const double s = qMin(w / 1000.0, h / 600.0);
            escalaJogoX_ = escalaJogoY_ = s;
            margemJogoX_ = (w - 1000 * s) / 2;
            margemJogoY_ = (h - 600 * s) / 2;
        }
        // The app's own layers keep drawing in device pixels above the scaled game.
        camadas_.raiz()->setScaleXY(1 / escalaJogoX_, 1 / escalaJogoY_);
        // Undoes the stage transform for the root: with scale 1.8 and margin 270 the root sits at
        // -150, and -150 * 1.8 + 270 = 0, the window's left edge.
        camadas_.raiz()->setPos(-margemJogoX_ / escalaJogoX_, -margemJogoY_ / escalaJogoY_);
        aplicarEscalaPalco();
        desenharMoldura();
        return;
    }
    escalaJogoX_ = escalaJogoY_ = 1;
    margemJogoX_ = margemJogoY_ = 0;
    camadas_.raiz()->setScaleXY(1, 1);
    camadas_.raiz()->setPos(0, 0);
    palco_.setContentTransform(QTransform());
}

// Draws the bars around a game that keeps its proportions; when filling, the earlier drawing is
// only cleared.
void Geometria::desenharMoldura()
{
    camadas_.moldura()->clear();
    if (preencherAtivo())
        return;
    const int w = larguraTela_, h = alturaTela_;
    const int l = arred(margemJogoX_), t = arred(margemJogoY_);
    const int gw = arred(1000 * escalaJogoX_), gh = arred(600 * escalaJogoY_);
    QVector<QRect> barras;
    // The side bars take the full height and the others only the width between them, so they never
    // overlap. The right and bottom bars take what is left, which absorbs the rounding.
    if (l > 0)
        barras << QRect(0, 0, l, h) << QRect(l + gw, 0, w - l - gw, h);
    if (t > 0)
        barras << QRect(l, 0, gw, t) << QRect(l, t + gh, gw, h - t - gh);
    if (barras.isEmpty())
        return;
    // Both gradients span the whole window, not one bar, so the shading runs on from bar to bar.
    const Gradient vertical = Gradient::linear({0, 0}, {0, double(h)}, {{0, QColor(0x0E152E)}, {1, QColor(0x060914)}});
    QColor brilho(0x283C78);
    brilho.setAlphaF(0.27f);
    QColor brilhoFim(0x283C78);
    brilhoFim.setAlphaF(0);
    const Gradient radial = Gradient::radial(QRectF(-0.2 * w, -0.2 * h, 1.4 * w, 1.4 * h), {{0, brilho}, {1, brilhoFim}});
    for (const QRect& b : barras) {
        camadas_.moldura()->beginGradientFill(vertical);
        camadas_.moldura()->drawRect(b.x(), b.y(), b.width(), b.height());
        camadas_.moldura()->beginGradientFill(radial);
        camadas_.moldura()->drawRect(b.x(), b.y(), b.width(), b.height());
    }
    const QRectF jogo(l, t, gw, gh);
    // Six rings of shadow, each one unit narrower than the last. They overlap, so the dark builds
    // up towards the game: 5.5% at the outer edge and about 29% next to it. The odd-even fill
    // leaves the game area itself open.
    for (int i = 6; i >= 1; --i) {
        const double g = i * Medidas::u();
        QPainterPath anel;
        anel.setFillRule(Qt::OddEvenFill);
        anel.addRect(jogo.adjusted(-g, -g, g, g));
        anel.addRect(jogo);
        camadas_.moldura()->beginFill(Qt::black, 0.055);
        camadas_.moldura()->drawPath(anel);
    }
    camadas_.moldura()->endFill();
    const int lw = Medidas::linha(1);
    camadas_.moldura()->lineStyle(lw, Medidas::cor(Medidas::OURO), 0.43);
    // Moved out by half the line width, so the gold line lies wholly outside the game picture.
    camadas_.moldura()->drawRect(jogo.x() - lw / 2.0, jogo.y() - lw / 2.0, jogo.width() + lw, jogo.height() + lw);
    camadas_.moldura()->noLine();
}

void Geometria::aplicarQualidade()
{
    const QString q = Dados::qualidade();
    if (!palco_.setQuality(q))
        registrar(QStringLiteral("qualidade ") + q + QStringLiteral(": qualidade desconhecida"));
}

void Geometria::modoJogo(bool ligar)
{
    if (ligar == noJogo_ || encerrada_)
        return;
    // Set before the calls below, since escalarJogo() and medirTela() choose their path by it.
    noJogo_ = ligar;
    if (ligar) {
        // For six seconds verificarMedidas() measures more often, while the change to full screen
        // settles.
        remedirAte_ = Runtime::clock().now() + 6000;
        quadrosRemedir_ = 0;
        if (preencherAtivo())
            registrar(QStringLiteral("tela do jogo: preencher a tela"));
        else if (preencher())
            registrar(QStringLiteral("tela do jogo: preencher pedido, mas a tela e mais estreita que o jogo: proporcao original"));
        else
            registrar(QStringLiteral("tela do jogo: proporcao original"));
        if (Runtime::device().isPhone() && !palco_.setFullScreen(true))
            registrar(QStringLiteral("tela cheia: recusada"));
        aplicarQualidade();
        camadas_.moldura()->setVisible(true);
        camadas_.fundo()->desligar();
        camadas_.fundo()->setVisible(false);
        camadas_.telas()->setVisible(false);
    } else {
        palco_.setFullScreen(false);
        palco_.setQuality(QStringLiteral("high"));
        camadas_.moldura()->setVisible(false);
        camadas_.telas()->setVisible(true);
        camadas_.fundo()->setVisible(true);
        camadas_.fundo()->setAlpha(1);
        palco_.setFrameRate(60);
    }
    assinaturaTela_.clear();
    medirTela();
    // medirTela() rescales and rebuilds only when the size changed, but a change of mode needs
    // both even at the same size.
    escalarJogo();
    remontar();
}

void Geometria::posicionarCamadas()
{
    // Screens and windows can lay themselves out from (0, 0), as their layers start at the corner
    // of the safe area.
    camadas_.telas()->setPos(seguro_.topLeft());
    camadas_.janelas()->setPos(seguro_.topLeft());
    camadas_.recorte()->clear();
    if (args_.recorteLado.isEmpty())
        return;
    const int px = args_.recortePx;
    // The cut-out is a strip px wide over the full height. For "direita" with 40 px on a 2340-wide
    // stage it starts at 2300, and the circle is 0.62 * 40 = 24.8 across, unless the 26-unit limit
    // is smaller.
    const double x0 = args_.recorteLado == QLatin1String("direita") ? larguraTela_ - px : 0;
    const double d = qMin(0.62 * px, double(Medidas::px(26)));
    camadas_.recorte()->beginFill(Qt::black);
    camadas_.recorte()->drawCircle(x0 + px / 2.0, alturaTela_ / 2.0, d / 2);
    camadas_.recorte()->endFill();
    camadas_.recorte()->lineStyle(1, QColor(0x3A3A3A));
    camadas_.recorte()->drawRect(x0 + 0.5, 0.5, px - 1, alturaTela_ - 1);
    camadas_.recorte()->noLine();
}

void Geometria::remontar()
{
    if (encerrada_)
        return;
    // Cleared first, so a resize noted while aoRemontar runs is kept for the next check.
    medirPendente_ = false;
    posicionarCamadas();
    if (aoRemontar)
        aoRemontar();
}
