#pragma once
#include "runtime/Node.h"
#include <QImage>
#include <memory>

class RasterCache;

// A bitmap shown at a chosen size, smoothed or not.
class Picture : public Node {
    Q_OBJECT
public:
    explicit Picture(Node* parent = nullptr);
    explicit Picture(const QImage& image, Node* parent = nullptr);
    ~Picture() override;

    // Scaled or between pixels, a picture up to this size on the device (a
    // sprite, a minimap's layer) is kept as pixels in the poses it repeats.
    static constexpr int KEPT_PIXELS = 96 * 1024;

    void setImage(const QImage& image);
    QImage image() const { return image_; }
    void setSize(double w, double h);  // display size; defaults to the image's
    void setSmoothing(bool on);
    bool smoothing() const { return smooth_; }
    // Every pixel opaque: what lies beneath is hidden where it is drawn.
    bool isOpaque() const { return !shown_.isNull() && !shown_.hasAlphaChannel(); }
    QSizeF size() const { return QSizeF(w_, h_); }
    // The poses of it kept as pixels (tests).
    int posesHeld() const;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

protected:
    QRectF contentRect() const override { return QRectF(0, 0, w_, h_); }
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void joinCovers();
    bool paintScaledCopy(QPainter* painter);
    // A large opaque picture scaled without smoothing, kept at its size on the
    // device once it is drawn twice in the same place: Qt scales such a draw
    // pixel by pixel on one thread, where a kept copy is a plain one.
    struct Scaled {
        QTransform key;  // the device transform without its whole-pixel offset
        QImage image;
        QPoint offset;   // the image's corner from the whole-pixel offset
        bool seen = false;
    } scaled_;
    // The kept poses: enough for a sprite on a stage scaled by a fraction, whose
    // whole-pixel moves land on a few subpixel offsets in turn.
    std::unique_ptr<RasterCache> poses_;
    QImage image_;
    QImage shown_;  // what is drawn: the image, as opaque pixels when every one of them is
    double w_ = 0, h_ = 0;
    bool smooth_ = true;
};
