#pragma once
#include "runtime/Node.h"
#include <QFont>
#include <QTextLayout>
#include <QVector>
#include <memory>

class RasterCache;

// A text label: embedded font family, pixel size, colour, alignment and
// optional wrapping. Its box starts at (0, 0); measurement is exact. A label
// that stays the same is kept as pixels, as a shape is.
class Text : public Node {
    Q_OBJECT
public:
    enum Align { Left, Center, Right };
    explicit Text(Node* parent = nullptr);
    ~Text() override;

    void setText(const QString& text);
    QString text() const { return text_; }
    void setFont(const QString& family, double pixelSize);
    QString family() const { return family_; }
    double size() const { return size_; }
    // Bold within the family: its bold face when it has one.
    void setBold(bool on);
    bool bold() const { return bold_; }
    void setColor(QColor color);
    QColor color() const { return color_; }
    // Stretches of the text in a colour of their own, over the label's colour.
    struct ColorRun {
        int start = 0;
        int length = 0;
        QColor color;
    };
    void setColorRuns(const QVector<ColorRun>& runs);
    QVector<ColorRun> colorRuns() const { return runs_; }
    QColor colorAt(int index) const;  // the colour character `index` is drawn in
    void setAlign(Align a);
    void setWrapWidth(double width);  // 0: one line
    void setLetterSpacing(double px);
    void setLineSpacing(double extraPx);

    double textWidth() const;   // width of the widest line
    double textHeight() const;  // height of all lines
    int lineCount() const;
    // Where character `index` stands: its line's box and the x where the
    // character ends (for uncovering a text up to a character).
    struct Place {
        QRectF line;
        double endX = 0;
    };
    Place placeOf(int index) const;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

protected:
    QRectF contentRect() const override;

private:
    void relayout();
    void ensureLayout() const;
    void layoutNow();
    bool dirty_ = false;
    QString text_;
    QString family_;
    double size_ = 12;
    bool bold_ = false;
    QColor color_ = Qt::white;
    QVector<ColorRun> runs_;
    Align align_ = Left;
    double wrap_ = 0;
    double spacing_ = 0;
    double leading_ = 0;
    QFont font_;
    std::unique_ptr<QTextLayout> layout_;
    std::unique_ptr<RasterCache> raster_;
    QRectF box_;
    double widest_ = 0;
};
