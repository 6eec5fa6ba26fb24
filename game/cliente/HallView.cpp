/*
 * Assembles the main hall and keeps it current. build() puts the view on its layer and asks the
 * loader for the art part; onProgress() and onComplete() follow that load, and assemble() then
 * lays out the plate, clock, icons, battle button and toolbar before setting ready_ and emitting
 * built(). After that a one-second timer drives the clock, the player model's propertyChanged
 * drives the plate, and socket packets bring the notice. dispose() stops these and takes down the
 * pieces that need their own call.
 */
#include "HallView.h"
#include "GameContext.h"
#include "sdk/GameDraw.h"
#include "protocol/HallCodes.h"
#include "runtime/Picture.h"
#include "sdk/Names.h"
#include <QDateTime>
#include <QLocale>

using namespace GamePalette;

namespace {
// Used both to request the part and to recognise its events, so the two cannot drift apart.
const char* const PART = "salao";
}

HallView::HallView(GameContext* ctx, Node* parent) : Node(parent), ctx_(ctx)
{
    setName(QStringLiteral("HallView"));
    // Connected from the start, so packets can arrive before the hall is assembled; onPacket()
    // drops them until ready_ is set.
    if (QObject* sm = ctx_->instance(GameName::SocketManager))
        connect(sm, SIGNAL(packet(QObject*)), this, SLOT(onPacket(QObject*)));
}

HallView::~HallView()
{
    // Covers a view deleted without dispose(): the clock's callback holds a raw this.
    timer_.cancel();
}

QString HallView::text(const char* key, const QVariant& a0) const
{
    QObject* lang = ctx_->space()->classObject(QString::fromLatin1(GameName::LanguageMgr));
    const QString k = QString::fromLatin1(key);
    // The key is also the fallback, so a call that gets no answer shows the key itself. The
    // argument is passed only when it is valid.
    return a0.isValid() ? GameSpace::call<QString>(lang, "GetTranslation", k, k, a0)
                        : GameSpace::call<QString>(lang, "GetTranslation", k, k);
}

void HallView::build()
{
    // Nothing here sets building_ back, so a view is built once, and not at all after dispose().
    if (building_ || disposed_)
        return;
    building_ = true;
    GameSpace::invoke(ctx_->instance(GameName::LayerManager), "addToLayer", static_cast<QObject*>(this), 0, false, 0, false);
    QObject* small = ctx_->instance(GameName::UIModuleSmallLoading);
    QObject* loader = ctx_->instance(GameName::UIModuleLoader);
    // Without a loader or a loading view there is nothing to wait for, and the hall is put
    // together at once.
    if (!small || !loader) {
        assemble();
        return;
    }
    small->setProperty("progress", 0);
    GameSpace::invoke(small, "show");
    // Both connections come before the request, so a part that completes immediately still reaches
    // onComplete().
    connect(loader, SIGNAL(uiMoudleProgress(QObject*)), this, SLOT(onProgress(QObject*)));
    connect(loader, SIGNAL(uiModuleComplete(QObject*)), this, SLOT(onComplete(QObject*)));
    GameSpace::invoke(loader, "addUIModuleImp", QString::fromLatin1(PART));
}

void HallView::onProgress(QObject* ev)
{
    // The loader serves other modules through the same signals, such as the complaint window's, so
    // events for those are passed over.
    if (!ev || ev->property("module").toString() != QLatin1String(PART))
        return;
    QObject* l = ev->property("loader").value<QObject*>();
    if (QObject* small = ctx_->instance(GameName::UIModuleSmallLoading))
        small->setProperty("progress", int(std::lround((l ? l->property("progress").toDouble() : 0) * 100)));
}

void HallView::onComplete(QObject* ev)
{
    if (!ev || ev->property("module").toString() != QLatin1String(PART))
        return;
    // The hall needs just this one part; dropping the connections keeps later loads from reaching
    // it.
    if (QObject* loader = ctx_->instance(GameName::UIModuleLoader))
        loader->disconnect(this);
    if (QObject* small = ctx_->instance(GameName::UIModuleSmallLoading)) {
        small->setProperty("progress", 100);
        GameSpace::invoke(small, "hide");
    }
    assemble();
}

void HallView::assemble()
{
    // The view may have been disposed while the part was loading, and a hall that is ready must
    // not get its pieces twice.
    if (disposed_ || ready_)
        return;
    QObject* factory = ctx_->instance(GameName::ComponentFactory);
    // Added first so that the pieces below stand over it, and not interactive so that it takes no
    // clicks.
    auto* bg = new Picture(GameSpace::call<QImage>(factory, "image", QImage(), QStringLiteral("salao_fundo")), this);
    bg->setSize(1000, 600);
    bg->setInteractive(false);

    QObject* pm = ctx_->instance(GameName::PlayerManager);
    // With no player the plate still appears, with an empty name, grade 1 and zero for coupons and
    // VIP level.
    plate(pm ? pm->property("Self").value<QObject*>() : nullptr);

    // Server clock, top right, under the exit button.
    auto* clockPlate = GameDraw::panel(this, 190, 34, 17, 0.85);
    clockPlate->setPos(724, 16);
    clockPlate->setInteractive(false);
    clock_ = GameDraw::text(this, QString(), 15, GOLD_LIGHT, BOLD_FONT);
    tick();
    timer_ = ctx_->services()->every(1000, [this] { tick(); });

    if (Node* exit = qobject_cast<Node*>(GameSpace::call<QObject*>(factory, "creatComponentByStylename", nullptr,
                                                                   QStringLiteral("hall.exitbtn")))) {
        addChild(exit);
        exit->setName(QStringLiteral("sair"));
        exit->setPos(926, 12);
        exit->on(PointerType::Click, [this](PointerEvent&) { exitAsked(); });
    }

    // The left icon column, from the hall icon model.
    QObject* icons = ctx_->instance(GameName::HallIconManager, "instance");
    QObject* model = icons ? icons->property("model").value<QObject*>() : nullptr;
    const QPointF at = GameSpace::call<QVariant>(factory, "creatCustomObject", QVariant(), QStringLiteral("hall.leftIconPos")).toPointF();
    // The column stands on layer 4, where the hall's other icons look for it.
    QObject* column = ctx_->create(GameName::HallLeftIconView);
    // The class is found by name, so what comes back need not be a Node. If it is not, it is
    // deleted here, since nothing else would hold it.
    if (Node* c = qobject_cast<Node*>(column)) {
        column_ = c;
        // A null model is accepted and gives an empty column.
        GameSpace::invoke(column, "setModel", model);
        GameSpace::invoke(ctx_->instance(GameName::LayerManager), "addToLayer", column, 4, false, 0, false);
        c->setPos(at);
        connect(column, SIGNAL(iconClicked(QString)), this, SLOT(onIcon(QString)));
    } else {
        delete column;
    }

    // The battle button, centre bottom.
    auto* play = new Node(this);
    const QImage playArt = GameSpace::call<QImage>(factory, "image", QImage(), QStringLiteral("botao_batalhar"));
    auto* playPic = new Picture(playArt, play);
    // Keeps the art's proportions at a width of 240: a picture of 480 by 160 becomes 80 high. A
    // null image has width 0, and qMax keeps that from being a division by zero.
    playPic->setSize(240, 240.0 * playArt.height() / qMax(1, playArt.width()));
    Text* playText = GameDraw::text(play, text("hall.play"), 24, INK, TITLE_FONT);
    playText->setPos(std::round((240 - playText->textWidth()) / 2), std::round((playPic->height() - playText->textHeight()) / 2));
    play->setPos(380, 500);
    play->setChildrenInteractive(false);
    play->on(PointerType::Click, [this](PointerEvent&) {
        GameSpace::invoke(ctx_->instance(GameName::SoundManager, "instance"), "play", QStringLiteral("008"));
        // A false answer, which is also the fallback, means the room list did not open, and the
        // player gets a tip instead.
        if (GameSpace::call<bool>(ctx_->instance(GameName::RoomManager), "enterRoomList", false))
            return;
        QObject* tips = ctx_->space()->classObject(QString::fromLatin1(GameName::MessageTipManager));
        GameSpace::invoke(tips, "show", text("hall.play.soon"));
    });

    // The toolbar, the game's own or whichever class is in force.
    QObject* bar = ctx_->space()->field(QString::fromLatin1(GameName::DailyButtunBar), "Insance").value<QObject*>();
    GameSpace::invoke(bar, "show");

    // Must precede the notice request below, because onPacket() ignores notices while ready_ is
    // false.
    ready_ = true;
    GameSpace::invoke(ctx_->instance(GameName::RoomManager), "hallBuilt", static_cast<QObject*>(this));
    if (QObject* sm = ctx_->instance(GameName::SocketManager))
        GameSpace::invoke(sm->property("out").value<QObject*>(), "sendRequest", int(HallCode::NOTICE));
    ctx_->log(QStringLiteral("salao montado"));
    emit built();
}

void HallView::plate(QObject* self)
{
    auto* p = GameDraw::panel(this, 330, 92, 14, 0.88);
    p->setPos(14, 14);
    QObject* factory = ctx_->instance(GameName::ComponentFactory);
    auto* portrait = new Picture(GameSpace::call<QImage>(factory, "image", QImage(), QStringLiteral("retrato")), p);
    portrait->setSize(76, 76);
    portrait->setPos(8, 8);
    const QString name = self ? self->property("NickName").toString() : QString();
    Text* n = GameDraw::text(p, name, 20, GOLD_LIGHT, TITLE_FONT);
    n->setPos(94, 12);
    GameDraw::outline(n, 0x05080F);
    Text* g = GameDraw::text(p, text("hall.grade", self ? self->property("Grade") : QVariant(1)), 14, TEXT, BOLD_FONT);
    g->setPos(94, 46);

    if (QObject* icon = ctx_->create(GameName::VipLevelIcon)) {
        if (Node* b = qobject_cast<Node*>(icon)) {
            p->addChild(b);
            // The badge follows the end of the name: a name 120 wide puts it at x = 94 + 120 + 8 =
            // 222.
            b->setPos(std::round(94 + n->textWidth() + 8), 8);
            badge_ = b;
            if (self)
                GameSpace::invoke(icon, "setInfo", self, true, false);
        } else {
            delete icon;
        }
    }
    auto* coin = new Shape(p);
    coin->beginGradientFill(Gradient::radial(QRectF(152, 68, 14, 14), {{0, QColor(GOLD_LIGHT)}, {1, QColor(GOLD_DARK)}}));
    coin->drawCircle(159, 75, 7);
    coin->endFill();
    coupons_ = GameDraw::text(p, QString(), 13, GOLD_LIGHT, BOLD_FONT);
    coupons_->setPos(170, 66);
    vip_ = GameDraw::text(p, QString(), 13, GOLD, BOLD_FONT);
    vip_->setPos(94, 66);
    // Set before the two calls below, which read the values from self_. They give the labels their
    // first text through the same code that handles later changes.
    self_ = self;
    onSelfChanged(QStringLiteral("Gift"));
    onSelfChanged(QStringLiteral("VIPLevel"));
    // The plate follows the one player model: purchases and prizes change it.
    if (self)
        connect(self, SIGNAL(propertyChanged(QString)), this, SLOT(onSelfChanged(QString)));
}

void HallView::onSelfChanged(const QString& name)
{
    if (disposed_)
        return;
    // Gift and VIPLevel are the only properties followed; other names fall through without effect.
    if (name == QLatin1String("Gift") && coupons_) {
        const QLocale br(QLocale::Portuguese, QLocale::Brazil);
        // The Brazilian locale groups thousands with a dot, so 12500 reads "12.500 cupons".
        coupons_->setText(br.toString(self_ ? self_->property("Gift").toInt() : 0) + QStringLiteral(" cupons"));
    } else if (name == QLatin1String("VIPLevel") && vip_) {
        vip_->setText(QStringLiteral("VIP %1").arg(self_ ? self_->property("VIPLevel").toInt() : 0));
    }
}

QString HallView::couponsText() const
{
    return coupons_ ? coupons_->text() : QString();
}

QString HallView::clockText() const
{
    return clock_ ? clock_->text() : QString();
}

void HallView::tick()
{
    if (!clock_)
        return;
    const QDateTime t = GameSpace::call<QDateTime>(ctx_->instance(GameName::TimeManager), "serverWallClock", QDateTime());
    // The time alone: the toolbar's clock plate carries the day and the date.
    const QString s = t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : QStringLiteral("--:--:--");
    clock_->setText(s);
    // The text is a child of the view, not of its plate, so the plate's corner (724, 16) is added
    // by hand. A text 60 wide and 20 high lands at x = 724 + 65 = 789 and y = 16 + 7 = 23. If the
    // plate moves or changes size, these numbers must follow.
    clock_->setPos(std::round(724 + (190 - clock_->textWidth()) / 2), std::round(16 + (34 - clock_->textHeight()) / 2));
}

void HallView::exitAsked()
{
    GameSpace::invoke(ctx_->instance(GameName::SoundManager, "instance"), "play", QStringLiteral("008"));
    QObject* alert = GameSpace::call<QObject*>(ctx_->instance(GameName::AlertManager), "simpleAlert", nullptr,
                                               text("hall.exit"), text("hall.exit.confirm"), text("ok"), text("cancel"), true,
                                               true, true, 2);
    if (!alert)
        return;
    // The question does not block; the answer comes later through onExitAnswer().
    connect(alert, SIGNAL(response(int)), this, SLOT(onExitAnswer(int)));
}

void HallView::onExitAnswer(int code)
{
    QObject* ev = ctx_->space()->classObject(QString::fromLatin1(GameName::FrameEvent));
    // The submit button and the Enter key both count as yes. Other codes, such as the close cross,
    // leave the player in the hall, and so does a missing FrameEvent class.
    const bool yes = ev && (code == ev->property("SUBMIT_CLICK").toInt() || code == ev->property("ENTER_CLICK").toInt());
    if (yes)
        GameSpace::invoke(ctx_->space()->classObject(QString::fromLatin1(GameName::LeavePageManager)), "leaveToLoginPath");
}

// The id is not used: each icon answers with the same tip.
void HallView::onIcon(const QString&)
{
    QObject* tips = ctx_->space()->classObject(QString::fromLatin1(GameName::MessageTipManager));
    GameSpace::invoke(tips, "show", text("hall.icon.soon"));
}

void HallView::onPacket(QObject* in)
{
    if (!in || in->property("code").toInt() != HallCode::NOTICE || !ready_)
        return;
    // The same packet object goes to every listener of the signal, so the read position is set
    // here instead of being taken as found.
    in->setProperty("position", 20);
    // Title first, then body: the two reads must stay in this order.
    const QString title = GameSpace::call<QString>(in, "readUTF", QString());
    const QString body = GameSpace::call<QString>(in, "readUTF", QString());
    // Checked after both reads, before either text is used. An empty body shows no window, while
    // an empty title is let through.
    if (!in->property("ok").toBool() || body.isEmpty())
        return;
    showNotice(title, body);
}

void HallView::showNotice(const QString& title, const QString& body)
{
    // While notice_ is set a further notice is dropped, so windows do not pile up.
    if (notice_)
        return;
    notice_ = GameSpace::call<QObject*>(ctx_->instance(GameName::AlertManager), "simpleAlert", nullptr, title, body,
                                        text("ok"), QString(), true, false, true, 1);
}

void HallView::dispose()
{
    if (disposed_)
        return;
    // Set first, so that a load finishing late or a change in the player finds the view closed and
    // returns early.
    disposed_ = true;
    timer_.cancel();
    // The player model is not the view's own, so its later changes must stop coming here.
    if (self_)
        self_->disconnect(this);
    // The toolbar and the icon column stand on layer 4, not under this view, so destroy() would
    // not reach them and each is disposed by its own call.
    QObject* bar = ctx_->space()->field(QString::fromLatin1(GameName::DailyButtunBar), "Insance").value<QObject*>();
    GameSpace::invoke(bar, "dispose");
    if (badge_)
        GameSpace::invoke(badge_.data(), "dispose");
    if (column_)
        GameSpace::invoke(column_.data(), "dispose");
    destroy();
}
