/*
 * Builds small node trees on a 400 by 300 stage, feeds them pointer events, keys, sizes and clock
 * frames, and checks what the listeners, the view and the paint counter noticed. Most input goes
 * straight into the stage's own entry points, so hit testing, bubbling and key priority are
 * covered without real mouse or keyboard events. The repaint and filter tests do need a window on
 * screen, because they count real paints. Nodes are deleted through posted events, so tests that
 * check for a node's end send those events themselves.
 */
#include "TestRuntime.h"
#include "runtime/Node.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "runtime/StageView.h"
#include "runtime/Text.h"
#include <QtTest>

namespace {
// The rectangle starts at the shape's own origin and the offset is only in its position, so local
// points are easy to work out. A later box under the same parent lies on top of the earlier ones,
// which the hit tests rely on.
Shape* box(Node* parent, double x, double y, double w, double h)
{
    auto* s = new Shape(parent);
    s->beginFill(Qt::red);
    s->drawRect(0, 0, w, h);
    s->setPos(x, y);
    return s;
}
// A child that, as a button does when it ends, unhooks a listener it set on
// its parent, and notes whether the parent was still whole then.
class Ouvinte : public Node {
public:
    // The parent must not be null: the listener is set on it while this child is being
    // constructed.
    Ouvinte(Node* pai, bool* inteiro) : Node(pai), inteiro_(inteiro)
    {
        id_ = pai->on(PointerType::Move, [](PointerEvent&) {});
    }
    ~Ouvinte() override
    {
        // During destruction an object's dynamic type shrinks to the base whose destructor is
        // running. Once the parent's Node part is gone, this cast gives null even though the
        // parent item pointer is still set.
        Node* pai = dynamic_cast<Node*>(parentItem());
        *inteiro_ = pai != nullptr;
        // Calling off on a parent without its Node part would be undefined behaviour, so the
        // listener is removed only if the cast succeeded.
        if (pai)
            pai->off(id_);
    }

private:
    // Points at a local of the test, which has to outlive this node because the destructor writes
    // through it.
    bool* inteiro_;
    int id_ = 0;
};
}  // namespace

// QtTest runs init and cleanup around each data row as well as around each plain test, so rows
// share no nodes or listeners. A slot ending in _data supplies the rows for the slot of the same
// name.
class TstStage : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        rt = std::make_unique<TestRuntime>();
        stage = std::make_unique<Stage>(QSize(400, 300));
    }
    void cleanup()
    {
        stage.reset();
        // Runs the pending deletes while the runtime still exists, so no node left waiting is
        // destroyed after rt has gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        rt.reset();
    }

    void newlinesBreakTheText_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("linhas");
        QTest::newRow("one line") << "Bem-vindo" << 1;
        QTest::newRow("a newline") << "Bem-vindo!\nBoa mira." << 2;
        // Two newlines in a row leave an empty line between them, and it counts: two breaks make
        // three lines.
        QTest::newRow("a blank line between") << "Bem-vindo!\n\nBoa mira." << 3;
    }
    void newlinesBreakTheText()
    {
        QFETCH(QString, texto);
        QFETCH(int, linhas);
        auto* t = new Text(stage->root());
        t->setText(texto);
        QCOMPARE(t->lineCount(), linhas);
        QCOMPARE(t->text(), texto);  // the text itself is kept as given
    }

    // The boxes overlap from 50 to 100 on both axes. The point 75, 75 is in both and goes to the
    // later sibling; 25, 25 is only in the first; 300, 250 is in neither, and the root itself is
    // not reported as a hit.
    void hitTestPicksTopmostAndBubbles()
    {
        Node* root = stage->root();
        auto* group = root->addChild(new Node);
        Shape* below = box(group, 0, 0, 100, 100);
        Shape* above = box(group, 50, 50, 100, 100);
        QCOMPARE(stage->nodeAt({75, 75}), above);
        QCOMPARE(stage->nodeAt({25, 25}), below);
        QCOMPARE(stage->nodeAt({300, 250}), nullptr);

        QStringList seen;
        above->on(PointerType::Down, [&](PointerEvent& e) {
            seen << "above";
            // The position arrives in the listener's own coordinates: 75 on the stage less the
            // box's offset of 50 is 25.
            QCOMPARE(e.localPos, QPointF(25, 25));
        });
        group->on(PointerType::Down, [&](PointerEvent& e) {
            seen << "group";
            // While the event bubbles, its target stays the node that was hit, not the ancestor
            // now hearing it.
            QCOMPARE(e.target, static_cast<Node*>(above));
        });
        stage->pointer(PointerType::Down, {75, 75});
        QCOMPARE(seen, QStringList({"above", "group"}));
    }

    void stopEndsBubbling()
    {
        auto* group = stage->root()->addChild(new Node);
        Shape* leaf = box(group, 0, 0, 50, 50);
        int groupCalls = 0;
        // The stop comes from the deepest node, so the group, next on the way up, must hear
        // nothing.
        leaf->on(PointerType::Down, [](PointerEvent& e) { e.stop(); });
        group->on(PointerType::Down, [&](PointerEvent&) { ++groupCalls; });
        stage->pointer(PointerType::Down, {10, 10});
        QCOMPARE(groupCalls, 0);
    }

    void inputFlags_data()
    {
        QTest::addColumn<bool>("leafInteractive");
        QTest::addColumn<bool>("groupKeepsChildren");
        QTest::addColumn<QString>("expected");
        QTest::newRow("normal") << true << false << "leaf";
        QTest::newRow("leaf passes through") << false << false << "under";
        // With the group keeping its children's hits, a point on the leaf is reported as the
        // group, although the group draws nothing itself.
        QTest::newRow("group takes children's hits") << true << true << "group";
    }
    void inputFlags()
    {
        QFETCH(bool, leafInteractive);
        QFETCH(bool, groupKeepsChildren);
        QFETCH(QString, expected);
        // This box covers the same area as the leaf but was added first, so it is hit only when
        // the leaf lets the point through.
        Shape* under = box(stage->root(), 0, 0, 100, 100);
        under->setName("under");
        auto* group = stage->root()->addChild(new Node);
        group->setName("group");
        Shape* leaf = box(group, 0, 0, 100, 100);
        leaf->setName("leaf");
        leaf->setInteractive(leafInteractive);
        // The column says the opposite of the setter: true in the row means the children are not
        // interactive.
        group->setChildrenInteractive(!groupKeepsChildren);
        Node* hit = stage->nodeAt({50, 50});
        // Stops the test on a miss, before the name is read through a null pointer.
        QVERIFY(hit);
        QCOMPARE(hit->name(), expected);
    }

    // Over and Out reach each node the pointer comes onto or leaves, once,
    // outermost first on the way in and deepest first on the way out.
    void overAndOutFollowThePointer_data()
    {
        QTest::addColumn<bool>("touch");
        QTest::newRow("mouse") << false;
        QTest::newRow("finger") << true;
    }
    void overAndOutFollowThePointer()
    {
        QFETCH(bool, touch);
        auto* group = stage->root()->addChild(new Node);
        group->setName("group");
        Shape* a = box(group, 0, 0, 100, 100);
        a->setName("a");
        Shape* b = box(group, 100, 0, 100, 100);
        b->setName("b");
        QStringList seen;
        // The casts give the list a single element type. The listeners capture n by value, since
        // the loop variable is gone by the time they run.
        for (Node* n : {static_cast<Node*>(group), static_cast<Node*>(a), static_cast<Node*>(b)}) {
            n->on(PointerType::Over, [&seen, n](PointerEvent&) { seen << "over " + n->name(); });
            n->on(PointerType::Out, [&seen, n](PointerEvent&) { seen << "out " + n->name(); });
        }
        const int id = touch ? 1 : 0;
        if (touch) {
            // A finger has no hover before it touches, so its press is what brings the Over
            // events.
            stage->pointer(PointerType::Down, {50, 50}, id, true);
            QCOMPARE(seen, QStringList({"over group", "over a"}));
            stage->pointer(PointerType::Move, {150, 50}, id, true);
            // mid(2) skips the two entries already checked. The group is missing from the new ones
            // because a and b both lie inside it: the pointer never left it.
            QCOMPARE(seen.mid(2), QStringList({"out a", "over b"}));
            stage->pointer(PointerType::Up, {150, 50}, id, true);  // lifting the finger leaves everything
            QCOMPARE(seen.mid(4), QStringList({"out b", "out group"}));
            return;
        }
        stage->pointer(PointerType::Move, {50, 50});
        stage->pointer(PointerType::Move, {60, 50});  // still over a: nothing new
        QCOMPARE(seen, QStringList({"over group", "over a"}));
        stage->pointer(PointerType::Move, {150, 50});
        QCOMPARE(seen.mid(2), QStringList({"out a", "over b"}));
        stage->pointer(PointerType::Move, {300, 250});
        QCOMPARE(seen.mid(4), QStringList({"out b", "out group"}));
        stage->pointer(PointerType::Move, {150, 50});
        stage->pointerLeft();  // off the window
        QCOMPARE(seen.mid(6), QStringList({"over group", "over b", "out b", "out group"}));
    }

    // The cursor is that of the node under the pointer or its nearest
    // ancestor that asks for one, found by the stage's own hit test.
    void cursorFollowsTheNodeUnderThePointer()
    {
        auto* group = stage->root()->addChild(new Node);
        Shape* button = box(group, 0, 0, 100, 100);
        button->setCursor(Qt::PointingHandCursor);
        Shape* inner = box(button, 10, 10, 20, 20);
        // The spy is set before the first move, so the count at the end covers the whole sequence
        // of cursor changes.
        QSignalSpy changed(stage.get(), &Stage::cursorChanged);
        stage->pointer(PointerType::Move, {50, 50});
        QCOMPARE(stage->cursor(), Qt::PointingHandCursor);
        stage->pointer(PointerType::Move, {15, 15});  // a child without its own: the button's
        QCOMPARE(stage->hovered(), static_cast<Node*>(inner));
        QCOMPARE(stage->cursor(), Qt::PointingHandCursor);
        // A veil over the button: the hand goes, though the button is still under the point.
        Shape* veil = box(stage->root(), 0, 0, 400, 300);
        stage->pointer(PointerType::Move, {50, 50});
        QCOMPARE(stage->cursor(), Qt::ArrowCursor);
        veil->destroy();
        // Carries out the veil's deletion before the next move, so the same point reaches the
        // button again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        stage->pointer(PointerType::Move, {50, 50});
        button->unsetCursor();  // changes while hovered show at once
        QCOMPARE(stage->cursor(), Qt::ArrowCursor);
        // The four changes are: hand on entering the button, arrow under the veil, hand once the
        // veil is gone, arrow after unsetCursor. Moving onto the inner box adds none, since the
        // cursor it inherits is the same.
        QCOMPARE(changed.count(), 4);
        QCOMPARE(stage->view()->viewport()->cursor().shape(), Qt::ArrowCursor);
    }

    // Box a spans 0 to 50 and b 60 to 110. A press and release in a clicks a and bubbles to the
    // row. A press in a released in b clicks neither box, only the row that holds both, so its
    // count goes from 1 to 2.
    void clickGoesToCommonAncestorOfPressAndRelease()
    {
        auto* row = stage->root()->addChild(new Node);
        Shape* a = box(row, 0, 0, 50, 50);
        Shape* b = box(row, 60, 0, 50, 50);
        int rowClicks = 0, aClicks = 0, bClicks = 0;
        row->on(PointerType::Click, [&](PointerEvent&) { ++rowClicks; });
        a->on(PointerType::Click, [&](PointerEvent&) { ++aClicks; });
        b->on(PointerType::Click, [&](PointerEvent&) { ++bClicks; });
        stage->pointer(PointerType::Down, {10, 10});
        stage->pointer(PointerType::Up, {10, 10});
        QCOMPARE(aClicks, 1);
        QCOMPARE(rowClicks, 1);
        stage->pointer(PointerType::Down, {10, 10});
        stage->pointer(PointerType::Up, {70, 10});  // slid from a to b
        QCOMPARE(aClicks, 1);
        QCOMPARE(bClicks, 0);
        QCOMPARE(rowClicks, 2);
    }

    void listenerMayDestroyItsNode()
    {
        Shape* leaf = box(stage->root(), 0, 0, 50, 50);
        // A QPointer turns null when its object is deleted, so the deletion can be checked without
        // touching the dead node.
        QPointer<Shape> watch(leaf);
        int second = 0;
        // The node is destroyed from inside its own listener, while the stage is still delivering
        // the click to it.
        leaf->on(PointerType::Click, [&](PointerEvent&) { leaf->destroy(); });
        leaf->on(PointerType::Click, [&](PointerEvent&) { ++second; });
        stage->pointer(PointerType::Down, {10, 10});
        stage->pointer(PointerType::Up, {10, 10});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!watch);
        QCOMPARE(stage->nodeAt({10, 10}), nullptr);
    }

    // The listener with priority 100 is registered second yet runs first: the larger number wins
    // over the order of registration.
    void keysGoByPriorityUntilConsumed()
    {
        QStringList order;
        stage->onKey(0, [&](KeyEvent&) { order << "default"; });
        stage->onKey(100, [&](KeyEvent& e) {
            order << "app";
            if (e.back)
                e.consume();
        });
        // A is not a back key, so nobody consumes it: both listeners run and key returns false.
        QVERIFY(!stage->key(Qt::Key_A, "a"));
        QCOMPARE(order, QStringList({"app", "default"}));
        order.clear();
        bool leftToSystem = false;
        stage->onUnhandledBack = [&] { leftToSystem = true; };
        // Escape arrives with back set. The first listener consumes it, which keeps it from the
        // default listener and from onUnhandledBack, and makes key return true.
        QVERIFY(stage->key(Qt::Key_Escape));  // the desktop's back key
        QCOMPARE(order, QStringList({"app"}));
        QVERIFY(!leftToSystem);
    }

    void unconsumedBackGoesToTheSystem()
    {
        bool leftToSystem = false;
        stage->onUnhandledBack = [&] { leftToSystem = true; };
        // This listener sees the key but does not consume it, so the back key falls through to the
        // callback and key still returns false.
        stage->onKey(100, [](KeyEvent&) {});
        QVERIFY(!stage->key(Qt::Key_Back));
        QVERIFY(leftToSystem);
    }

    void resizeEndListenersRunAfterEveryOther()
    {
        QStringList order;
        // Registered before the ordinary listener on purpose: running last must come from the kind
        // of listener, not from the order of the calls.
        const int end = stage->onResizeEnd([&] { order << "end"; });
        stage->onResize([&] { order << "a"; });
        stage->resize(QSize(500, 300));
        QCOMPARE(order, QStringList({"a", "end"}));
        stage->removeListener(end);
        stage->resize(QSize(600, 300));
        QCOMPARE(order, QStringList({"a", "end", "a"}));
    }

    void idleFrameRepaintsNothing()
    {
        box(stage->root(), 10, 10, 100, 60);
        auto* label = new Text(stage->root());
        label->setText("Vornak");
        stage->show();
        // Without an exposed window nothing would be painted, and a count of zero would prove
        // nothing.
        QVERIFY(QTest::qWaitForWindowExposed(stage->view()));
        // Lets the paints caused by showing the window finish before the counter is reset.
        QCoreApplication::processEvents();
        stage->resetPaintCount();
        rt->clock.frames(30);
        QCoreApplication::processEvents();
        QCOMPARE(stage->paintCount(), 0);
        label->setText("Vornak!");
        // Shows that the counter does react to a real change. The paint arrives through the event
        // loop, hence the retrying check.
        QTRY_VERIFY(stage->paintCount() > 0);
    }

    // Moving or fading something that only overlaps the card must reuse the filtered result.
    // Changing a child, or moving the card itself, must run the filter again.
    void filterRunsOnlyWhenItsSourceChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("reruns");
        QTest::newRow("something above moves") << "above" << false;
        QTest::newRow("something above fades") << "fade" << false;
        QTest::newRow("a child of the node") << "child" << true;
        QTest::newRow("the node moves") << "move" << true;
    }
    void filterRunsOnlyWhenItsSourceChanges()
    {
        QFETCH(QString, change);
        QFETCH(bool, reruns);
        auto* card = box(stage->root(), 60, 60, 200, 120);
        card->setFilters({Filter::dropShadow(10, 90, Qt::black, 0.6, 60, 60)});
        auto* inside = box(card, 20, 20, 40, 20);
        auto* above = box(stage->root(), 100, 100, 12, 12);  // overlaps the card and its shadow
        auto* effect = dynamic_cast<FilterEffect*>(card->graphicsEffect());
        QVERIFY(effect);
        stage->show();
        QVERIFY(QTest::qWaitForWindowExposed(stage->view()));
        QTRY_VERIFY(effect->renders() > 0);
        QCoreApplication::processEvents();
        // Taken after the first render and the pending events, so the renders of the opening paint
        // are not counted.
        const int before = effect->renders();
        // Each step uses a new value, so none is a change to what is already there; the fade, for
        // example, goes 0.9, 0.8 and so on down to 0.5.
        for (int i = 1; i <= 5; ++i) {
            stage->resetPaintCount();
            if (change == QLatin1String("above"))
                above->setPos(100 + 3 * i, 100 + 2 * i);
            else if (change == QLatin1String("fade"))
                above->setAlpha(1 - 0.1 * i);
            else if (change == QLatin1String("child"))
                inside->setX(20 + 4 * i);
            else
                card->setPos(60 + 3 * i, 60);
            // Waits for this step's paint before the next change. Otherwise several changes could
            // share one paint and the filter would run fewer than five times.
            QTRY_VERIFY(stage->paintCount() > 0);
        }
        if (reruns)
            QCOMPARE(effect->renders(), before + 5);
        else
            QCOMPARE(effect->renders(), before);
    }

    void grabDrawsTheTree()
    {
        box(stage->root(), 0, 0, 20, 20);
        const QImage img = stage->grab();
        QCOMPARE(img.size(), QSize(400, 300));
        // Building a QColor from a pixel value drops the alpha, so only red, green and blue are
        // compared here and in the background check.
        QCOMPARE(QColor(img.pixel(10, 10)), QColor(Qt::red));
        QCOMPARE(QColor(img.pixel(200, 200)), QColor(0x0A0F1F));
    }

private:
    std::unique_ptr<TestRuntime> rt;
    // Declared after rt, so even without cleanup it would be destroyed first.
    std::unique_ptr<Stage> stage;

private slots:
    // Passes only if the parent's children are deleted while its Node destructor is still at work.
    // Left to the base item's destructor, they would find the cast failing. The flag starts false,
    // so a child that was not destroyed fails the test too.
    void childrenEndWhileTheirParentIsWhole()
    {
        bool inteiro = false;
        auto* pai = new Node;
        new Ouvinte(pai, &inteiro);
        delete pai;
        QVERIFY(inteiro);
    }
};

// The test class is declared in this source file, so its moc output has to be included here for
// the slots to be found.
QTEST_MAIN(TstStage)
#include "tst_stage.moc"
