#pragma once
#include <QImage>
#include <QPainter>
#include <QTransform>
#include <QVector>
#include <functional>

// A vector drawing kept as pixels while it stays the same. A partial repaint
// is drawn clip piece by clip piece, and a path is rasterised whole for every
// piece: under scattered repaints (sparkles over a card) that is the cost of
// a screen at rest. Drawn once into an image, at the painter's own scale and
// subpixel offset and with its opacity, each piece becomes an image blend.
// Source-over blending composes the same either way, so what the window
// shows does not change; other blending is drawn directly. A pose (scale, angle, opacity) is kept from
// its second paint on, so a fade's passing poses are drawn directly; a small
// drawing keeps a few, so one that turns through a fixed set of angles is
// drawn once per angle.
class RasterCache {
public:
    // Larger drawings are drawn directly: a card or a bar across a phone's
    // screen fits (8 MiB of pixels), a full-screen veil does not.
    static constexpr int MAX_PIXELS = 2048 * 1024;

    // What the kept poses may hold together: a spinner's 32 angles at 24 dp on a dense screen.
    static constexpr int POSE_PIXELS = 160 * 1024;

    // `largest`: the most pixels a kept drawing may have (a label keeps less than a card);
    // `held`: what its kept poses may hold together; `lines`: a new pose is drawn in bands of that many
    // lines (0: at once), so that none of its fills goes to Qt's thread pool (see ClipBands).
    explicit RasterCache(int largest = MAX_PIXELS, int held = POSE_PIXELS, int lines = 0)
        : largest_(largest), held_(held), lines_(lines)
    {
    }

    // Draws `draw` (painting in the painter's current coordinates onto the
    // painter it is given) over `area`, from a kept image when the painter's
    // scale, subpixel offset, opacity and blending are those it was made
    // with. Draws directly the first time a pose is seen, when the painter
    // blends other than source-over, or when the drawing would be too large.
    // A clip of the painter's cuts the kept image as it would the drawing.
    void paint(QPainter* painter, const QRectF& area, const std::function<void(QPainter*)>& draw);
    void clear()
    {
        poses_.clear();
        seen_.clear();
    }
    int poses() const { return int(poses_.size()); }
    qint64 pixels() const;

private:
    struct Key {
        qreal m11 = 0, m12 = 0, m21 = 0, m22 = 0, fx = 0, fy = 0, opacity = 0;
        QPoint offset;  // the image's corner from the drawing's whole-pixel position
        QSize size;
        QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
        QPainter::RenderHints hints;
        bool operator==(const Key& o) const;
    };
    struct Pose {
        Key key;
        QImage image;
        quint64 used = 0;
    };
    bool isKept(const Key& key) const;
    const QImage& pose(const Key& key, const QTransform& device, const QRect& rect,
                       const std::function<void(QPainter*)>& draw);
    static constexpr int SEEN = 64;  // recent poses remembered without their pixels
    int largest_;
    int held_;
    int lines_ = 0;
    QVector<Pose> poses_;
    QVector<Key> seen_;
    quint64 uses_ = 0;
};
