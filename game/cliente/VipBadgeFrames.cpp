/*
 * Draws the badge for one frame number: each change of frame throws away all children and builds
 * the picture again, with a level number on top for VIP levels, so nothing else added to this node
 * outlives a change.
 */
#include "VipBadgeFrames.h"
#include "sdk/GameDraw.h"
#include "runtime/Picture.h"

VipBadgeFrames::VipBadgeFrames(const QImage& small, const QImage& big, Node* parent)
    : Node(parent), small_(small), big_(big)
{
    setChildrenInteractive(false);
    gotoAndStop(14);
}

void VipBadgeFrames::gotoAndStop(int frame)
{
    frame = qBound(1, frame, FRAMES);
    if (frame == frame_)
        return;
    frame_ = frame;
    destroyChildren();
    const bool big = frame <= 13;
    // Both halves come down to a level of 0..12: frame 13 gives 12 on the big badge, frame 14
    // gives 0 and frame 26 gives 12 on the small one.
    const int level = big ? frame - 1 : frame - 14;
    const QImage& img = big ? big_ : small_;
    const double side = big ? 72 : 36;
    picture_ = new Picture(img, this);
    picture_->setSize(side, side * (img.isNull() ? 1 : double(img.height()) / img.width()));
    if (level <= 0) {
        // Never VIP: the badge in grey.
        picture_->setFilters({Filter::colorMatrix({0.3f, 0.59f, 0.11f, 0, 0, 0.3f, 0.59f, 0.11f, 0, 0,
                                                   0.3f, 0.59f, 0.11f, 0, 0, 0, 0, 0, 0.75f, 0})});
        return;
    }
    number_ = GameDraw::text(this, QString::number(level), big ? 26 : 14, GamePalette::GOLD_LIGHT,
                             GamePalette::TITLE_FONT);
    number_->setPos(std::round((side - number_->textWidth()) / 2), std::round(side * 0.52 - number_->textHeight() / 2));
    GameDraw::outline(number_, 0x2E1300);
}
