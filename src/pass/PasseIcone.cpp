/*
 * Builds the pass's clickable hall icon and works out where it stands beside the game's left icon
 * column. The constructor shows the given art, or the medal painted by emblema() when that is
 * null, with a label below. The placing functions are static and keep no state: calcular() finds
 * the activities icon and the column by class name through the two search functions, then returns
 * a point in the coordinates of camada4, which the caller has to apply.
 */
#include "PasseIcone.h"
#include "runtime/Picture.h"
#include "runtime/Text.h"
#include "sdk/GameSpace.h"
#include "sdk/Names.h"
#include <QCursor>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
// Used when the activities icon is not found; calcular() takes one slot of 75 off its y, giving
// (10, 180).
const QPointF INICIO(10, 255);
}

PasseIcone::PasseIcone(const QImage& arte, Node* parent) : Node(parent)
{
    setName(QString::fromLatin1(NOME_INSTANCIA));
    figura_ = new Picture(arte.isNull() ? emblema() : arte, this);
    figura_->setSmoothing(true);
    // Drawn as the game's icon column draws its icons: the picture, its name under it.
    figura_->setSize(FIGURA, FIGURA);
    auto* nome = new Text(this);
    nome->setFont(QString::fromLatin1("VK Inter 700"), 12);
    nome->setColor(QColor(0xFFE9A0));
    nome->setText(QStringLiteral("Passe"));
    // Font and text must be set before textWidth() is read. A label 30 units wide starts at (58 -
    // 30) / 2 = 14; the y of 56 tucks it two units into the picture.
    nome->setPos(std::round((FIGURA - nome->textWidth()) / 2), FIGURA - 2);
    nome->setFilters({Filter::glow(QColor(0x1A0A00), 1, 2.5, 2.5, 6), Filter::dropShadow(1, 90, QColor(0x1A0A00), 0.7, 2, 2)});
    nome->setName(QStringLiteral("rotulo"));
    setChildrenInteractive(false);
    setCursor(Qt::PointingHandCursor);
}

QImage PasseIcone::emblema()
{
    // A gold medal on navy with a parchment banner, drawn at twice the side for smoothing.
    const int s = LADO * 2;
    QImage img(s, s, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient ouro(QPointF(s * 0.42, s * 0.36), s * 0.55);
    ouro.setColorAt(0, QColor(0xFF, 0xE9, 0xA0));
    ouro.setColorAt(0.6, QColor(0xE0, 0xA8, 0x3A));
    ouro.setColorAt(1, QColor(0x8A, 0x5A, 0x14));
    p.setPen(QPen(QColor(0x5A, 0x32, 0x12), s * 0.03));
    p.setBrush(ouro);
    p.drawEllipse(QRectF(s * 0.08, s * 0.06, s * 0.84, s * 0.84));
    p.setBrush(QColor(0x1B, 0x2A, 0x4A));
    p.setPen(QPen(QColor(0xF2, 0xD9, 0xA8), s * 0.02));
    p.drawEllipse(QRectF(s * 0.22, s * 0.20, s * 0.56, s * 0.56));
    QPainterPath estrela;
    const QPointF c(s * 0.5, s * 0.48);
    for (int i = 0; i < 10; ++i) {
        // Ten corners, 36 degrees apart, alternate between radius 36 and 16.5 (s is 150), giving
        // five points; starting at -90 degrees puts the first tip at the top.
        const double r = (i % 2 ? 0.11 : 0.24) * s;
        const double a = -M_PI / 2 + i * M_PI / 5;
        const QPointF q(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        i ? estrela.lineTo(q) : estrela.moveTo(q);
    }
    estrela.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xD8, 0x6A));
    p.drawPath(estrela);
    p.setBrush(QColor(0xF2, 0xD9, 0xA8));
    p.setPen(QPen(QColor(0x5A, 0x32, 0x12), s * 0.02));
    p.drawRoundedRect(QRectF(s * 0.12, s * 0.74, s * 0.76, s * 0.18), s * 0.04, s * 0.04);
    return img;
}

Node* PasseIcone::acharPorClasse(Node* c, const QString& classe, int fundo, const QList<const Node*>& pular)
{
    if (!c)
        return nullptr;
    const QList<Node*> filhos = c->childNodes();
    // The whole level is tested before descending, so a direct child wins over a deeper match. A
    // node listed in pular can still be returned here; what is skipped is its inside.
    for (Node* f : filhos)
        if (GameSpace::qualifiedName(f) == classe)
            return f;
    if (fundo <= 1)
        return nullptr;
    for (Node* f : filhos) {
        if (pular.contains(f) || qobject_cast<PasseIcone*>(f))
            continue;
        if (Node* achado = acharPorClasse(f, classe, fundo - 1, pular))
            return achado;
    }
    return nullptr;
}

Node* PasseIcone::acharAtividades(Node* camada3)
{
    if (!camada3)
        return nullptr;
    for (Node* f : camada3->childNodes()) {
        const QString n = GameSpace::qualifiedName(f);
        if (n.endsWith(QLatin1String("novice.hall::icon"), Qt::CaseInsensitive)
            || n.endsWith(QLatin1String("novice.hall.icon"), Qt::CaseInsensitive))
            return f;
    }
    return nullptr;
}

PasseIcone::Local PasseIcone::calcular(Node* camada3, Node* camada4)
{
    QPointF ponto = INICIO;
    if (Node* atividades = acharAtividades(camada3)) {
        if (Node* pai = atividades->parentNode())
            ponto = camada4->fromStage(pai->toStage(atividades->pos()));
    }
    Local l{QPointF(ponto.x(), ponto.y() - LADO), QStringLiteral("acima de Atividades e Premiacoes")};
    Node* coluna = acharPorClasse(camada4, QString::fromLatin1(GameName::HallLeftIconView), 2);
    if (coluna && coluna->isVisible() && coluna->parentNode()) {
        Node* pai = coluna->parentNode();
        const QRectF b = coluna->boundsInParent();
        const QPointF a = camada4->fromStage(pai->toStage(b.topLeft()));
        const QPointF z = camada4->fromStage(pai->toStage(b.bottomRight()));
        // A flipped parent would swap the two corners, so the rectangle is normalized before its
        // size is tested.
        const QRectF caixa = QRectF(a, z).normalized();
        const double y = l.ponto.y();
        // With y = 180 the column covers the slot when its bottom is below 190 and its top above
        // 255; up to ten units of overlap at the slot's top are tolerated.
        if (caixa.width() > 0 && caixa.height() > 0 && caixa.bottom() > y + 10 && caixa.top() < y + LADO) {
            const double topo = camada4->fromStage(pai->toStage(coluna->pos())).y();
            // A column starting at 40 would give -35, so the icon is held at 0.
            l.ponto.setY(std::max(0.0, topo - LADO));
            l.motivo = QStringLiteral("no topo da coluna (a coluna do jogo ocupa a casa acima de Atividades e Premiacoes)");
        }
    }
    l.ponto = QPointF(std::floor(l.ponto.x() + 0.5), std::floor(l.ponto.y() + 0.5));
    return l;
}
