/*
 * Draws a titled window card from plain shapes and turns its clicks into one response(code)
 * signal. build() drops the old children and lays out the card, title, cross, content area and
 * buttons; setMessage() fills the content area, first building a card without buttons if there is
 * none. The cross and the buttons lead to answer(), which plays a sound, emits the code and then
 * disposes the frame unless autoDispose is off.
 */
#include "GameFrame.h"
#include "GameContext.h"
#include "sdk/GameDraw.h"
#include "sdk/Names.h"

using namespace GamePalette;

GameFrame::GameFrame(GameContext* ctx, Node* parent) : Node(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("Frame"));
}

GameFrame::~GameFrame() = default;

void GameFrame::setTitleText(const QString& t)
{
    title_ = t;
    // Before build() there is no label yet; the text waits in title_ and build() picks it up.
    // Afterwards the label must be centred again because its width changed.
    if (titleLabel_) {
        titleLabel_->setText(t);
        titleLabel_->setX(std::round((width_ - titleLabel_->textWidth()) / 2));
    }
}

QObject* GameFrame::content() const
{
    return content_;
}

void GameFrame::build(int width, int height, const QStringList& buttons)
{
    // The old card_, content_ and titleLabel_ go with the children. They are raw pointers, so each
    // one is set anew below.
    destroyChildren();
    // Sizes are clamped to 160..1000 by 120..600: build(50, 900, ...) gives a card of 160 by 600.
    width_ = qBound(160, width, 1000);
    height_ = qBound(120, height, 600);
    card_ = new Node(this);
    card_->setFilters({Filter::dropShadow(6, 90, QColor(0, 0, 0), 0.55, 16, 16)});
    auto* rim = new Shape(card_);
    rim->beginGradientFill(Gradient::linear({0, 0}, {0, double(height_)}, {{0, QColor(GOLD_LIGHT)}, {0.5, QColor(GOLD)}, {1, QColor(GOLD_DARK)}}));
    rim->drawRoundRect(0, 0, width_, height_, 14);
    rim->endFill();
    auto* body = new Shape(card_);
    body->beginGradientFill(Gradient::linear({0, 0}, {0, double(height_)}, {{0, QColor(PARCHMENT)}, {1, QColor(PARCHMENT_DARK)}}));
    body->drawRoundRect(4, 4, width_ - 8, height_ - 8, 11);
    body->endFill();
    // The title band: navy with a gold rule under it.
    auto* band = new Shape(card_);
    band->beginGradientFill(Gradient::linear({0, 4}, {0, 44}, {{0, QColor(NAVY_LIGHT)}, {1, QColor(NAVY)}}));
    band->drawRoundRect(4, 4, width_ - 8, 40, 11, 11);
    // Covers the rounded lower corners of the band, so it meets the gold rule in a straight edge.
    band->drawRect(4, 30, width_ - 8, 14);
    band->endFill();
    band->beginFill(QColor(GOLD));
    band->drawRect(4, 44, width_ - 8, 2);
    band->endFill();
    titleLabel_ = GameDraw::text(card_, title_, 18, GOLD_LIGHT, TITLE_FONT);
    titleLabel_->setPos(std::round((width_ - titleLabel_->textWidth()) / 2), 12);
    GameDraw::outline(titleLabel_, 0x05080F);

    auto* x = new Node(card_);
    auto* disc = new Shape(x);
    disc->beginFill(QColor(PARCHMENT));
    disc->lineStyle(2, QColor(GOLD_DARK));
    disc->drawCircle(0, 0, 13);
    disc->endFill();
    disc->noLine();
    disc->lineStyle(3.5, QColor(RED));
    disc->moveTo(-5, -5);
    disc->lineTo(5, 5);
    disc->moveTo(5, -5);
    disc->lineTo(-5, 5);
    x->setPos(width_ - 22, 24);
    x->setChildrenInteractive(false);
    x->on(PointerType::Click, [this](PointerEvent&) { answer(CLOSE_CLICK); });

    content_ = new Node(card_);
    content_->setPos(24, 60);
    const double bw = 132, gap = 16;
    // Centres the row of buttons. At width 420 two buttons take 2 * 132 + 16 = 280, so they start
    // at x = 70 and x = 218.
    double bx = (width_ - (buttons.size() * bw + (buttons.size() - 1) * gap)) / 2;
    for (int i = 0; i < buttons.size(); ++i) {
        // The first button is gold and answers SUBMIT_CLICK; each later one answers CANCEL_CLICK.
        Node* b = button(buttons[i], i == 0, i == 0 ? SUBMIT_CLICK : CANCEL_CLICK);
        b->setName(QStringLiteral("botao%1").arg(i));
        b->setPos(std::round(bx), height_ - 56);
        bx += bw + gap;
    }
}

Node* GameFrame::button(const QString& label, bool gold, int code)
{
    auto* b = new Node(card_);
    auto* s = new Shape(b);
    s->beginGradientFill(Gradient::linear({0, 0}, {0, 38}, gold ? QGradientStops{{0, QColor(GOLD_LIGHT)}, {1, QColor(GOLD)}}
                                                                 : QGradientStops{{0, QColor(NAVY_LIGHT)}, {1, QColor(NAVY)}}));
    s->lineStyle(2, QColor(GOLD_DARK));
    s->drawRoundRect(0, 0, 132, 38, 19);
    s->endFill();
    Text* t = GameDraw::text(b, label, 15, gold ? INK : GOLD_LIGHT, BOLD_FONT);
    t->setPos(std::round((132 - t->textWidth()) / 2), std::round((38 - t->textHeight()) / 2));
    b->setChildrenInteractive(false);
    b->on(PointerType::Click, [this, code](PointerEvent&) { answer(code); });
    return b;
}

void GameFrame::setMessage(const QString& text)
{
    if (!content_)
        build(width_, height_, {});
    Text* t = GameDraw::text(content_, text, 15, INK, BODY_FONT, Text::Center, width_ - 48);
    t->setLineSpacing(4);
    // What is left between the content's top at 60 and the 72 kept for the buttons. At height 240
    // that is 108, so a text 40 high sits at y = 34; a text taller than the room starts at 0.
    const double room = height_ - 60 - 72;
    t->setY(std::max(0.0, std::round((room - t->textHeight()) / 2)));
}

void GameFrame::show()
{
    GameSpace::invoke(ctx_->instance(GameName::LayerManager), "addToLayer", static_cast<QObject*>(this), 1, true, 1, true);
}

void GameFrame::answer(int code)
{
    // A disposed frame gives no further answers.
    if (disposed_)
        return;
    if (QObject* sound = ctx_->instance(GameName::SoundManager, "instance"))
        GameSpace::invoke(sound, "play", QStringLiteral("008"));
    emit response(code);
    // A listener may have disposed the frame during the signal, hence the second look at
    // disposed_.
    if (autoDispose_ && !disposed_)
        dispose();
}

void GameFrame::dispose()
{
    if (disposed_)
        return;
    // Set before the teardown, so a call that comes back here meanwhile returns at once.
    disposed_ = true;
    clearListeners();
    destroy();
}
