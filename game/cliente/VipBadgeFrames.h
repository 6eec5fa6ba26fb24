#pragma once
#include "runtime/Node.h"
#include <QImage>

class Picture;
class Text;

// "core.SeniorVipLevelIcon": the game's many-framed VIP badge. Frames 1..13
// are the big badge (1: never VIP, 2..13: levels 1..12), frames 14..26 the
// small one (14: never VIP, 15..26: levels 1..12).
class VipBadgeFrames : public Node {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "core.SeniorVipLevelIcon")
    Q_PROPERTY(int currentFrame READ currentFrame)
    Q_PROPERTY(int totalFrames READ totalFrames)
public:
    static constexpr int FRAMES = 26;
    VipBadgeFrames(const QImage& small, const QImage& big, Node* parent = nullptr);
    int currentFrame() const { return frame_; }
    int totalFrames() const { return FRAMES; }
    Q_INVOKABLE void gotoAndStop(int frame);
    Q_INVOKABLE void dispose() { destroy(); }

private:
    QImage small_, big_;
    Picture* picture_ = nullptr;
    Text* number_ = nullptr;
    int frame_ = 0;
};
