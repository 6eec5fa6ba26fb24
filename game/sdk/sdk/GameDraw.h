/*
 * Builds the styled text, outline and panel that the views would otherwise set up by hand. A Node
 * made here belongs to the parent passed in; with a null parent the caller has to add it to one.
 */
#pragma once
#include "sdk/GamePalette.h"
#include "runtime/Shape.h"
#include "runtime/Text.h"

// Small drawing helpers shared by the game's views (no state).
namespace GameDraw {

inline Text* text(Node* parent, const QString& s, double px, QRgb color, const char* family = GamePalette::BODY_FONT,
                  Text::Align align = Text::Left, double wrap = 0)
{
    auto* t = new Text(parent);
    t->setFont(QString::fromLatin1(family), px);
    t->setColor(QColor(color));
    t->setAlign(align);
    // A wrap of 0 or less leaves the text on its natural width.
    if (wrap > 0)
        t->setWrapWidth(wrap);
    t->setText(s);
    t->setInteractive(false);
    return t;
}

// A dark outline around light text, readable on any art.
inline void outline(Node* n, QRgb color = 0x1A0A00)
{
    // The glow surrounds the letters evenly, and the shadow adds a little weight below them.
    n->setFilters({Filter::glow(QColor(color), 1, 2.5, 2.5, 6), Filter::dropShadow(1, 90, QColor(color), 0.7, 2, 2)});
}

// A gold-rimmed navy panel.
inline Shape* panel(Node* parent, double w, double h, double r = 10, double alpha = 0.92)
{
    // The rim is a full gold plate with a navy one laid over it, 2 px in on each side. The inner
    // radius is 2 smaller so the rim keeps its width around the corners; `r` should therefore be
    // at least 2.
    auto* s = new Shape(parent);
    s->beginGradientFill(Gradient::linear({0, 0}, {0, h},
                                          {{0, QColor(GamePalette::GOLD_LIGHT)}, {1, QColor(GamePalette::GOLD_DARK)}}));
    s->drawRoundRect(0, 0, w, h, r);
    s->endFill();
    QColor top(GamePalette::NAVY_LIGHT), bottom(GamePalette::NAVY_DEEP);
    top.setAlphaF(alpha);
    bottom.setAlphaF(alpha);
    s->beginGradientFill(Gradient::linear({0, 2}, {0, h - 2}, {{0, top}, {1, bottom}}));
    s->drawRoundRect(2, 2, w - 4, h - 4, r - 2);
    s->endFill();
    return s;
}

}  // namespace GameDraw
