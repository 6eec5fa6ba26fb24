#pragma once
#include "runtime/Clock.h"
#include "runtime/Events.h"
#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QSize>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QGraphicsScene;
class QGraphicsItem;
class QPainter;
class StageView;
class Node;
class Picture;

// The window and its display tree. Sizes are device pixels; the root node
// holds everything; input is hit-tested here and bubbles up the tree.
class Stage : public QObject {
    Q_OBJECT
public:
    explicit Stage(QSize size = QSize(1280, 720), QObject* parent = nullptr);
    ~Stage() override;

    static Stage* of(const QGraphicsScene* scene);

    Node* root() const { return root_; }
    QGraphicsScene* scene() const { return scene_; }
    StageView* view() const { return view_; }

    void show();
    bool isShown() const;
    int width() const { return size_.width(); }
    int height() const { return size_.height(); }
    QSize size() const { return size_; }
    void resize(QSize size);  // the window's size in pixels

    double frameRate() const;
    void setFrameRate(double fps);
    bool setQuality(const QString& quality);  // "high", "medium", "low"
    QString quality() const { return quality_; }
    bool setFullScreen(bool on);
    bool fullScreen() const { return fullScreen_; }
    QString displayState() const { return fullScreen_ ? QStringLiteral("fullScreenInteractive") : QStringLiteral("normal"); }
    void setBackground(QColor color);
    void setShowRedrawRegions(bool on);

    // Whether the current touch turned into a drag (a scroller sets it, the
    // next press clears it): a release that ends a drag is no tap.
    bool touchDragged() const { return touchDragged_; }
    void setTouchDragged(bool on) { touchDragged_ = on; }

    // Game-mode scaling: how the root's 1:1 content is shown on the screen.
    void setContentTransform(const QTransform& t);

    // Listeners. Keys go by priority, highest first, until one consumes.
    int onKey(int priority, std::function<void(KeyEvent&)> fn);
    // Key releases (not auto-repeated), for keys held down: every listener sees each.
    int onKeyUp(std::function<void(int key)> fn);
    int onResize(std::function<void()> fn);
    // Runs after every onResize listener.
    int onResizeEnd(std::function<void()> fn);
    int onFocus(std::function<void(bool active)> fn);
    // Sees every pointer event before it bubbles (idle tracking, drags).
    int onPointerAny(std::function<void(const PointerEvent&)> fn);
    void removeListener(int id);
    // Unconsumed back key: the system's default (leaves the app on a phone).
    std::function<void()> onUnhandledBack;

    // The deepest node that takes pointer input at a stage point.
    Node* nodeAt(const QPointF& stagePos) const;

    // Input entry points, used by the view and by tests.
    void pointer(PointerType type, const QPointF& stagePos, int pointerId = 0, bool touch = false, double wheel = 0);
    // The pointer left the window: what it was over hears Out.
    void pointerLeft(int pointerId = 0);
    bool key(int key, const QString& text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier);
    void keyUp(int key);
    void focusChanged(bool active);

    // The node the pointer is over (null when none), and the cursor it asks for.
    Node* hovered(int pointerId = 0) const;
    Qt::CursorShape cursor() const { return cursor_; }
    void refreshCursor();

    // Renders the whole stage as shown into an image of the stage's size.
    QImage grab();
    // Opaque pictures join the stage's covers: a large drawing wholly behind
    // one of them, on whole pixels, need not be drawn (a game's sky over the
    // scene beneath it).
    void addCover(Picture* picture);
    // Whether `item`, about to paint `localBox` on `painter`, lies wholly under a cover drawn after it.
    bool hiddenByCover(const QGraphicsItem* item, const QPainter* painter, const QRectF& localBox) const;
    // The whole device pixels that covers paint over as they are, for a
    // painter whose world is the scene: what nothing needs to fill beneath.
    QRegion coveredOnDevice(const QTransform& sceneToDevice) const;

    // Number of paint passes of the view so far (repaint accounting).
    int paintCount() const;
    void resetPaintCount();

signals:
    void resized();
    // A paint pass of the view has just finished (start-up timing).
    void painted();
    void cursorChanged(Qt::CursorShape shape);

private:
    void bubble(PointerEvent& e, Node* target);
    void hover(const PointerEvent& e, Node* target);
    void updateSceneRect();
    QGraphicsScene* scene_ = nullptr;
    StageView* view_ = nullptr;
    Node* root_ = nullptr;
    QSize size_;
    QString quality_ = QStringLiteral("high");
    bool fullScreen_ = false;
    bool touchDragged_ = false;
    QColor background_;
    QTransform contentTransform_;
    int nextId_ = 0;
    std::multimap<int, std::pair<int, std::function<void(KeyEvent&)>>, std::greater<int>> keys_;
    std::map<int, std::function<void()>> resizeListeners_, lateResizeListeners_;
    std::map<int, std::function<void(int)>> keyUpListeners_;
    std::map<int, std::function<void(bool)>> focusListeners_;
    std::map<int, std::function<void(const PointerEvent&)>> pointerListeners_;
    struct Press {
        QPointer<Node> target;
    };
    std::map<int, Press> presses_;
    std::map<int, QPointer<Node>> hovered_;
    Qt::CursorShape cursor_ = Qt::ArrowCursor;
    mutable std::vector<QPointer<Picture>> covers_;
};
