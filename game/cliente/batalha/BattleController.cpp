/*
 * Turns the battle packets into steps that run one at a time. onPacket() reads a packet completely
 * and queues a closure; runNext() runs it and waits until the step calls its next, which is how a
 * shot in flight holds back the turn behind it. The start packet is not queued: start() builds the
 * model and the view at once, and info_ being set is what marks a battle as running. Every way
 * out, be it results, leaving, a lost connection or dispose(), ends in close(), which resets the
 * queue and brings the hall back.
 */
#include "BattleController.h"
#include "BattleModel.h"
#include "GameContext.h"
#include "LayerManager.h"
#include "sdk/PackageIn.h"
#include "protocol/BattleCodes.h"
#include "protocol/PacketCodes.h"
#include "runtime/Node.h"
#include "sdk/GameSpace.h"
#include "sdk/Names.h"
#include <memory>

namespace {
constexpr const char* ROOM_MANAGER = "volo.manager.RoomManager";
constexpr const char* EXP_VIEW = "game.view.experience.ExpView";
constexpr const char* FIGHTING = "fighting";

QPointF readPoint(PackageIn& in)
{
    const int x = in.readInt();  // x first: argument order is not the reading order
    return QPointF(x, in.readInt());
}
}

BattleController::BattleController(GameContext* ctx, QObject* parent) : QObject(parent), ctx_(ctx)
{
    if (QObject* sm = ctx_->instance(GameName::SocketManager)) {
        connect(sm, SIGNAL(packet(QObject*)), this, SLOT(onPacket(QObject*)));
        // Without the server there is no battle: it ended there too.
        if (QObject* socket = sm->property("socket").value<QObject*>())
            connect(socket, SIGNAL(closedByServer()), this, SLOT(onDropped()));
    }
}

void BattleController::onDropped()
{
    // Goes straight to close(), so steps still queued are dropped and no results are shown.
    if (!info_ || disposed_)
        return;
    ctx_->log(QStringLiteral("batalha #%1 perdida: conexao caiu").arg(info_->battleId));
    close();
}

BattleController::~BattleController()
{
    dispose();
}

QObject* BattleController::current() const
{
    return info_;
}

QObject* BattleController::view() const
{
    return view_;
}

// Builds the package by name and meta-call: init with the code, then one writeInt per value. ok
// short-circuits, so after the first failure nothing more is written or sent. The package is
// deleted here in either case, so sendPackage must not keep the pointer.
bool BattleController::send(int code, const QList<int>& ints)
{
    QObject* sm = ctx_->instance(GameName::SocketManager);
    QObject* out = sm ? sm->property("out").value<QObject*>() : nullptr;
    QObject* p = ctx_->create(GameName::PackageOut);
    bool ok = p && GameSpace::invoke(p, "init", code);
    for (int v : ints)
        ok = ok && GameSpace::invoke(p, "writeInt", v);
    ok = ok && GameSpace::call<bool>(out, "sendPackage", false, p);
    delete p;
    return ok;
}

bool BattleController::requestBattle(int missionId)
{
    // One battle at a time. A true result only means the request was sent; the battle exists once
    // the answer has gone through start().
    if (disposed_ || info_)
        return false;
    return send(PacketCode::BATTLE_START, {missionId});
}

void BattleController::onPacket(QObject* packageIn)
{
    auto* in = qobject_cast<PackageIn*>(packageIn);
    // The signal brings the connection's other packets too; those outside 40..59 are left as they
    // are, read position included.
    if (disposed_ || !in || in->code() < 40 || in->code() > 59)
        return;
    // Set for each packet, so that reading does not depend on where another receiver of the same
    // object stopped.
    in->setPosition(20);
    switch (in->code()) {
    case PacketCode::BATTLE_START: start(*in); return;
    default: break;
    }
    if (!info_)
        return;  // a late packet of a battle already left
    if (in->code() == PacketCode::BATTLE_TURN) {
        // The declarators of one statement are evaluated left to right, so these reads follow the
        // packet's order; as arguments of a single call they would have no fixed order.
        const int turn = in->readInt(), living = in->readInt(), wind = in->readInt(), ms = in->readInt();
        if (!in->ok())
            return ctx_->log(QStringLiteral("batalha: turno ilegivel"));
        // The values are copied into the step because it may run long after this packet is done
        // with. The model changes only when the step runs, so a turn that arrives during a shot
        // does not show early.
        enqueue([this, turn, living, wind, ms](std::function<void()> next) {
            info_->turn = turn;
            info_->turnLivingId = living;
            info_->wind = wind;
            emit info_->turnChanged();
            if (view_)
                view_->beginTurn(living, wind, ms);
            next();
        });
    } else if (in->code() == PacketCode::BATTLE_SHOT) {
        BattleShotInfo s;
        s.turn = in->readInt();
        s.shooterId = in->readInt();
        s.angle = in->readInt();
        s.power = in->readInt();
        s.wind = in->readInt();
        // At least 1, since the view divides elapsed time by it.
        s.stepMs = qBound(1, in->readInt(), 1000);
        const int n = in->readInt();
        // Checked before any point is read, as the count comes from the packet. A refused shot is
        // dropped whole and never queued, so it cannot hold up the turn after it.
        if (n < 0 || n > BattleCode::POINTS_MAX)
            return ctx_->log(QStringLiteral("batalha: tiro com %1 pontos (ignorado)").arg(n));
        for (int i = 0; i < n && in->ok(); ++i) {
            const int x = in->readInt(), y = in->readInt();
            s.points.append(QPointF(x, y));
        }
        s.impact = readPoint(*in);
        s.crater = qBound(0, in->readInt(), 200);
        const int hits = in->readInt();
        // A larger count is cut to LIVINGS_MAX. The hits are the last thing read from this packet,
        // so the ones left over shift no later value.
        for (int i = 0; i < hits && i < BattleCode::LIVINGS_MAX && in->ok(); ++i) {
            BattleShotInfo::Hit h;
            h.id = in->readInt();
            h.damage = in->readInt();
            h.hp = in->readInt();
            h.pos = readPoint(*in);
            s.hits.append(h);
        }
        if (!in->ok())
            return ctx_->log(QStringLiteral("batalha: tiro ilegivel (%1)").arg(in->error()));
        // next is handed on to the view, which calls it some time after the landing; until then
        // the queue stands still. Without a view the step is over at once.
        enqueue([this, s](std::function<void()> next) {
            if (view_)
                view_->playShot(s, next);
            else
                next();
        });
    } else if (in->code() == PacketCode::BATTLE_SAY) {
        const int id = in->readInt();
        const QString text = in->readUTF().left(200);
        if (!in->ok())
            return;
        enqueue([this, id, text](std::function<void()> next) {
            if (view_)
                view_->say(id, text);
            next();
        });
    } else if (in->code() == PacketCode::BATTLE_END) {
        const bool win = in->readBoolean();
        // This string and the number after it are read only to get past them to the experience
        // values.
        in->readUTF();
        in->readInt();
        const int gained = in->readInt(), total = in->readInt();
        const int fight = in->readInt(), hurt = in->readInt(), kill = in->readInt();
        const int vip = in->readInt();
        // No return here: if an unreadable end were dropped, the battle screen would stay up
        // waiting for an end that had already come.
        if (!in->ok())
            ctx_->log(QStringLiteral("batalha: fim ilegivel; saindo assim mesmo"));
        const BattleExp e{gained, total, fight, hurt, kill, qMax(0, vip)};
        // This step never calls its next, so busy_ stays true and nothing queued behind the end
        // runs until close() resets both.
        enqueue([this, win, e](std::function<void()>) { finish(win, e); });
    }
}

// Reads everything into a GameInfo of its own and assigns info_ only when the whole packet proved
// readable, so a broken start leaves no half-made battle behind. Only then are the view, the
// layers, the game state and GameManager's Current changed, with battleStarted() last.
void BattleController::start(PackageIn& in)
{
    if (!in.readBoolean()) {
        const QString why = in.readUTF();
        ctx_->log(QStringLiteral("batalha recusada: ") + why);
        QObject* alerts = ctx_->instance(GameName::AlertManager);
        GameSpace::call<QObject*>(alerts, "simpleAlert", nullptr, QStringLiteral("Batalha"),
                                  why.isEmpty() ? QStringLiteral("A batalha não pôde começar.") : why.left(200),
                                  QStringLiteral("OK"), QString(), true, true, true, 1);
        return;
    }
    if (info_) {
        ctx_->log(QStringLiteral("batalha: inicio repetido (ignorado)"));
        return;
    }
    auto* info = new GameInfo(this);
    info->battleId = in.readInt();
    info->missionId = in.readInt();
    info->gameMode = in.readInt();
    info->roomType = in.readInt();
    info->hardLevel = qBound(0, in.readInt(), 4);
    info->mapWidth = in.readInt();
    info->mapHeight = in.readInt();
    info->terrainSeed = in.readInt();
    const int n = in.readInt();
    // The size bounds come before BattleTerrain::generate, which gets these numbers as they are,
    // and the count is checked before the loop that creates one Living per entry.
    const bool sized = info->mapWidth >= 1000 && info->mapWidth <= 6000 && info->mapHeight >= 600 && info->mapHeight <= 3000;
    if (!in.ok() || !sized || n < 1 || n > BattleCode::LIVINGS_MAX) {
        ctx_->log(QStringLiteral("batalha: inicio ilegivel (mapa %1x%2, %3 vivos)").arg(info->mapWidth).arg(info->mapHeight).arg(n));
        delete info;
        return;
    }
    for (int i = 0; i < n && in.ok(); ++i) {
        auto* l = new Living(info);
        l->id = in.readInt();
        l->nickName = in.readUTF();
        l->isPlayer = in.readBoolean();
        l->isSelf = in.readBoolean();
        l->team = in.readInt();
        l->pos = readPoint(in);
        l->hp = in.readInt();
        l->maxHp = in.readInt();
        info->livings.append(l);
    }
    if (!in.ok()) {
        ctx_->log(QStringLiteral("batalha: vivos ilegiveis (%1)").arg(in.error()));
        // The livings were created with info as parent, so this frees those already read as well.
        delete info;
        return;
    }
    info_ = info;
    const BattleTerrain terrain = BattleTerrain::generate(info->mapWidth, info->mapHeight, info->terrainSeed);
    view_ = new BattleView(ctx_, info, terrain);
    connect(view_, &BattleView::fire, this, &BattleController::onFire);
    connect(view_, &BattleView::leaveAsked, this, &BattleController::leave);
    GameSpace::invoke(ctx_->instance(ROOM_MANAGER), "hideRoom");
    GameSpace::invoke(ctx_->instance(GameName::LayerManager), "addToLayer", static_cast<QObject*>(view_.data()), 0,
                      false, 0, false);
    // After addToLayer, because the view looks up its stage in start() to listen for keys and
    // pointers; without a stage it hooks none of them.
    view_->start();
    showHallLayers(false);
    // Saved before the next line overwrites it; close() puts it back when there is no room to
    // return to.
    stateBefore_ = ctx_->space()->field(QString::fromLatin1(GameName::StateManager), "currentStateType").toString();
    ctx_->space()->setField(QString::fromLatin1(GameName::StateManager), "currentStateType", QString::fromLatin1(FIGHTING));
    setCurrent(info);
    ctx_->log(QStringLiteral("batalha #%1 comecou").arg(info->battleId));
    emit battleStarted();
}

void BattleController::showHallLayers(bool on)
{
    // The hall's icons and toolbar stand on layers 3 and 4, over every scene.
    QObject* layers = ctx_->instance(GameName::LayerManager);
    for (int type : {3, 4})
        if (Node* n = qobject_cast<Node*>(GameSpace::call<QObject*>(layers, "getLayerByType", nullptr, type)))
            n->setVisible(on);
}

void BattleController::setCurrent(QObject* info)
{
    if (QObject* gm = ctx_->instance(GameName::GameManager))
        gm->setProperty("Current", QVariant::fromValue<QObject*>(info));
}

// With nothing in progress the step runs inside this call, so it may be finished before enqueue()
// returns.
void BattleController::enqueue(std::function<void(std::function<void()>)> step)
{
    queue_.push_back(std::move(step));
    if (!busy_)
        runNext();
}

// A loop rather than recursion: a step that calls next before returning only sets state to 1, and
// the loop takes the following one. Take turn, shot, turn: the first turn leaves 1 and the loop
// goes on; the shot returns with state 0, which becomes 2, and busy_ ends the loop; its later next
// sets 3, clears busy_ and calls runNext() again for the second turn.
void BattleController::runNext()
{
    while (!queue_.empty() && !busy_ && !disposed_) {
        auto step = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        // 0: the step runs; 1: it finished at once; 2: it went on later; 3: it finished later.
        auto state = std::make_shared<int>(0);
        // The controller may be deleted while the step runs or before a late next arrives, so both
        // paths check this pointer before touching a member.
        QPointer<BattleController> self = this;
        step([self, state] {
            // States 1 and 3 match neither branch, so calling next a second time does nothing and
            // cannot start two steps at once.
            if (*state == 0) {
                *state = 1;
            } else if (*state == 2) {
                *state = 3;
                if (self) {
                    self->busy_ = false;
                    self->runNext();
                }
            }
        });
        if (!self)
            return;
        if (*state == 1)
            busy_ = false;
        else
            *state = 2;
    }
}

void BattleController::onFire(int angle, int power)
{
    if (!info_)
        return;
    // Only asks: nothing is drawn from here. The shot plays when its BATTLE_SHOT packet comes
    // through the queue.
    send(PacketCode::BATTLE_FIRE, {info_->turn, angle, power});
}

void BattleController::finish(bool win, const BattleExp& e)
{
    if (!info_)
        return;
    auto* exp = new QObject;
    exp->setProperty("gameOverType", BattleCode::GAME_OVER_TYPE);
    exp->setProperty("gainedExp", e.gained);
    exp->setProperty("totalExp", e.total);
    exp->setProperty("fightExp", e.fight);
    exp->setProperty("hurtExp", e.hurt);
    exp->setProperty("killExp", e.kill);
    exp->setProperty("vipExp", e.vip);
    exp->setProperty("playTimeLimited", false);
    info_->isWin = win;
    for (Living* l : info_->livings) {
        // win is told from team 1's side. With win false, team 1 gets (true == false), a loss, and
        // any other team gets (false == false), a win.
        l->isWin = (l->team == 1) == win;
        emit l->changed();
    }
    // From here on expInfo() is set, which leave() takes as the sign that the battle is decided
    // and can be closed without asking the server.
    info_->setExpInfo(exp);
    if (view_)
        view_->endTurns();
    ctx_->log(QStringLiteral("batalha #%1 terminou: %2, +%3 exp").arg(info_->battleId).arg(win ? "vitoria" : "derrota").arg(e.gained));
    showResults();
}

// The results view is usable only if it has expshowed(), since that signal is what closes the
// battle. Anything else is deleted and a timer of NO_RESULTS_MS closes it instead, so the battle
// ends either way.
void BattleController::showResults()
{
    QObject* made = ctx_->create(EXP_VIEW);
    if (made && made->metaObject()->indexOfSignal("expshowed()") >= 0) {
        results_ = made;
        // Connected before show, so a signal sent during that call is not missed.
        connect(made, SIGNAL(expshowed()), this, SLOT(onResultsDone()));
        GameSpace::invoke(made, "show");
        return;
    }
    delete made;
    ctx_->log(QStringLiteral("batalha: sem tela de resultado"));
    QPointer<BattleController> self = this;
    resultsWait_ = ctx_->services()->after(NO_RESULTS_MS, [self] {
        if (self)
            self->close();
    });
}

void BattleController::onResultsDone()
{
    // A late signal from an earlier results view must not close the battle that runs now.
    if (sender() != results_)
        return;
    results_ = nullptr;  // the results view disposes itself (or its card controller does)
    close();
}

void BattleController::leave()
{
    if (!info_ || disposed_)
        return;
    // Once decided, leaving is a local matter. Before that the server is only asked, and the
    // screen stays as it is.
    if (info_->expInfo())
        return close();
    send(PacketCode::BATTLE_LEAVE, {});
}

// Also runs with no battle open, from dispose(), hence the check on each pointer. The timer and
// the queue go first so that neither can act on a battle being taken down.
void BattleController::close()
{
    resultsWait_.cancel();
    queue_.clear();
    busy_ = false;
    setCurrent(nullptr);
    showHallLayers(true);
    if (view_)
        view_->dispose();
    // From inside the view's own signal the view must outlive the call.
    if (view_ && disposed_)
        delete view_;
    else if (view_)
        view_->deleteLater();
    // Cleared at once although the deletion may be deferred, so nothing reaches the old view in
    // between.
    view_ = nullptr;
    // After the view, because the view's dispose() still writes to the model's mapView.
    if (info_ && disposed_)
        delete info_;
    else if (info_)
        info_->deleteLater();
    // From here requestBattle() and start() accept a new battle.
    info_ = nullptr;
    if (disposed_)
        return;
    // Back to the room the battle was started from; a battle without one goes back to where it was.
    QObject* rooms = ctx_->instance(ROOM_MANAGER);
    if (rooms && rooms->property("current").value<QObject*>() && GameSpace::invoke(rooms, "backToRoom")) {
        // The room sets its own state.
    } else {
        // A saved state that is empty or itself "fighting" is replaced by "main"; otherwise the
        // game would be left in the fighting state with no battle.
        ctx_->space()->setField(QString::fromLatin1(GameName::StateManager), "currentStateType",
                                stateBefore_.isEmpty() || stateBefore_ == QLatin1String(FIGHTING) ? QStringLiteral("main") : stateBefore_);
    }
    emit battleEnded();
}

void BattleController::dispose()
{
    if (disposed_)
        return;
    // Set before close(), which reads it to delete the view and model right away instead of later,
    // and to skip the return to the room and battleEnded(). It also makes the destructor's call do
    // nothing after an earlier dispose().
    disposed_ = true;
    if (QObject* sm = ctx_->instance(GameName::SocketManager)) {
        sm->disconnect(this);
        if (QObject* socket = sm->property("socket").value<QObject*>())
            socket->disconnect(this);
    }
    close();
}
