#include "runtime/Picture.h"
#include <QPainter>

Picture::Picture(Node* parent) : Node(parent) { setFlag(ItemHasNoContents, false); }

Picture::Picture(const QImage& image, Node* parent) : Picture(parent) { setImage(image); }

void Picture::setImage(const QImage& image)
{
    contentChanged();
    image_ = image;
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
    painter->drawImage(QRectF(0, 0, w_, h_), image_);
}
