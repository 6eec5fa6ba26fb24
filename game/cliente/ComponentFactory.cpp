/*
 * Builds interface parts from style and picture names, using the pictures kept in one GameArt.
 * addArt has to run before a lookup that needs a bundle picture; until then buttons come out
 * without one. Style lookups without arguments try the names handled here first, then SalaEstilos,
 * then VipStyles, and a component style that nobody knows is logged and answered with null.
 */
#include "ComponentFactory.h"
#include "GameArt.h"
#include "GameContext.h"
#include "sdk/GameDraw.h"
#include "SimpleBitmapButton.h"
#include "VipBadgeFrames.h"
#include "sala/SalaEstilos.h"
#include "vip/VipStyles.h"
#include "runtime/Picture.h"
#include "sdk/Names.h"

ComponentFactory::ComponentFactory(GameContext* ctx, QObject* parent)
    : QObject(parent), ctx_(ctx), art_(new GameArt(this))
{
}

int ComponentFactory::addArt(const QByteArray& bundle)
{
    QString why;
    const int n = art_->add(bundle, &why);
    if (n < 0)
        ctx_->log(QStringLiteral("arte ilegivel (") + why + QLatin1Char(')'));
    else
        ctx_->log(QStringLiteral("arte: %1 figuras").arg(n));
    return n;
}

int ComponentFactory::pictures() const
{
    return art_->count();
}

bool ComponentFactory::hasBitmap(const QString& name) const
{
    // The name goes through the same translation as in image(), so the two always agree on which
    // picture is meant. The button styles below skip it and use bundle names directly.
    return art_->has(SalaEstilos::figura(name));
}

QImage ComponentFactory::image(const QString& name) const
{
    return art_->image(SalaEstilos::figura(name));
}

QObject* ComponentFactory::creatBitmap(const QString& name)
{
    if (!hasBitmap(name)) {
        if (Node* n = VipStyles::bitmap(*this, name))
            return n;
        // A picture the skin names by class (a host may carry it).
        QObject* o = ctx_->space() && ctx_->space()->has(name) ? ctx_->space()->create(name) : nullptr;
        // Whatever the space made is useful only as a Node; another kind of object is deleted
        // here, and deleting null does nothing.
        if (qobject_cast<Node*>(o))
            return o;
        delete o;
        return nullptr;
    }
    const QImage img = image(name);
    auto* p = new Picture(img);
    p->setSmoothing(true);
    // A 75 by 40 pixel picture becomes 37.5 by 20 on the stage; dividing by 2.0 keeps the half
    // unit.
    p->setSize(img.width() / 2.0, img.height() / 2.0);  // art is drawn at twice the stage's units
    return p;
}

QObject* ComponentFactory::creatComponentByStylename(const QString& style)
{
    auto button = [this, &style](const char* picture, QPointF at) -> QObject* {
        QObject* o = ctx_->create(GameName::SimpleBitmapButton);
        auto* b = qobject_cast<SimpleBitmapButton*>(o);
        if (!b) {
            delete o;
            return nullptr;
        }
        b->setProperty("styleName", style);
        // A missing picture does not stop the button: it is still returned with its style name and
        // position.
        if (art_->has(QString::fromLatin1(picture)))
            b->setPicture(art_->image(QString::fromLatin1(picture)));
        b->setPos(at);
        return b;
    };
    // Positions are in the toolbar's own coordinates.
    if (style == QLatin1String("toolbar.ShortCutBtn"))
        return button("toolbar_atalho", {0, 0});
    if (style == QLatin1String("toolbar.complainbtn"))
        return button("toolbar_reclamar", {-58, 43});
    if (style == QLatin1String("hall.exitbtn"))
        return button("botao_sair", {0, 0});
    if (style == QLatin1String("core.closebt"))
        return button("botao_fechar", {0, 0});
    if (style == QLatin1String("core.SeniorVipLevelIcon"))
        return new VipBadgeFrames(art_->image(QStringLiteral("vip_selo_p")), art_->image(QStringLiteral("vip_selo_g")));
    if (QObject* o = SalaEstilos::componente(style))
        return o;
    if (VipStyles::owns(style))
        if (QObject* o = VipStyles::component(ctx_, *this, style))
            return o;
    ctx_->log(QStringLiteral("estilo desconhecido: ") + style);
    return nullptr;
}

QVariant ComponentFactory::creatCustomObject(const QString& style)
{
    if (style == QLatin1String("feedback.btnGlowRec"))
        return QRectF(-4, -4, 52, 52);
    if (style == QLatin1String("hall.leftIconPos"))
        return QPointF(14, 190);
    // Tests whether a value is present, not what it is, so a point at 0,0 still counts as an
    // answer and ends the search.
    if (const QVariant v = SalaEstilos::posicao(style); v.isValid())
        return v;
    return VipStyles::point(style);
}

QObject* ComponentFactory::creatCustomObject(const QString& style, const QVariantList& args)
{
    return VipStyles::custom(ctx_, *this, style, args);
}

bool ComponentFactory::applyFilters(QObject* node, const QString& name)
{
    return VipStyles::applyFilters(node, name);
}
