/*
 * Shows one bitmap scaled to a display box. setImage() resets that box to the image's own size, so
 * setSize() has to come after it to last. paint() draws nothing for a null image and otherwise
 * hands the drawing to ClipBands, telling it whether a plain copy is enough.
 */
#include "runtime/Picture.h"
#include "runtime/ClipBands.h"
#include <QPainter>
#include <cmath>

Picture::Picture(Node* parent) : Node(parent) { setFlag(ItemHasNoContents, false); }

Picture::Picture(const QImage& image, Node* parent) : Picture(parent) { setImage(image); }

void Picture::setImage(const QImage& image)
{
    contentChanged();
    image_ = image;
    // Display units, not pixels: 200 pixels at a ratio of 2 give a width of 100. The floor keeps
    // the division away from zero.
    w_ = image.width() / qMax(1e-6, image.devicePixelRatio());
    h_ = image.height() / qMax(1e-6, image.devicePixelRatio());
}

void Picture::setSize(double w, double h)
{
    contentChanged();
    w_ = qMax(0.0, w);
    h_ = qMax(0.0, h);
}

void Picture::setSmoothing(bool on)
{
    smooth_ = on;
    update();
}

void Picture::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (image_.isNull())
        return;
    if (blendAdd())
        painter->setCompositionMode(QPainter::CompositionMode_Plus);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth_);
    const QRectF box(0, 0, w_, h_);
    // A shift of (10, 20) can qualify as a copy; one of (10.5, 20) cannot, nor can a scaled or
    // turned view.
    const QTransform& t = painter->deviceTransform();
    // Opaque and drawn at its own size on whole pixels, it is a plain copy per
    // clip piece; anything else is blended span by span.
    const bool copy = !image_.hasAlphaChannel() && t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy())
                      && image_.size() == box.size().toSize() && image_.devicePixelRatio() == 1;
    ClipBands::paint(painter, box, copy ? 0 : ClipBands::IMAGE_LINES,
                     [&] { painter->drawImage(box, image_); });
}
