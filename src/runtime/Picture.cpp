#include "runtime/Picture.h"
#include "runtime/ClipBands.h"
#include "runtime/RasterCache.h"
#include "runtime/Stage.h"
#include <QPainter>
#include <cmath>

namespace {
// An image with an alpha channel whose pixels are all opaque draws as one
// without: a scaled draw copies pixels instead of blending them, and an
// unscaled one becomes a plain copy.
QImage withoutAlpha(const QImage& image)
{
    const QImage::Format f = image.format();
    if (f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
        return image;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* l = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(l[x]) != 255)
                return image;
    }
    return image.convertToFormat(QImage::Format_RGB32);
}
}  // namespace

Picture::Picture(Node* parent) : Node(parent), poses_(std::make_unique<RasterCache>(KEPT_PIXELS, 6 * KEPT_PIXELS, ClipBands::IMAGE_LINES))
{
    setFlag(ItemHasNoContents, false);
}

Picture::~Picture() = default;

int Picture::posesHeld() const { return poses_->poses(); }

Picture::Picture(const QImage& image, Node* parent) : Picture(parent) { setImage(image); }

void Picture::setImage(const QImage& image)
{
    contentChanged();
    image_ = image;
    shown_ = withoutAlpha(image);
    scaled_ = Scaled();
    poses_->clear();
    joinCovers();
    w_ = image.width() / qMax(1e-6, image.devicePixelRatio());
    h_ = image.height() / qMax(1e-6, image.devicePixelRatio());
}

void Picture::setSize(double w, double h)
{
    contentChanged();
    scaled_ = Scaled();
    poses_->clear();
    w_ = qMax(0.0, w);
    h_ = qMax(0.0, h);
}

void Picture::setSmoothing(bool on)
{
    smooth_ = on;
    poses_->clear();
    update();
}

void Picture::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (shown_.isNull())
        return;
    // A large picture wholly under an opaque one drawn later (a scene under a game's sky) shows nothing.
    constexpr double LARGE = 256 * 1024;
    const QRectF onDevice = painter->deviceTransform().mapRect(QRectF(0, 0, w_, h_));
    if (onDevice.width() * onDevice.height() >= LARGE) {
        if (const Stage* s = Stage::of(scene()); s && s->hiddenByCover(this, painter, QRectF(0, 0, w_, h_)))
            return;
    }
    if (!smooth_ && onDevice.width() * onDevice.height() >= LARGE && paintScaledCopy(painter))
        return;
    if (blendAdd())
        painter->setCompositionMode(QPainter::CompositionMode_Plus);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth_);
    const QRectF box(0, 0, w_, h_);
    const QTransform& t = painter->deviceTransform();
    // Drawn at its own size on whole pixels it is a plain blend, or a plain copy
    // per clip piece when opaque; anything else is blended span by span.
    const bool plain = t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy())
                       && shown_.size() == box.size().toSize() && shown_.devicePixelRatio() == 1;
    const bool copy = plain && !shown_.hasAlphaChannel();
    auto draw = [&](QPainter* on) {
        ClipBands::paint(on, box, copy ? 0 : ClipBands::IMAGE_LINES, [&] { on->drawImage(box, shown_); });
    };
    if (!plain && onDevice.width() * onDevice.height() <= KEPT_PIXELS)
        poses_->paint(painter, box, draw);
    else
        draw(painter);
}

bool Picture::paintScaledCopy(QPainter* painter)
{
    const QTransform t = painter->deviceTransform();
    if (!isOpaque() || blendAdd() || t.type() != QTransform::TxScale || painter->opacity() < 1
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver) {
        scaled_ = Scaled();
        return false;
    }
    const qreal ix = std::floor(t.dx()), iy = std::floor(t.dy());
    const QTransform key(t.m11(), 0, 0, t.m22(), t.dx() - ix, t.dy() - iy);
    if (!(scaled_.key == key)) {
        // A new place: drawn directly until it holds for a second paint.
        scaled_ = Scaled();
        scaled_.key = key;
        scaled_.seen = true;
        return false;
    }
    if (scaled_.image.isNull()) {
        const QRect r = key.mapRect(QRectF(0, 0, w_, h_)).toAlignedRect();
        QImage img(r.size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter q(&img);
        q.setRenderHints(painter->renderHints());
        q.setRenderHint(QPainter::SmoothPixmapTransform, false);
        q.setTransform(key * QTransform::fromTranslate(-r.left(), -r.top()));
        q.drawImage(QRectF(0, 0, w_, h_), shown_);
        q.end();
        scaled_.image = withoutAlpha(img);
        scaled_.offset = r.topLeft();
    }
    const QPoint at = scaled_.offset + QPoint(int(ix), int(iy));
    // Drawn in the device's pixels, whatever the painter's world is.
    const QTransform world = painter->worldTransform();
    painter->save();
    painter->setWorldTransform(t.inverted() * world);
    ClipBands::drawImage(painter, at, scaled_.image);
    painter->restore();
    return true;
}

void Picture::joinCovers()
{
    if (isOpaque())
        if (Stage* s = Stage::of(scene()))
            s->addCover(this);
}

QVariant Picture::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (change == ItemSceneHasChanged)
        joinCovers();
    return Node::itemChange(change, value);
}
