/*
 * Composes a full-screen backdrop into one opaque image and shows it beneath a layer of particles.
 * compor paints from back to front: plain colour, glow, hero art, faded art edges, then a
 * horizontal and a vertical shade. montar runs it for a given size, keeps the result and sizes the
 * particles to match, so a change of size or style needs another montar. ligar and desligar touch
 * only the particles, while limpar also drops the image.
 */
#include "ui/Fundo.h"
#include "base/Medidas.h"
#include "runtime/Picture.h"
#include "ui/Brilhos.h"
#include "ui/Imagens.h"
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <cmath>

namespace {
QColor fundo(double a) { return Medidas::cor(Medidas::FUNDO, a); }

// Each alpha pairs with the position at the same index, so both lists need the same length.
// Positions run from 0 to 255: 87 lands at about 0.34 of the way.
void sombra(QPainter& p, const QRectF& r, QPointF de, QPointF ate, const QVector<double>& alfas,
            const QVector<double>& pos)
{
    QLinearGradient g(de, ate);
    for (int i = 0; i < alfas.size(); ++i)
        g.setColorAt(pos[i] / 255.0, fundo(alfas[i]));
    p.fillRect(r, g);
}

// A band of the plain colour along one edge of the art, opaque at the edge.
void desbotar(QPainter& p, const QRectF& faixa, QPointF borda, QPointF dentro)
{
    // Past its end points the gradient repeats the end colours, so the extra pixel that callers
    // add outside the art is painted opaque and no seam shows.
    QLinearGradient g(borda, dentro);
    g.setColorAt(0, fundo(1));
    g.setColorAt(1, fundo(0));
    p.fillRect(faixa, g);
}
}  // namespace

Fundo::Fundo(Node* parent) : Node(parent)
{
    setName(QStringLiteral("fundo"));
    setInteractive(false);
    setChildrenInteractive(false);
    quadro_ = new Picture(this);
    quadro_->setSmoothing(false);
    particulas_ = new Brilhos(this);
}

QImage Fundo::compor(int w, int h, Estilo estilo)
{
    w = std::max(1, w);
    h = std::max(1, h);
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fundo(1));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Sky glow from the lower right.
    {
        // A unit circle that the transform stretches into an ellipse. On a 1000 by 500 image its
        // centre is (800, 500) and its radii are 900 and 300.
        QRadialGradient g(QPointF(0, 0), 1);
        g.setColorAt(0, Medidas::cor(Medidas::CEU, 0.07));
        g.setColorAt(1, Medidas::cor(Medidas::CEU, 0));
        QBrush b(g);
        QTransform t;
        t.translate(0.8 * w, h);
        t.scale(0.9 * w, 0.6 * h);
        b.setTransform(t);
        p.fillRect(QRect(0, 0, w, h), b);
    }
    const QImage heroi = Imagens::versao(QStringLiteral("heroi"), 0);
    if (!heroi.isNull()) {
        // Scales the art to cover the area, but at most twice its size. Art of 1000x500 in
        // 1200x900 gets 1.8 and overflows sideways; in 3000x1200 it would need 3, gets 2, and
        // leaves gaps around its 2000x1000.
        const double s = std::min(ESCALA_MAX, std::max(double(w) / heroi.width(), double(h) / heroi.height()));
        const int aw = std::max(1, int(std::floor(heroi.width() * s + 0.5)));
        const int ah = std::max(1, int(std::floor(heroi.height() * s + 0.5)));
        QImage arte;
        // Imagens never serves a picture above its original size, so enlarging is done here.
        if (s <= 1) {
            arte = Imagens::imagem(QStringLiteral("heroi"), aw, ah);
        } else {
            arte = QImage(aw, ah, QImage::Format_RGB32);
            arte.fill(fundo(1));
            QPainter q(&arte);
            q.setRenderHint(QPainter::SmoothPixmapTransform);
            q.drawImage(QRectF(0, 0, aw, ah), heroi);
        }
        const double fx = estilo == Estilo::Inicio ? 0.8 : 0.62;
        // Shares out the spare width, or the overflow when it is negative: 2000 pixels of art in
        // 3000 start at 620 with 0.62, and 1800 in 1200 start at -372.
        const int x = int(std::floor((w - aw) * fx + 0.5));
        const int y = int(std::floor((h - ah) * 0.28 + 0.5));
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        p.drawImage(QRect(x, y, aw, ah), arte);
        // Fades cover 22% of the art and are painted just on sides that end inside the image; an
        // edge at or beyond the border needs none.
        const int dx = int(std::floor(aw * 0.22 + 0.5)), dy = int(std::floor(ah * 0.22 + 0.5));
        if (x > 0)
            desbotar(p, QRectF(x - 1, y - 1, dx + 1, ah + 2), QPointF(x, 0), QPointF(x + dx, 0));
        if (x + aw < w)
            desbotar(p, QRectF(x + aw - dx, y - 1, dx + 1, ah + 2), QPointF(x + aw, 0), QPointF(x + aw - dx, 0));
        if (y > 0)
            desbotar(p, QRectF(x - 1, y - 1, aw + 2, dy + 1), QPointF(0, y), QPointF(0, y + dy));
        if (y + ah < h)
            desbotar(p, QRectF(x - 1, y + ah - dy, aw + 2, dy + 1), QPointF(0, y + ah), QPointF(0, y + ah - dy));
    }
    const QRectF tudo(0, 0, w, h);
    if (estilo == Estilo::Inicio)
        sombra(p, tudo, {0, 0}, {double(w), 0}, {0.9, 0.6, 0.1, 0.25}, {0, 87, 158, 255});
    else if (estilo == Estilo::Abertura)
        sombra(p, tudo, {0, 0}, {double(w), 0}, {0.7, 0.55, 0.7}, {0, 128, 255});
    else
        sombra(p, tudo, {0, 0}, {double(w), 0}, {0.5, 0.72, 0.5}, {0, 128, 255});
    const double baixo = estilo == Estilo::Abertura ? 0.95 : 0.85;
    sombra(p, tudo, {0, 0}, {0, double(h)}, {0.3, 0, 0.2, baixo}, {0, 56, 148, 255});
    return img;
}

void Fundo::montar(double w, double h, Estilo estilo)
{
    imagem_ = QImage();
    imagem_ = compor(int(std::round(w)), int(std::round(h)), estilo);
    quadro_->setImage(imagem_);
    quadro_->setVisible(true);
    particulas_->montar(std::max(1.0, w), std::max(1.0, h));
}

void Fundo::ligar() { particulas_->ligar(); }
void Fundo::desligar() { particulas_->desligar(); }

void Fundo::limpar()
{
    particulas_->desligar();
    imagem_ = QImage();
    quadro_->setImage(QImage());
}
