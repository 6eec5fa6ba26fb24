#include "ui/Aureola.h"
#include "runtime/ClipBands.h"
#include <QGraphicsScene>
#include <QPainter>
#include <cmath>

Aureola::Aureola(const QImage& imagem, QSizeF tamanho, double escalaMaxima, Node* parent)
    : Node(parent), imagem_(imagem), tamanho_(tamanho), escalaMaxima_(std::max(1e-6, escalaMaxima))
{
    setFlag(ItemHasNoContents, false);
    setInteractive(false);
    escala_ = std::min(1.0, escalaMaxima_);
}

QRectF Aureola::contentRect() const
{
    const double w = tamanho_.width() * escalaMaxima_, h = tamanho_.height() * escalaMaxima_;
    return QRectF(-w / 2, -h / 2, w, h);
}

QVector<QRectF> Aureola::faixas(double escala) const
{
    QVector<QRectF> out;
    const double rx = tamanho_.width() * escala / 2, ry = tamanho_.height() * escala / 2;
    if (!(rx > 0) || !(ry > 0))
        return out;
    // Bands as tall as the lines the painting is cut into, in this node's units.
    const double px = 1 / std::max(1e-6, std::abs(sceneTransform().m22()));
    const double alta = ClipBands::IMAGE_LINES * px;
    const int n = std::max(1, int(std::ceil(2 * ry / alta)));
    const double h = 2 * ry / n;
    for (int i = 0; i < n; ++i) {
        const double y0 = -ry + i * h, y1 = y0 + h;
        // The ellipse is widest on the band's line nearest its centre.
        const double perto = (y0 < 0 && y1 > 0) ? 0 : std::min(std::abs(y0), std::abs(y1)) / ry;
        const double meia = rx * std::sqrt(std::max(0.0, 1 - perto * perto)) + px;
        out.append(QRectF(-meia, y0 - px, 2 * meia, h + 2 * px));
    }
    return out;
}

void Aureola::mostrar(double escala, double opacidade)
{
    escala = std::clamp(escala, 0.0, escalaMaxima_);
    opacidade = std::clamp(opacidade, 0.0, 1.0);
    if (escala == escala_ && opacidade == opacidade_)
        return;
    const double maior = std::max(escala, escala_);
    escala_ = escala;
    opacidade_ = opacidade;
    QGraphicsScene* cena = scene();
    if (!cena || !isVisible())
        return;
    // The scene hands each rectangle to the view as it is; an item's own update would join them into one box.
    for (const QRectF& r : faixas(maior))
        cena->update(mapRectToScene(r));
}

void Aureola::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (imagem_.isNull() || opacidade_ <= 0 || escala_ <= 0)
        return;
    painter->setOpacity(painter->opacity() * opacidade_);
    if (blendAdd())
        painter->setCompositionMode(QPainter::CompositionMode_Plus);
    // A soft gradient looks the same sampled plainly, at a fraction of a filtered draw's cost.
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->scale(escala_, escala_);
    const QRectF caixa(-tamanho_.width() / 2, -tamanho_.height() / 2, tamanho_.width(), tamanho_.height());
    ClipBands::paint(painter, caixa, ClipBands::IMAGE_LINES, [&] { painter->drawImage(caixa, imagem_); });
}
