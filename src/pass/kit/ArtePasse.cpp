/*
 * Turns picture names into decoded images and those into stage items, and builds the pass's colour
 * filters. Each way of making an item by name goes through dados(), which asks the source function
 * for the bytes once and keeps the result in cache_. imagem() shows that image as it is,
 * escalada() stretches it whole, and nove() has noveImagem() paint a new image whose borders keep
 * their size.
 */
#include "ArtePasse.h"
#include "ArteEmbutida.h"
#include "runtime/Picture.h"
#include <QPainter>
#include <cmath>

namespace {
constexpr double ESCALA = 2;  // pixels of the art per stage unit

Picture* item(const QImage& img, double x, double y)
{
    auto* p = new Picture(img);
    p->setSmoothing(true);
    p->setPos(x, y);
    return p;
}
}  // namespace

ArtePasse::ArtePasse(Fontes fontes, Log log, QObject* parent)
    : QObject(parent), fontes_(std::move(fontes)), log_(std::move(log))
{
}

ArtePasse::Fontes ArtePasse::embutidas()
{
    return [](const QString& nome) { return ArteEmbutida::bytes(nome); };
}

QStringList ArtePasse::nomes() { return ArteEmbutida::names(); }

void ArtePasse::log(const QString& linha) const
{
    if (log_)
        log_(linha);
}

void ArtePasse::som() const
{
    if (!som_)
        return;
    try {
        som_();
    } catch (...) {
        // A click without sound is still a click.
    }
}

// Never answers a null image: a name without bytes, or with bytes that do not decode, gives a
// small transparent square. That blank is cached too, so the failure is logged once for each name
// and not tried again.
QImage ArtePasse::dados(const QString& nome)
{
    auto it = cache_.constFind(nome);
    if (it != cache_.constEnd())
        return *it;
    QImage img;
    const QByteArray bytes = fontes_ ? fontes_(nome) : QByteArray();
    if (!bytes.isEmpty() && img.loadFromData(bytes)) {
        img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        img.setDevicePixelRatio(ESCALA);
    } else {
        log(QStringLiteral("passe: arte ") + nome + QStringLiteral(" nao encontrada"));
        img = QImage(4, 4, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
    }
    cache_.insert(nome, img);
    return img;
}

Picture* ArtePasse::imagem(const QString& nome, double x, double y) { return item(dados(nome), x, y); }

Picture* ArtePasse::escalada(const QString& nome, double x, double y, double w, double h)
{
    Picture* p = imagem(nome, x, y);
    p->setSize(w, h);
    return p;
}

QImage ArtePasse::noveImagem(const QImage& fonte, double w, double h, double esq, double cima, double dir,
                             double baixo)
{
    // The target is kept at least one unit larger than its two borders: with cuts of 10 and 10, a
    // width of 15 becomes 21, so the middle column never vanishes or turns negative.
    w = qMax(w, esq + dir + 1);
    h = qMax(h, cima + baixo + 1);
    const double r = fonte.isNull() ? 1 : fonte.devicePixelRatio();
    QImage alvo(int(std::lround(w * ESCALA)), int(std::lround(h * ESCALA)), QImage::Format_ARGB32_Premultiplied);
    alvo.fill(Qt::transparent);
    alvo.setDevicePixelRatio(ESCALA);
    if (fonte.isNull())
        return alvo;
    // Cuts in units: the source's size is its pixels over its own ratio.
    const double fw = fonte.width() / r, fh = fonte.height() / r;
    // Source and target cuts, both in units. A 60 pixel wide source of ratio 2 is 30 units wide;
    // with cuts of 10 and w = 100 the source splits at 0, 10, 20, 30 and the target at 0, 10, 90,
    // 100, so just the middle stretches.
    const double sx[4] = {0, esq, fw - dir, fw}, sy[4] = {0, cima, fh - baixo, fh};
    const double tx[4] = {0, esq, w - dir, w}, ty[4] = {0, cima, h - baixo, h};
    QPainter p(&alvo);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // The source rectangle goes back to pixels (times r), while the target stays in units
            // because alvo carries its own ratio.
            const QRectF s(sx[i] * r, sy[j] * r, (sx[i + 1] - sx[i]) * r, (sy[j + 1] - sy[j]) * r);
            const QRectF t(tx[i], ty[j], tx[i + 1] - tx[i], ty[j + 1] - ty[j]);
            if (s.width() <= 0 || s.height() <= 0 || t.width() <= 0 || t.height() <= 0)
                continue;
            p.save();
            // The clip keeps smoothed edges from spilling into the neighbouring piece.
            p.setClipRect(t);
            p.drawImage(t, fonte, s);
            p.restore();
        }
    }
    p.end();
    return alvo;
}

Picture* ArtePasse::nove(const QString& nome, double x, double y, double w, double h, double esq, double cima,
                         double dir, double baixo)
{
    return item(noveImagem(dados(nome), w, h, esq, cima, dir, baixo), x, y);
}

Filter ArtePasse::cinza(double b)
{
    // The three weights add up to 1, so b is the level white ends at: with 0.9, white becomes a
    // grey of 0.9. Alpha is untouched.
    const float r = float(0.3086 * b), g = float(0.6094 * b), bl = float(0.082 * b);
    return Filter::colorMatrix({r, g, bl, 0, 0, r, g, bl, 0, 0, r, g, bl, 0, 0, 0, 0, 0, 1, 0});
}

namespace {
Filter escala(double k)
{
    const float f = float(k);
    return Filter::colorMatrix({f, 0, 0, 0, 0, 0, f, 0, 0, 0, 0, 0, f, 0, 0, 0, 0, 0, 1, 0});
}
}  // namespace

Filter ArtePasse::claro(double k) { return escala(k); }

Filter ArtePasse::escuro(double k) { return escala(k); }
