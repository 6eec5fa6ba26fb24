/*
 * Declares the view that passes Qt's events to a Stage it does not own, with a paint counter and a
 * switch for outlining redrawn areas on the public side.
 */
#pragma once
#include <QGraphicsView>

class Stage;

// The one view of the stage's scene; turns Qt input into stage input.
class StageView : public QGraphicsView {
    Q_OBJECT
public:
    StageView(Stage* stage, QGraphicsScene* scene);
    int paintCount() const { return paints_; }
    void resetPaintCount() { paints_ = 0; }
    // The full update shows or wipes the outlines at once; otherwise old ones would stay until
    // their area changed.
    void setShowRedrawRegions(bool on) { regions_ = on; viewport()->update(); }

protected:
    void paintEvent(QPaintEvent* e) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    bool viewportEvent(QEvent* e) override;

private:
    QPointF toStage(const QPointF& viewPos) const;
    Stage* stage_;
    int paints_ = 0;
    bool regions_ = false;
};
