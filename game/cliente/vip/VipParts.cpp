/*
 * Draws and drives the controls that the VIP views are assembled from. Their setters store a value
 * and then bring the shapes and texts into line with it, so a change shows at once without a
 * separate refresh. In the scroll panel the wheel, the drag, setView() and invalidateViewport()
 * end in setScrollY(), which clamps the offset, moves the holder and redraws the cue. Content that
 * grows or shrinks after setView() needs an invalidateViewport(), because the range is measured
 * only then.
 */
#include "VipParts.h"
#include "sdk/GameDraw.h"
#include "runtime/Shape.h"

using namespace GamePalette;

VipButton::VipButton(Look look, double w, double h, Node* parent) : Node(parent), look_(look), w_(w), h_(h)
{
    setChildrenInteractive(false);
    face_ = new Shape(this);
    label_ = GameDraw::text(this, QString(), look == Choice ? 14 : 15, INK, BOLD_FONT);
    // The click still arrives while the button is disabled; this test is what keeps it from being
    // passed on as click().
    on(PointerType::Click, [this](PointerEvent&) {
        if (enable_)
            emit click();
    });
    draw();
}

void VipButton::setText(const QString& t)
{
    text_ = t;
    draw();
}

void VipButton::setSelected(bool on)
{
    selected_ = on;
    draw();
}

void VipButton::setEnable(bool on)
{
    enable_ = on;
    // Only the opacity depends on this state, so no redraw is needed.
    setAlpha(on ? 1 : 0.5);
}

void VipButton::draw()
{
    // `selected` changes the colours of a Choice button only: Gold is gold either way and Navy
    // stays navy.
    const bool gold = look_ == Gold || (look_ == Choice && selected_);
    face_->clear();
    face_->beginGradientFill(Gradient::linear({0, 0}, {0, h_}, gold ? QGradientStops{{0, QColor(GOLD_LIGHT)}, {1, QColor(GOLD)}}
                                                                  : QGradientStops{{0, QColor(NAVY_LIGHT)}, {1, QColor(NAVY)}}));
    face_->lineStyle(2, QColor(GOLD_DARK));
    face_->drawRoundRect(0, 0, w_, h_, h_ / 2);
    face_->endFill();
    label_->setColor(QColor(gold ? INK : GOLD_LIGHT));
    label_->setText(text_);
    // Centring has to follow setText(), since it measures the new text; rounding keeps the label
    // on whole pixels.
    label_->setPos(std::round((w_ - label_->textWidth()) / 2), std::round((h_ - label_->textHeight()) / 2));
}

void VipButton::dispose()
{
    clearListeners();
    destroy();
}

VipProgressBar::VipProgressBar(double w, double h, Node* parent) : Node(parent), w_(w), h_(h)
{
    setChildrenInteractive(false);
    auto* track = new Shape(this);
    track->beginFill(QColor(NAVY_DEEP));
    track->lineStyle(2, QColor(GOLD_DARK));
    track->drawRoundRect(0, 0, w, h, h / 2);
    track->endFill();
    fill_ = new Shape(this);
    label_ = GameDraw::text(this, QString(), 12, TEXT, BOLD_FONT);
    GameDraw::outline(label_, 0x05080F);
}

void VipProgressBar::setProgress(int value, int max)
{
    // 30 of 120 gives 0.25, and 150 of 120 is held at 1. The cast avoids integer division, which
    // would give 0 for any value below max.
    progress_ = max > 0 ? qBound(0.0, double(value) / max, 1.0) : (value > 0 ? 1.0 : 0.0);
    fill_->clear();
    if (progress_ <= 0)
        return;
    // A small share is widened to the bar's height so the rounded ends keep their shape: in a 420
    // x 20 bar, 1% would be 4.16 px and is drawn 20 px wide.
    const double w = std::max(h_, (w_ - 4) * progress_);
    fill_->beginGradientFill(Gradient::linear({0, 2}, {0, h_ - 2}, {{0, QColor(GOLD_LIGHT)}, {1, QColor(GOLD)}}));
    fill_->drawRoundRect(2, 2, w, h_ - 4, (h_ - 4) / 2);
    fill_->endFill();
}

void VipProgressBar::setText(const QString& text)
{
    label_->setText(text);
    label_->setPos(std::round((w_ - label_->textWidth()) / 2), std::round((h_ - label_->textHeight()) / 2));
}

VipScrollPanel::VipScrollPanel(double w, double h, Node* parent) : Node(parent), w_(w), h_(h), holder_(new Node(this))
{
    QPainterPath clip;
    clip.addRect(0, 0, w, h);
    setMask(clip);
    // An almost invisible plate the size of the viewport, so the wheel and drag also work over
    // gaps in the view. It goes to index 0 because the holder already exists and must stay in
    // front.
    auto* hit = new Shape(this);
    hit->beginFill(QColor(0, 0, 0), 0.01);
    hit->drawRect(0, 0, w, h);
    hit->endFill();
    setChildIndex(hit, 0);
    on(PointerType::Wheel, [this](PointerEvent& e) { setScrollY(scroll_ - e.wheelDelta * 40); });
    on(PointerType::Down, [this](PointerEvent& e) {
        dragFrom_ = e.stagePos.y();
        dragStart_ = scroll_;
    });
    // The offset is counted from where the drag began, not from the last move: starting at 100, a
    // pointer 30 px higher gives 130. A dragFrom_ of -1 means no drag is under way.
    on(PointerType::Move, [this](PointerEvent& e) {
        if (dragFrom_ >= 0)
            setScrollY(dragStart_ + dragFrom_ - e.stagePos.y());
    });
    on(PointerType::Up, [this](PointerEvent&) { dragFrom_ = -1; });
    // The cue that more rows wait below: a fade into the parchment with a chevron, and a bar.
    fade_ = new Shape(this);
    fade_->setInteractive(false);
    bar_ = new Shape(this);
    bar_->setInteractive(false);
}

void VipScrollPanel::drawCue(double content)
{
    const double most = std::max(0.0, content - h_);
    // Half a pixel of tolerance keeps the cue from lingering at the end over a fractional height.
    more_ = scroll_ < most - 0.5;
    fade_->clear();
    bar_->clear();
    if (more_) {
        const double f = 30;
        QColor clear(PARCHMENT);
        clear.setAlphaF(0);
        fade_->beginGradientFill(Gradient::linear({0, h_ - f}, {0, h_}, {{0, clear}, {1, QColor(PARCHMENT)}}));
        fade_->drawRect(0, h_ - f, w_ - 12, f);
        fade_->endFill();
        const double c = (w_ - 12) / 2;
        fade_->lineStyle(2.5, QColor(GOLD_DARK));
        fade_->moveTo(c - 8, h_ - 11);
        fade_->lineTo(c, h_ - 5);
        fade_->lineTo(c + 8, h_ - 11);
    }
    // Content that fits needs no bar, and the return also keeps the division by `most` below from
    // meeting zero.
    if (most <= 0)
        return;
    bar_->beginFill(QColor(GOLD_DARK), 0.25);
    bar_->drawRoundRect(w_ - 8, 2, 6, h_ - 4, 6);
    bar_->endFill();
    // The thumb's share of the track is the visible share of the content, at least 24 px. With a
    // height of 206 and content of 412 it is 101 px; at the full scroll of 206 it starts at 103
    // and ends at 204, where the track ends.
    const double thumb = std::max(24.0, (h_ - 4) * h_ / content);
    bar_->beginFill(QColor(GOLD_DARK), 0.9);
    bar_->drawRoundRect(w_ - 8, 2 + std::round((h_ - 4 - thumb) * scroll_ / most), 6, thumb, 6);
    bar_->endFill();
}

void VipScrollPanel::setView(QObject* view)
{
    // The panel owns its view: the previous one is destroyed here and must not be used afterwards.
    // An object that is not a Node leaves the panel empty.
    if (view_)
        view_->destroy();
    view_ = qobject_cast<Node*>(view);
    if (view_)
        holder_->addChild(view_);
    invalidateViewport();
}

void VipScrollPanel::invalidateViewport()
{
    setScrollY(scroll_);
}

void VipScrollPanel::setScrollY(double y)
{
    const double content = view_ ? view_->boundsInParent().bottom() : 0;
    scroll_ = qBound(0.0, y, std::max(0.0, content - h_));
    holder_->setY(-std::round(scroll_));
    drawCue(content);
}

void VipVBox::addItem(QObject* item)
{
    if (Node* n = qobject_cast<Node*>(item)) {
        addChild(n);
        arrange();
    }
}

// Heights are read at the time of the call, so run this again when an item changes size. Heights
// of 30 and 40 with a spacing of 5 put the third item at 75.
void VipVBox::arrange()
{
    double y = 0;
    for (Node* n : childNodes()) {
        n->setY(y);
        y += n->height() + spacing_;
    }
}

VipPrivilegeText::VipPrivilegeText(Node* parent) : Node(parent)
{
    setInteractive(false);
    label_ = GameDraw::text(this, QString(), 13, GOLD_LIGHT, BODY_FONT);
}

void VipPrivilegeText::setContent(int c)
{
    content_ = c;
    // The longer times are sold below the monthly price.
    switch (c) {
    case 1:
        label_->setText(QStringLiteral("VIP por 1 mês: baú do nível e todos os privilégios."));
        break;
    case 4:
        label_->setText(QStringLiteral("VIP por 3 meses: 10% mais barato que mês a mês."));
        break;
    case 6:
        label_->setText(QStringLiteral("VIP por 6 meses: 15% mais barato que mês a mês."));
        break;
    default:
        label_->setText(QString());
    }
}
