/*
 * Builds the small pieces used in several places: the labelled image button, the level bar with
 * its text, and the label for the pass held. The bar and its text both apply the same top-level
 * rule, so a change to one needs the same change in the other. The functions keep no state; the
 * nodes they return are for the caller to place.
 */
#include "PecasAba.h"
#include "ModeloPasse.h"
#include "kit/ArtePasse.h"
#include "kit/BotaoArte.h"
#include "kit/TextoPasse.h"
#include "runtime/Picture.h"
#include <QPainterPath>
#include <cmath>

namespace PecasAba {

BotaoArte* botao(ArtePasse& kit, const QString& arte, const QString& texto, std::function<void()> acao, double x,
                 double y, double tam)
{
    const QImage img = kit.dados(arte);
    // Pixel sizes are divided by the device ratio to get layout units, so an image 200 pixels wide
    // at ratio 2 counts as 100.
    const double w = img.width() / img.devicePixelRatio(), h = img.height() / img.devicePixelRatio();
    RotuloPasse* r = nullptr;
    if (!texto.isEmpty()) {
        r = TextoPasse::rotulo(texto, tam, 0xFFFFFF, 0x3A1A08, 0, 0, w, RotuloPasse::Centro);
        // The text's own lines, not the label's taller box, centred on the pill's face
        // (the art's lower rim takes about a unit).
        r->setY(std::round((h - r->alturaTexto()) / 2) - 1);
    }
    return new BotaoArte(kit, img, std::move(acao), x, y, r);
}

double preenchimento(const ModeloPasse& m)
{
    // The top is at least 1, so a model with nivelMax 0 and level 0 does not show a full bar.
    const int topo = qMax(1, m.nivelMax);
    if (m.nivel >= topo)
        return 1;
    // The divisor is at least 1, which avoids dividing by zero. 30 points of 120 give 0.25, and
    // points beyond the level's need stop at 1.
    return qBound(0.0, double(m.pontosNoNivel) / qMax(1, m.pontosPorNivel), 1.0);
}

QString textoPontos(const ModeloPasse& m)
{
    const int topo = qMax(1, m.nivelMax);
    // At the top the first number repeats the second, as in 120/120, to agree with the full bar.
    const int dentro = m.nivel >= topo ? m.pontosPorNivel : m.pontosNoNivel;
    return QString::number(dentro) + QLatin1Char('/') + QString::number(m.pontosPorNivel);
}

Node* barraNivel(ArtePasse& kit, const ModeloPasse& m, const QString& moldura, const QString& cheio, double largura)
{
    auto* barra = new Node;
    barra->addChild(kit.imagem(moldura));
    Picture* fill = kit.imagem(cheio);
    QPainterPath parte;
    // The mask is cut to whole units: a width of 200 at 0.25 shows 50. The extra unit of height
    // keeps the art's bottom edge inside the mask.
    parte.addRect(0, 0, std::lround(largura * preenchimento(m)), fill->height() + 1);
    fill->setMask(parte);
    fill->setObjectName(QStringLiteral("preenchimento"));
    barra->addChild(fill);
    return barra;
}

RotuloPasse* linhaPasse(const ModeloPasse& m, const QString& texto, double tam, double x, double y, double largura)
{
    QRgb cor = 0xE8D5B5, contorno = 0x5A3C28;
    if (m.premium == 2) {
        cor = 0xFFD24A;
        contorno = 0x6A1B6E;
    } else if (m.premium == 1) {
        cor = 0xFFE9A0;
        contorno = 0x8A3A10;
    }
    auto* r = TextoPasse::rotulo(texto, tam, cor, int(contorno), x, y, largura, RotuloPasse::Centro);
    r->setObjectName(QStringLiteral("linhaPasse"));
    return r;
}

}  // namespace PecasAba
