/*
 * Draws the numbered vertical lines that split a frame into ten columns, and flashes their digits
 * on request. The splitter builds lines and digits once, from the frame's size, and then reaches
 * the digits through weak pointers. A flash reads its start time from the services clock and
 * recomputes the digit's look from elapsed time on each frame until the duration has passed. Rest
 * and flash share one drawing routine, so rest is simply the flash at time zero.
 */
#include "SmallMapSpliter.h"
#include "sdk/GameDraw.h"
#include "sdk/GamePalette.h"
#include "runtime/ModuleServices.h"
#include <cmath>

ShineNumber::ShineNumber(int digito, QString assetName, ModuleServices* services, Node* parent)
    : Node(parent), nome_(std::move(assetName)), services_(services)
{
    texto_ = GameDraw::text(this, QString::number(digito), 12, GamePalette::TEXT, GamePalette::BOLD_FONT);
    texto_->setPos(-texto_->textWidth() / 2, -texto_->textHeight() / 2);
    GameDraw::outline(texto_);
    setInteractive(false);
    gotoAndStop(1);
}

ShineNumber::~ShineNumber() { animacao_.cancel(); }

void ShineNumber::gotoAndStop(int)
{
    animacao_.cancel();
    quadro(0);
}

void ShineNumber::play()
{
    animacao_.cancel();
    if (!services_)
        return;
    inicio_ = services_->now();
    quadro(0);
    // The frame callback holds a weak pointer, so a call that comes after the digit is gone does
    // nothing.
    QPointer<ShineNumber> eu(this);
    animacao_ = services_->onFrame([eu] {
        if (!eu || !eu->services_)
            return;
        const double t = double(eu->services_->now() - eu->inicio_) / DURACAO;
        if (t >= 1) {
            eu->gotoAndStop(1);
            return;
        }
        eu->quadro(t);
    });
}

// Half a sine wave drives the look: t = 0 gives scale 1 and alpha 0.75, t = 0.5 gives scale 2 and
// alpha 1, and t = 1 is back at rest.
void ShineNumber::quadro(double t)
{
    // A swell and a gold glow that peak halfway.
    const double pico = std::sin(M_PI * qBound(0.0, t, 1.0));
    setScaleXY(1 + pico, 1 + pico);
    setAlpha(0.75 + 0.25 * pico);
    if (texto_)
        texto_->setColor(pico > 0.05 ? QColor(GamePalette::GOLD_LIGHT) : QColor(GamePalette::TEXT));
}

SmallMapSpliter::SmallMapSpliter(double lw, double lh, const QStringList& nomes, ModuleServices* services, Node* parent)
    : Node(parent)
{
    auto* linhas = new Shape(this);
    linhas->lineStyle(1, Qt::white);
    for (int i = 1; i <= 9; ++i) {
        // The half pixel centres the 1 px stroke on a pixel column: for lw = 204 and i = 1, 20.4
        // rounds to 20 and the line sits at 20.5.
        const double x = std::round(lw * i / 10) + 0.5;
        linhas->moveTo(x, 0);
        linhas->lineTo(x, lh);
        auto* d = new ShineNumber(i, nomes.value(i - 1), services, this);
        d->setPos(x, lh / 2);
        digitos_.append(d);
    }
    setInteractive(false);
    setChildrenInteractive(false);
}

void SmallMapSpliter::reiniciar()
{
    for (const auto& d : digitos_)
        if (d)
            d->gotoAndStop(1);
}

void SmallMapSpliter::dispose()
{
    reiniciar();
    digitos_.clear();
    destroy();
}
