/*
 * Runs the battle screen from one frame callback: it turns held buttons and elapsed time into
 * angle and power, moves the shot and keeps the labels, minimap and balloon in place. The
 * controller drives it through beginTurn(), playShot(), say() and endTurns(), and hears back
 * through fire and leaveAsked. myTurn_ gates all aiming: beginTurn() alone can raise it, and
 * firing, the time limit or the end drops it. A shot's hits reach the model only in land(), which
 * also lets the controller's queue go on. The view must be on the stage before start(), and
 * dispose() ends its callbacks.
 */
#include "BattleView.h"
#include <QPainterPath>
#include "BattleHud.h"
#include "BattleModel.h"
#include "GameContext.h"
#include "sdk/GameDraw.h"
#include "LivingView.h"
#include "MapView.h"
#include "runtime/Picture.h"
#include "runtime/Stage.h"
#include "sdk/GameSpace.h"
#include "sdk/Names.h"

using namespace GamePalette;

namespace {
constexpr qint64 FRAME_CAP_MS = 100;  // a long stall does not fling the aim
// Time from the landing until the controller's next step may run; the blast is shown for the first
// half of it.
constexpr qint64 LAND_PAUSE_MS = 700;
constexpr const char* BALLOON = "volo.view.chat.chatBall.ChatBallTextAreaBoss";
constexpr double TAIL_W = 20;  // how far the balloon's tail reaches right of its body
constexpr const char* MINIMAP = "game.view.smallMap.SmallMapView";
}

BattleView::BattleView(GameContext* ctx, GameInfo* info, const BattleTerrain& terrain, Node* parent)
    : Node(parent), ctx_(ctx), info_(info)
{
    setName(QStringLiteral("GameView"));
    QObject* factory = ctx_->instance(GameName::ComponentFactory);
    const QImage sky = GameSpace::call<QImage>(factory, "image", QImage(), QStringLiteral("batalha_ceu"));
    if (!sky.isNull()) {
        auto* bg = new Picture(sky, this);
        bg->setSize(1000, 600);
        bg->setInteractive(false);
        // A soft gradient loses nothing to nearest scaling, which costs far less every frame.
        bg->setSmoothing(false);
    } else {
        auto* bg = new Shape(this);
        bg->beginGradientFill(Gradient::linear({0, 0}, {0, 600}, {{0, QColor(0x1C264C)}, {1, QColor(0xE8B070)}}));
        bg->drawRect(0, 0, 1000, 600);
        bg->endFill();
    }
    map_ = new MapView(ctx_, terrain, this);
    // dispose() sets this back to null, so the model does not keep pointing at a map that was
    // taken down.
    info_->mapView = map_;
    for (Living* l : info_->livings) {
        // Placed among the map's things, so the figures move with the camera without being
        // repositioned.
        auto* v = new LivingView(ctx_, l, map_->things());
        livings_.insert(l->id, v);
    }
    BattleHud::Actions a;
    a.turn = [this](int d) { turnBy(d); };
    a.charge = [this] { startCharge(); };
    a.release = [this] { releaseCharge(); };
    a.leave = [this] { emit leaveAsked(); };
    hud_ = new BattleHud(ctx_, std::move(a), this);
    hud_->showAngle(angle_);
    // The first look is ahead of the player, 300 to the right and 100 up, until a turn or a shot
    // moves the camera.
    if (Living* self = qobject_cast<Living*>(info_->selfGamePlayer()))
        map_->centerAt(self->pos.x() + 300, self->pos.y() - 100);
}

BattleView::~BattleView()
{
    dispose();
}

MapView* BattleView::map() const
{
    return map_;
}

QObject* BattleView::mapViewObject() const
{
    return map_;
}

void BattleView::start()
{
    if (disposed_)
        return;
    // Taken before the first frame, so that frame's time step counts from here.
    lastFrame_ = ctx_->services()->now();
    frame_ = ctx_->services()->onFrame([this] { frame(); });
    stage_ = stage();
    if (stage_) {
        // Repeated key presses are harmless: turnBy() with an unchanged direction keeps where the
        // hold began, and startCharge() returns while charging. Keys not listed return before
        // consume(), leaving them for others.
        keyId_ = stage_->onKey(50, [this](KeyEvent& e) {
            switch (e.key) {
            case Qt::Key_Up:
            case Qt::Key_Left: turnBy(1); break;
            case Qt::Key_Down:
            case Qt::Key_Right: turnBy(-1); break;
            case Qt::Key_Space: startCharge(); break;
            default: return;
            }
            e.consume();
        });
        keyUpId_ = stage_->onKeyUp([this](int key) {
            if (key == Qt::Key_Space)
                releaseCharge();
            else if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right)
                turnBy(0);
        });
        // A finger lifted off the button it pressed still ends the hold.
        pointerId_ = stage_->onPointerAny([this](const PointerEvent& e) {
            if (e.type != PointerType::Up)
                return;
            // This runs for every lift on the stage, also one that has nothing to do with a
            // button; with no turn or charge in progress neither call changes anything.
            turnBy(0);
            releaseCharge();
        });
    }
    makeMinimap();
}

// The minimap is optional: if it cannot be made, the battle goes on without it. It is driven by
// method name, with init, which gives it map and model, before the calls that place markers on it.
void BattleView::makeMinimap()
{
    QObject* made = ctx_->create(MINIMAP);
    Node* mini = qobject_cast<Node*>(made);
    if (!mini) {
        // The created object may exist without being a Node, and then nobody else owns it.
        delete made;
        ctx_->log(QStringLiteral("batalha: sem minimapa"));
        return;
    }
    addChild(mini);
    if (!GameSpace::call<bool>(mini, "init", false, static_cast<QObject*>(map_.data()), static_cast<QObject*>(info_.data()))) {
        ctx_->log(QStringLiteral("batalha: minimapa recusou o mapa"));
    }
    GameSpace::invoke(mini, "restore");
    GameSpace::invoke(mini, "setHardLevel", info_->hardLevel, 0);
    for (const auto& v : livings_) {
        if (!v)
            continue;
        GameSpace::invoke(mini, "addObj", static_cast<QObject*>(v->marker()));
        GameSpace::invoke(mini, "updatePos", static_cast<QObject*>(v->marker()), v->living()->pos);
    }
    minimap_ = mini;
}

// The one place where the angle changes, so the limits of 0..180, the figure and the read-out stay
// in step.
void BattleView::setAngle(double a)
{
    angle_ = qBound(0.0, a, 180.0);
    if (Living* self = qobject_cast<Living*>(info_ ? info_->selfGamePlayer() : nullptr))
        if (LivingView* v = viewOf(self->id))
            v->setAngle(angle_);
    if (hud_)
        hud_->showAngle(angle_);
}

// Outside the player's turn any direction counts as 0. A tap is worth at least one degree: started
// at 45 and released at 45.3, it is set to 45 + 1 = 46, while a hold that got to 48 is left alone.
// holdFrom_ is renewed when a hold begins or changes direction, not on repeats.
void BattleView::turnBy(int dir)
{
    const int d = myTurn_ ? qBound(-1, dir, 1) : 0;
    if (d != 0 && d != turning_)
        holdFrom_ = angle_;
    // A tap released before any frame turned it still moves one degree.
    if (d == 0 && turning_ != 0 && myTurn_ && qAbs(angle_ - holdFrom_) < 1)
        setAngle(holdFrom_ + turning_);
    // Written last, since the tap check above still needs the former direction.
    turning_ = d;
}

void BattleView::startCharge()
{
    if (!myTurn_ || charging_ || flying())
        return;
    charging_ = true;
    power_ = 0;
}

void BattleView::releaseCharge()
{
    if (!charging_)
        return;
    charging_ = false;
    // Ends the turn locally, without waiting for the server, so a turn can fire only once.
    myTurn_ = false;
    turning_ = 0;
    lastPower_ = power_;
    // The server gets 1..100: a very short press with a power of 0.3 rounds to 0 and is sent as 1.
    // The bar's notch keeps the unrounded value.
    const int p = qBound(1, int(std::lround(power_)), 100);
    if (hud_)
        hud_->showPower(power_, lastPower_);
    emit fire(int(std::lround(angle_)), p);
}

void BattleView::beginTurn(int livingId, int wind, qint64 turnMs)
{
    if (disposed_ || ended_)
        return;
    Living* self = qobject_cast<Living*>(info_->selfGamePlayer());
    // The turn is the player's only if the packet names the player's own living and it is still
    // alive.
    myTurn_ = self && self->id == livingId && self->isLiving();
    charging_ = false;
    turning_ = 0;
    power_ = 0;
    // Counted from the moment the turn is played, not from when its packet arrived, so time spent
    // waiting behind a shot is not taken from it.
    turnEnds_ = ctx_->services()->now() + turnMs;
    // No text uses -1 (seconds are 0 or more, the other texts -2 and -3), so the next
    // showTurnText() is sure to write.
    shownSeconds_ = -1;
    if (hud_) {
        hud_->showWind(wind);
        hud_->showPower(0, lastPower_);
    }
    showTurnText(ctx_->services()->now());
    if (myTurn_) {
        map_->centerAt(self->pos.x() + 250, self->pos.y() - 120);
        // The minimap keeps its frame's height when it moves to the player: show it where the camera now is first.
        GameSpace::invoke(minimap_, "setScreenPos", map_->x(), map_->y());
        GameSpace::invoke(minimap_, "moveToPlayer");
    } else if (LivingView* v = viewOf(livingId)) {
        map_->centerAt(v->x() - 250, v->y() - 120);
    }
}

void BattleView::endTurns()
{
    if (disposed_ || ended_)
        return;
    // Final for this view: later turns are refused and showTurnText() leaves the closing text
    // alone.
    ended_ = true;
    myTurn_ = false;
    charging_ = false;
    turning_ = 0;
    if (hud_)
        hud_->showTurn(QStringLiteral("Fim da batalha"), false);
}

QString BattleView::turnText() const
{
    return hud_ ? hud_->turnText() : QString();
}

// Called on every frame, but writes only when the value shown differs from shownSeconds_.
void BattleView::showTurnText(qint64 now)
{
    if (!hud_ || ended_)
        return;
    if (!myTurn_) {
        // -2: the other side's turn shown; -3: a shot in the air.
        const int shown = flying() ? -3 : -2;
        if (shownSeconds_ != shown)
            hud_->showTurn(flying() ? QStringLiteral("Tiro no ar!") : QStringLiteral("Vez do chefe"), false);
        shownSeconds_ = shown;
        return;
    }
    // Rounds up, so 0 appears only when the time is really over: 1 ms left gives (1 + 999) / 1000
    // = 1, 5000 ms gives 5, and 0 gives 0.
    const int s = int(qMax<qint64>(0, turnEnds_ - now + 999) / 1000);
    if (s == shownSeconds_)
        return;
    shownSeconds_ = s;
    hud_->showTurn(QStringLiteral("Sua vez: %1 s").arg(s), true);
}

void BattleView::frame()
{
    if (disposed_)
        return;
    const qint64 now = ctx_->services()->now();
    const double dt = double(qBound<qint64>(0, now - lastFrame_, FRAME_CAP_MS)) / 1000.0;
    lastFrame_ = now;
    // Checked before turning and charging, so neither goes on past the limit. A charge still held
    // is dropped without firing.
    if (myTurn_ && now >= turnEnds_) {
        myTurn_ = false;  // the server passes the turn
        charging_ = false;
        turning_ = 0;
    }
    if (turning_ != 0)
        setAngle(angle_ + turning_ * TURN_SPEED * dt);
    if (charging_) {
        power_ = qMin(100.0, power_ + CHARGE_SPEED * dt);
        if (hud_)
            hud_->showPower(power_, lastPower_);
    }
    // Before the minimap, label and balloon updates below, because it moves the camera and they
    // are placed by where the map stands now.
    if (flying())
        flyStep(now);
    showTurnText(now);
    if (balloonDoneAt_ > 0 && now >= balloonDoneAt_)
        closeBalloon();
    if (minimap_)
        GameSpace::invoke(minimap_, "setScreenPos", map_->x(), map_->y());
    keepClearOfMinimap();
    placeBalloon();
}

void BattleView::keepClearOfMinimap()
{
    if (!minimap_ || !minimap_->isVisible())
        return;
    // Widened by 4 on each side, so labels keep a small gap instead of touching the minimap.
    const QRectF mm = minimap_->boundsInParent().adjusted(-4, -4, 4, 4);
    // `r` (in the map's things, where it stood unshifted) in this view's units; the shift that clears it.
    // Left of it where that stays on the stage, else below it.
    auto clearing = [&](Node* in, const QRectF& r) {
        const QRectF v = inView(in, r);
        if (!v.intersects(mm))
            return QPointF();
        // With the widened minimap starting at x 740 and a label spanning 700..780, left is -40
        // and the label ends exactly at 740. It is chosen as long as the label's left edge stays
        // at 0 or more, here 660.
        const QPointF left(mm.left() - v.right(), 0), down(0, mm.bottom() - v.top());
        return v.left() + left.x() >= 0 ? left : down;
    };
    for (const auto& lv : livings_) {
        if (!lv || !lv->isVisible() || !lv->parentNode())
            continue;
        // Set on every frame, also to a zero shift, so a label goes back to its place once it no
        // longer meets the minimap.
        lv->setLabelShift(clearing(lv, lv->labelRect()));
    }
}

// Converts two opposite corners by way of stage coordinates, which is right as long as neither
// node is rotated against the other.
QRectF BattleView::inView(Node* in, const QRectF& r) const
{
    return QRectF(fromStage(in->toStage(r.topLeft())), fromStage(in->toStage(r.bottomRight())));
}

void BattleView::placeBalloon()
{
    if (!bubble_ || !bubble_->parentNode())
        return;
    // It moves with its speaker; with the speaker's name off the stage it waits hidden.
    const QRectF stageRect(0, 0, MapView::STAGE_W, MapView::STAGE_H);
    const QRectF name = speaker_ ? inView(speaker_, speaker_->nameplate()) : QRectF();
    const bool shown = speaker_ && speaker_->isVisible() && name.intersects(stageRect);
    bubble_->setVisible(shown);
    if (!shown)
        return;
    // Back to the unshifted place before measuring; otherwise each frame would add its shift to
    // the last one's and the balloon would wander.
    bubble_->setPos(bubbleAt_);
    // Shifts are worked out in this view's units. A balloon whose left edge is at -20 is moved by
    // 4 - (-20) = 24, leaving a margin of 4.
    const QRectF v = inView(bubble_->parentNode(), bubble_->boundsInParent());
    // Whole on the stage, then out from under the minimap.
    QPointF shift(qMax(0.0, 4 - v.left()) + qMin(0.0, MapView::STAGE_W - 4 - v.right()), qMax(0.0, 4 - v.top()));
    if (minimap_ && minimap_->isVisible()) {
        const QRectF mm = minimap_->boundsInParent().adjusted(-4, -4, 4, 4);
        const QRectF b = v.translated(shift);
        if (b.intersects(mm))
            shift.ry() += mm.bottom() - b.top();
    }
    // Never over its speaker's name: left of it, or under it where the left has no room.
    const QRectF b = v.translated(shift), plate = name.adjusted(-4, -4, 4, 4);
    // Uses the place after the earlier shifts. With the plate starting at 300 and a balloon 220
    // wide, 300 - 220 = 80 fits, so it moves left until it ends at 300; with the plate at 150 it
    // goes below instead.
    if (b.intersects(plate)) {
        if (plate.left() - b.width() >= 0)
            shift.rx() += plate.left() - b.right();
        else
            shift.ry() += plate.bottom() - b.top();
    }
    bubble_->setPos(bubbleAt_ + shift);
}

// done is the controller's next. It is called at once if there is nothing to fly, otherwise by way
// of land() after a pause; if the view is disposed of first, it is dropped.
void BattleView::playShot(const BattleShotInfo& shot, std::function<void()> done)
{
    if (disposed_ || shot.points.isEmpty()) {
        if (done)
            done();
        return;
    }
    shot_ = shot;
    shotDone_ = std::move(done);
    shotStarted_ = ctx_->services()->now();
    if (LivingView* v = viewOf(shot.shooterId))
        v->setAngle(shot.angle);
    auto* ball = new Shape(map_->things());
    ball->beginFill(QColor(0x10131C));
    ball->drawCircle(0, 0, 6);
    ball->endFill();
    ball->beginFill(QColor(GOLD_LIGHT));
    ball->drawCircle(-2, -2, 2);
    ball->endFill();
    ball->setName(QStringLiteral("tiro"));
    // Placed on the first point right away, so the ball is never seen at the map's origin before
    // the next frame.
    ball->setPos(shot.points.first());
    ball_ = ball;
    if (minimap_)
        minimap_->setProperty("locked", true);
}

void BattleView::flyStep(qint64 now)
{
    const qint64 t = now - shotStarted_;
    const int last = int(shot_.points.size()) - 1;
    // The position follows elapsed time and not the number of frames, so slow frames skip points
    // without slowing the shot. With stepMs 20, 50 ms gives 2.5: halfway between points 2 and 3.
    const double at = double(t) / qMax(1, shot_.stepMs);
    QPointF p;
    // Also keeps points[i + 1] below within the list. A shot of a single point has last 0 and
    // lands on its first frame.
    if (at >= last) {
        p = shot_.points.last();
    } else {
        const int i = int(at);
        const double f = at - i;
        p = shot_.points[i] * (1 - f) + shot_.points[i + 1] * f;
    }
    if (ball_)
        ball_->setPos(p);
    // Follow the shot across, the shooter kept whole in sight while the shot
    // is less than a screen away from it; up and down only as far as keeps the ground in sight.
    double cx = p.x();
    if (LivingView* v = viewOf(shot_.shooterId)) {
        constexpr double MARGIN = 70, BALL_MARGIN = 40;
        const double half = MapView::STAGE_W / 2.0;
        cx = qBound(v->x() + MARGIN - half, cx, v->x() - MARGIN + half);
        // Runs second so that the ball wins over the shooter. With half a stage being 500, the
        // shooter at 300 and the ball at 1500, the line above gives 730 and this one raises it to
        // 1500 + 40 - 500 = 1040, letting the shooter go out of sight.
        cx = qBound(p.x() + BALL_MARGIN - half, cx, p.x() - BALL_MARGIN + half);
    }
    map_->centerAt(cx, qMax(p.y(), map_->mapHeight() - MapView::STAGE_H / 2.0 - 40));
    if (at >= last)
        land();
}

void BattleView::land()
{
    // Copied and then emptied, so whatever the signals below set off no longer finds the finished
    // shot in shot_.
    const BattleShotInfo s = shot_;
    shot_ = BattleShotInfo();
    // The charge is spent: the bar keeps only the notch of the last power.
    power_ = 0;
    if (hud_)
        hud_->showPower(0, lastPower_);
    if (ball_)
        ball_->destroy();
    if (Living* shooter = info_->living(s.shooterId)) {
        QVariantList route;
        for (const QPointF& p : s.points)
            route.append(p);
        shooter->route = route;
        emit shooter->changed();
    }
    if (s.crater > 0) {
        map_->dig(s.impact.x(), s.impact.y(), s.crater);
        // After dig(), so that the minimap draws the ground with the new crater in it.
        GameSpace::invoke(minimap_, "draw", false);
        GameSpace::invoke(minimap_, "drawDead", false);
        auto* blast = new Shape(map_->things());
        blast->beginFill(QColor(0xFFB040), 0.8);
        blast->drawCircle(0, 0, s.crater);
        blast->endFill();
        blast->setPos(s.impact);
        blast->setInteractive(false);
        // The map may be gone before the timer fires, and the blast with it.
        QPointer<Shape> b = blast;
        landing_ = ctx_->services()->after(LAND_PAUSE_MS / 2, [b] {
            if (b)
                b->destroy();
        });
    }
    for (const BattleShotInfo::Hit& h : s.hits) {
        Living* l = info_->living(h.id);
        if (!l)
            continue;
        // Health and place are taken as the packet gives them; the damage is not subtracted here,
        // so the model cannot drift from the server's numbers.
        l->hp = h.hp;
        l->pos = h.pos;
        emit l->changed();
        if (LivingView* v = viewOf(h.id)) {
            v->refresh();
            GameSpace::invoke(minimap_, "updatePos", static_cast<QObject*>(v->marker()), l->pos);
            if (!l->isLiving())
                GameSpace::invoke(minimap_, "removeObj", static_cast<QObject*>(v->marker()));
        }
    }
    if (minimap_)
        minimap_->setProperty("locked", false);
    // Moved out of the member first, so the timer holds this shot's callback even if shotDone_ is
    // filled or cleared in the meantime.
    auto done = std::move(shotDone_);
    shotDone_ = nullptr;
    QPointer<BattleView> self = this;
    // dispose() does not cancel this timer, so it checks that the view still exists and is not
    // disposed of before letting the queue go on.
    ctx_->services()->after(LAND_PAUSE_MS, [self, done] {
        if (self && !self->disposed_ && done)
            done();
    });
}

// Shows one balloon at a time: an open one is closed first, even if the new one then cannot be
// made. The text is wrapped in a bubble node among the map's things, so it scrolls with its
// speaker.
void BattleView::say(int livingId, const QString& text)
{
    if (disposed_)
        return;
    closeBalloon();
    LivingView* v = viewOf(livingId);
    QObject* made = ctx_->create(BALLOON);
    Node* ball = qobject_cast<Node*>(made);
    if (!v || !ball) {
        delete made;
        ctx_->log(QStringLiteral("batalha: fala sem balao: ") + text.left(40));
        return;
    }
    auto* bubble = new Node(map_->things());
    bubble->setName(QStringLiteral("balao"));
    bubble->setInteractive(false);
    bubble->addChild(ball);
    ball->setProperty("text", text);
    // Measured only after the text is set. The 20 and 16 added are the padding, halved by the
    // balloon's place at (10, 8); short texts still get a body of 80 by 36.
    const double w = qMax(60.0, ball->property("textWidth").toDouble()) + 20;
    const double h = qMax(20.0, ball->property("textHeight").toDouble()) + 16;
    // Parchment under the balloon's dark ink, its tail toward the speaker: one outline, no seam.
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, w, h), 10, 10);
    QPainterPath tail;
    tail.moveTo(w - 36, h - 4);
    tail.lineTo(w + TAIL_W - 2, h + 26);
    tail.lineTo(w - 14, h - 4);
    tail.closeSubpath();
    auto* bg = new Shape;
    bg->beginFill(QColor(0xFFF8E6));
    bg->lineStyle(2, QColor(GOLD_DARK));
    bg->drawPath(outline.united(tail));
    bg->endFill();
    bg->setInteractive(false);
    bubble->addChild(bg);
    // The background was added after the text, so it is moved to the bottom to lie beneath it.
    bubble->setChildIndex(bg, 0);
    ball->setPos(10, 8);
    // For a speaker at (800, 500) and a body of 200 by 60 this gives (570, 268), with the tail's
    // tip at (788, 354). placeBalloon() starts from this point on every frame.
    bubbleAt_ = QPointF(v->x() - w - 30, v->y() - 172 - h);  // the tail ends above the name
    bubble->setPos(bubbleAt_);
    bubble_ = bubble;
    balloon_ = ball;
    speaker_ = v;
    // Gone 2 s after it finished typing; at the latest when its typing should long be over.
    balloonDoneAt_ = ctx_->services()->now() + 30 * text.size() + 1000 + BALLOON_KEEP_MS;
    // A balloon without this signal simply stays until the deadline set above.
    if (ball->metaObject()->indexOfSignal("complete()") >= 0)
        connect(ball, SIGNAL(complete()), this, SLOT(onBalloonComplete()));
}

void BattleView::onBalloonComplete()
{
    // Ignores an earlier balloon that finishes late, and only ever brings the closing time
    // forward.
    if (!disposed_ && balloon_ == sender())
        balloonDoneAt_ = qMin(balloonDoneAt_, ctx_->services()->now() + BALLOON_KEEP_MS);
}

void BattleView::closeBalloon()
{
    // 0 means no deadline, which frame() tests for. The call is harmless with no balloon open, as
    // say() and dispose() rely on.
    balloonDoneAt_ = 0;
    // Before the bubble goes, since the balloon is its child.
    if (balloon_)
        GameSpace::invoke(balloon_, "dispose");
    if (bubble_)
        bubble_->destroy();
    balloon_ = nullptr;
}

LivingView* BattleView::viewOf(int livingId) const
{
    // An unknown id gives null, which the callers check for.
    return livings_.value(livingId);
}

void BattleView::dispose()
{
    if (disposed_)
        return;
    // Set first, so that anything reaching the view during the steps below turns back at its own
    // check.
    disposed_ = true;
    frame_.cancel();
    landing_.cancel();
    if (stage_) {
        stage_->removeListener(keyId_);
        stage_->removeListener(keyUpId_);
        stage_->removeListener(pointerId_);
    }
    // Before the map, because the bubble stands among the map's things; the minimap, which was
    // given the map in init, also goes before it.
    closeBalloon();
    if (minimap_)
        GameSpace::invoke(minimap_, "dispose");
    if (map_)
        map_->dispose();
    shotDone_ = nullptr;
    if (info_)
        info_->mapView = nullptr;
    removeFromParent();
}
