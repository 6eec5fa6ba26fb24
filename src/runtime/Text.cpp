/*
 * Lays a string out with QTextLayout and paints it through a cache of pixels. Setters that affect
 * the layout store their value and call relayout(), which drops the pixels and marks the layout
 * stale. The next measurement or paint goes through ensureLayout(), so a series of setters costs
 * one layoutNow(). Measuring and painting share that one result, which keeps the reported box and
 * the drawn text in step.
 */
#include "runtime/Text.h"
#include "runtime/Fonts.h"
#include "runtime/RasterCache.h"
#include <QPainter>
#include <cmath>
#include <QTextOption>

// A label keeps at most a few lines across a screen as pixels; a page of text is drawn anew.
constexpr int LARGEST_LABEL = 256 * 1024;

Text::Text(Node* parent) : Node(parent), raster_(std::make_unique<RasterCache>(LARGEST_LABEL))
{
    // With this flag set Qt would not call paint() for the item.
    setFlag(ItemHasNoContents, false);
    relayout();
}

// Defined here because RasterCache is only declared in the header, and unique_ptr needs the full
// type to delete it.
Text::~Text() = default;

void Text::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    relayout();
}

void Text::setFont(const QString& family, double pixelSize)
{
    family_ = family;
    size_ = pixelSize;
    relayout();
}

void Text::setBold(bool on)
{
    if (on == bold_)
        return;
    bold_ = on;
    relayout();
}

void Text::setColor(QColor color)
{
    color_ = color;
    // The label's colour is applied as the pen while painting, so the pixels go but the layout
    // stays; colour runs are part of the layout and need relayout().
    raster_->clear();
    update();
}

void Text::setColorRuns(const QVector<ColorRun>& runs)
{
    runs_ = runs;
    relayout();
}

// The first run that holds the index answers, and a run's end is exclusive: start 2 with length 3
// covers 2, 3 and 4.
QColor Text::colorAt(int index) const
{
    for (const ColorRun& r : runs_)
        if (index >= r.start && index < r.start + r.length)
            return r.color;
    return color_;
}

void Text::setAlign(Align a)
{
    align_ = a;
    relayout();
}

void Text::setWrapWidth(double width)
{
    wrap_ = qMax(0.0, width);
    relayout();
}

void Text::setLetterSpacing(double px)
{
    spacing_ = px;
    relayout();
}

void Text::setLineSpacing(double extraPx)
{
    leading_ = extraPx;
    relayout();
}

void Text::relayout()
{
    // Lay out lazily: a label is often set up with several calls in a row.
    raster_->clear();
    // Only the first change of a series is announced. The call comes before dirty_ is set, so a
    // contentRect() asked for inside it returns the old box instead of laying out half-finished
    // settings.
    if (!dirty_) {
        contentChanged();
        dirty_ = true;
    }
}

void Text::ensureLayout() const
{
    if (dirty_)
        const_cast<Text*>(this)->layoutNow();
}

void Text::layoutNow()
{
    dirty_ = false;
    font_ = Fonts::font(family_, size_);
    if (bold_)
        font_.setBold(true);
    if (spacing_ != 0)
        font_.setLetterSpacing(QFont::AbsoluteSpacing, spacing_);
    // QTextLayout breaks lines only at a line separator, not at '\n'.
    QString shown = text_;
    // One character replaces one character, so indexes into text_ still fit the layout in colour
    // runs and placeOf().
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout_ = std::make_unique<QTextLayout>(shown, font_);
    QTextOption opt;
    opt.setWrapMode(wrap_ > 0 ? QTextOption::WordWrap : QTextOption::NoWrap);
    opt.setAlignment(align_ == Left ? Qt::AlignLeft : align_ == Center ? Qt::AlignHCenter : Qt::AlignRight);
    layout_->setTextOption(opt);
    if (!runs_.isEmpty()) {
        QVector<QTextLayout::FormatRange> formats;
        for (const ColorRun& r : runs_) {
            QTextLayout::FormatRange f;
            f.start = r.start;
            f.length = r.length;
            f.format.setForeground(r.color);
            formats.append(f);
        }
        layout_->setFormats(formats);
    }
    layout_->setCacheEnabled(true);
    layout_->beginLayout();
    double y = 0;
    widest_ = 0;
    // Unwrapped lines are first measured against a very large width; they are narrowed further
    // down once the widest is known.
    const double lineWidth = wrap_ > 0 ? wrap_ : 1e6;
    while (true) {
        QTextLine line = layout_->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, y));
        y += line.height() + leading_;
        widest_ = qMax(widest_, line.naturalTextWidth());
    }
    layout_->endLayout();
    // The extra spacing was added after the last line too: three lines of 20 with 5 extra reach
    // 75, and the height is 70.
    if (layout_->lineCount() > 0)
        y -= leading_;
    // One-line labels are as wide as their text; alignment works within the wrap width.
    const double boxWidth = wrap_ > 0 ? wrap_ : widest_;
    // Alignment needs the label's own width, not the measuring width: with lines of 100 and 60,
    // the shorter one then starts at 20 when centred.
    if (wrap_ <= 0) {
        for (int i = 0; i < layout_->lineCount(); ++i)
            layout_->lineAt(i).setLineWidth(widest_);
    }
    box_ = QRectF(0, 0, boxWidth, y);
}

double Text::textWidth() const
{
    ensureLayout();
    return widest_;
}

double Text::textHeight() const
{
    ensureLayout();
    return box_.height();
}

int Text::lineCount() const
{
    ensureLayout();
    return layout_ ? layout_->lineCount() : 0;
}

Text::Place Text::placeOf(int index) const
{
    ensureLayout();
    Place p;
    if (!layout_ || layout_->lineCount() == 0)
        return p;
    // An index past the end means the last character: in a text of 5, index 9 becomes 4 and endX
    // is the right edge of that character.
    index = qBound(0, index, int(text_.size()) - 1);
    const QTextLine line = layout_->lineForTextPosition(qMax(0, index));
    if (!line.isValid())
        return p;
    p.line = QRectF(line.x(), line.y(), line.width(), line.height());
    p.endX = line.cursorToX(index + 1);
    return p;
}

QRectF Text::contentRect() const
{
    ensureLayout();
    return box_;
}

void Text::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    ensureLayout();
    if (text_.isEmpty())
        return;
    if (blendAdd())
        painter->setCompositionMode(QPainter::CompositionMode_Plus);
    // Glyphs may reach past the line box (accents, tails, italics): the kept pixels hold a margin.
    const double m = std::ceil(size_ * 0.3);
    // The margin is in whole pixels: size 12 gives 3.6, rounded up to 4 on each side.
    raster_->paint(painter, box_.adjusted(-m, -m, m, m), [&](QPainter* on) {
        on->setPen(color_);
        layout_->draw(on, QPointF(0, 0));
    });
}
