#include "ui/Brilhos.h"
#include "base/Medidas.h"
#include "runtime/ClipBands.h"
#include "runtime/Clock.h"
#include "runtime/Random.h"
#include "runtime/Runtime.h"
#include <QGraphicsScene>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

const QVector<quint32>& Brilhos::CORES_BRILHO()
{
    static const QVector<quint32> c = {0xFFD76A, 0xFFB347, 0x8EC5FF, 0xFFE7A0};
    return c;
}

Brilhos::Brilhos(Node* parent) : Node(parent)
{
    setFlag(ItemHasNoContents, false);
    setName(QStringLiteral("particulas"));
    setBlendAdd(true);
    setInteractive(false);
    setChildrenInteractive(false);
}

Brilhos::~Brilhos() { passo_.parar(); }

double Brilhos::aleatorio() { return sorteio ? sorteio() : Random::unit(); }

// One sparkle per 9000 square units, held between 16 and 34. With u() at 1, 400 by 500 gives 22.2,
// so 22, while 300 by 400 gives 13.3 and is raised to 16.
int Brilhos::quantidadePara(double w, double h)
{
    const double u = Medidas::u();
    const double n = std::min(34.0, std::max(16.0, w * h / (u * u) / 9000.0));
    return int(std::floor(n + 0.5));
}

void Brilhos::montar(double w, double h, int quantidade)
{
    prepareGeometryChange();
    pontos_.clear();
    discos_.clear();
    w_ = w;
    h_ = h;
    raio_ = std::max(6.0, Medidas::pxf(7));
    const int lado = int(std::ceil(2 * raio_));
    // A sparkle is drawn anew once past 12 dp beyond an edge (it comes in 10 dp
    // under the bottom): its centre stays within that, its disc around it.
    margem_ = Medidas::pxf(12) + lado;
    for (quint32 c : CORES_BRILHO()) {
        QImage disco(lado, lado, QImage::Format_ARGB32_Premultiplied);
        disco.fill(Qt::transparent);
        QPainter p(&disco);
        p.setRenderHint(QPainter::Antialiasing);
        QRadialGradient g(QPointF(lado / 2.0, lado / 2.0), raio_);
        g.setColorAt(0, Qt::white);
        g.setColorAt(50 / 255.0, Medidas::cor(c, 0.55));
        g.setColorAt(1, Medidas::cor(c, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(QPointF(lado / 2.0, lado / 2.0), raio_, raio_);
        p.end();
        discos_.append(disco);
    }
    const int n = quantidade > 0 ? quantidade : quantidadePara(w, h);
    for (int i = 0; i < n; ++i) {
        Ponto pt;
        pt.disco = std::min(int(discos_.size()) - 1, int(aleatorio() * discos_.size()));
        sortear(pt, true);
        aplicar(pt, pt.base);
        pontos_.append(pt);
    }
    update();
}

void Brilhos::sortear(Ponto& p, bool qualquerLugar)
{
    const double u = Medidas::u();
    p.escala = 0.35 + aleatorio() * 0.75;
    p.x = aleatorio() * w_;
    p.y = qualquerLugar ? aleatorio() * h_ : h_ + Medidas::pxf(10);
    p.vy = -(6 + aleatorio() * 16) * u;
    p.vx = (aleatorio() - 0.5) * 6 * u;
    p.fase = aleatorio() * 2 * M_PI;
    p.vel = 0.6 + aleatorio() * 1.6;
    p.base = 0.25 + aleatorio() * 0.55;
    // Each sparkle keeps its disc at its own size: drawn unscaled, a step
    // blends a few pixels instead of filtering a scaled image.
    const QImage& disco = discos_[p.disco];
    const int lado = std::max(1, int(std::lround(disco.width() * p.escala)));
    p.imagem = disco.scaled(lado, lado, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QRectF Brilhos::caixa(const Ponto& p)
{
    // The position is the disc's centre.
    const double r = p.imagem.width() / 2.0;
    return QRectF(p.x - r, p.y - r, p.imagem.width(), p.imagem.height());
}

void Brilhos::aplicar(Ponto& p, double opacidade) { p.opacidade = std::clamp(opacidade, 0.0, 1.0); }

QRectF Brilhos::contentRect() const { return QRectF(-margem_, -margem_, w_ + 2 * margem_, h_ + 2 * margem_); }

void Brilhos::repintar(const QRectF& r)
{
    // The scene hands each box to the view as it is; an item's own update would join them all into one.
    if (QGraphicsScene* cena = scene())
        cena->update(mapRectToScene(r));
}

void Brilhos::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const double opacidade = painter->opacity();
    const QTransform mundo = painter->worldTransform();
    if (blendAdd())
        painter->setCompositionMode(QPainter::CompositionMode_Plus);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const Ponto& p : pontos_) {
        if (p.opacidade <= 0 || p.imagem.isNull())
            continue;
        const QRectF c = caixa(p);
        painter->setWorldTransform(QTransform::fromTranslate(c.x(), c.y()) * mundo);
        painter->setOpacity(opacidade * p.opacidade);
        const QRectF disco(0, 0, c.width(), c.height());
        ClipBands::paint(painter, disco, ClipBands::IMAGE_LINES, [&] { painter->drawImage(disco, p.imagem); });
    }
    painter->setWorldTransform(mundo);
    painter->setOpacity(opacidade);
}

void Brilhos::ligar()
{
    if (aceso_)
        return;
    aceso_ = true;
    ultimo_ = Runtime::clock().now();
    passo_.parar();
    OpcoesPasso o;
    o.enfeite = true;
    o.intervaloMs = PASSO_MIN_MS;
    passo_ = Animacao::cadaQuadro(this, [this] { animarBrilhos(); }, o);
}

void Brilhos::desligar()
{
    aceso_ = false;
    passo_.parar();
}

void Brilhos::animarBrilhos()
{
    const qint64 agora = Runtime::clock().now();
    // A sparkle drifts a pixel or two and twinkles slowly: stepped at most 20
    // times a second (every other frame at rest) it looks the same, and every
    // step repaints them all.
    if (agora - ultimo_ < PASSO_MIN_MS)
        return;
    const double dt = std::min(0.1, (agora - ultimo_) / 1000.0);
    ultimo_ = agora;
    const double t = agora / 1000.0;
    const double margem = Medidas::pxf(12);
    const bool visivel = isVisible() && scene();
    for (Ponto& p : pontos_) {
        const QRectF antes = caixa(p);
        p.x += p.vx * dt;
        p.y += p.vy * dt;
        bool novo = false;
        if (p.y < -margem || p.x < -margem || p.x > w_ + margem) {
            sortear(p, false);
            novo = true;
        }
        aplicar(p, p.base * (0.55 + 0.45 * std::sin(t * p.vel + p.fase)));
        if (!visivel)
            continue;
        // A drift of a pixel or two: one box holds both places.
        if (novo) {
            repintar(antes);
            repintar(caixa(p));
        } else {
            repintar(antes | caixa(p));
        }
    }
}
