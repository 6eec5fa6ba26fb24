#pragma once
#include <QObject>
#include <QRectF>
#include <QVariant>

class GameArt;
class GameContext;
class Node;

// "com.lumenfold.ui.ComponentFactory" Instance: the game's skinned parts by
// style name, over the pictures of the art bundle.
class ComponentFactory : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "com.lumenfold.ui.ComponentFactory")
    Q_PROPERTY(int pictures READ pictures)
public:
    ComponentFactory(GameContext* ctx, QObject* parent);

    // Takes the art bundle; answers the number of pictures read, -1 when unreadable.
    Q_INVOKABLE int addArt(const QByteArray& bundle);
    int pictures() const;
    // A component of a style ("toolbar.ShortCutBtn", "toolbar.complainbtn",
    // "core.closebt", "core.SeniorVipLevelIcon", "hall.button"), or null.
    Q_INVOKABLE QObject* creatComponentByStylename(const QString& style);
    // A style's plain value: "feedback.btnGlowRec" -> QRectF, points -> QPointF.
    Q_INVOKABLE QVariant creatCustomObject(const QString& style);
    // A style's made object, given its arguments (the VIP badge, portrait...), or null.
    Q_INVOKABLE QObject* creatCustomObject(const QString& style, const QVariantList& args);
    // Puts the filter set `name` on a node ("grayFilter"; "" takes them off).
    Q_INVOKABLE bool applyFilters(QObject* node, const QString& name);
    // A picture node of the bundle's picture `name`, or null.
    Q_INVOKABLE QObject* creatBitmap(const QString& name);
    Q_INVOKABLE bool hasBitmap(const QString& name) const;
    Q_INVOKABLE QImage image(const QString& name) const;

private:
    GameContext* ctx_;
    GameArt* art_;
};
