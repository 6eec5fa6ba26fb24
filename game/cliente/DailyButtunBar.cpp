/*
 * Builds and tears down the hall's small toolbar on demand. show() calls initView(), which gets
 * the buttons from the component factory, starts a one-second clock and attaches a glow to the
 * complaint button; dispose() undoes this and clears inited_, so a later show() builds again. A
 * click on the complaint button runs complain(), which opens the window at once or leaves a
 * ComplaintLoad listening to the loader until the part arrives or the loading view closes.
 */
#include "DailyButtunBar.h"
#include "GameContext.h"
#include "sdk/GameDraw.h"
#include "sdk/Names.h"
#include <QDateTime>

using namespace GamePalette;

DailyButtunBar::DailyButtunBar(GameContext* ctx, Node* parent) : Node(parent), ctx_(ctx)
{
    setName(QStringLiteral("DailyButtunBar"));
}

DailyButtunBar::~DailyButtunBar()
{
    // The timer's callback holds a raw this, so it must not outlive the bar.
    timer_.cancel();
}

void DailyButtunBar::initView()
{
    // show() comes through here each time; without this guard a second show would add a second set
    // of buttons.
    if (inited_)
        return;
    QObject* factory = ctx_->instance(GameName::ComponentFactory);
    // The cast gives null when the factory answers with nothing or with something that is not a
    // Node, so each button is optional.
    auto make = [factory](const char* style) {
        return qobject_cast<Node*>(GameSpace::call<QObject*>(factory, "creatComponentByStylename", nullptr,
                                                             QString::fromLatin1(style)));
    };
    if (Node* b = make("toolbar.ShortCutBtn")) {
        dailyBtn_ = b;
        addChild(b);
        QObject* lang = ctx_->space()->classObject(QString::fromLatin1(GameName::LanguageMgr));
        b->setProperty("tipData", GameSpace::call<QString>(lang, "GetTranslation", QString(), QStringLiteral("hall.clock")));
        // The plate's face: the server's clock in the box the art leaves for it.
        clock_ = GameDraw::text(b, QString(), 12, GOLD_LIGHT, BOLD_FONT);
        GameDraw::outline(clock_, 0x2E1300);
        // Fills the face now instead of leaving it blank until the timer first fires.
        tick();
        timer_ = ctx_->services()->every(1000, [this] { tick(); });
    }
    QObject* path = ctx_->space()->classObject(QString::fromLatin1(GameName::PathManager));
    if (GameSpace::call<bool>(path, "solveFeedbackEnable", false)) {
        if (Node* c = make("toolbar.complainbtn")) {
            complainBtn_ = c;
            addChild(c);
            c->setY(c->y() - 43);
            const QVariant rect = GameSpace::call<QVariant>(factory, "creatCustomObject", QVariant(),
                                                            QStringLiteral("feedback.btnGlowRec"));
            // The effect is only created here; it stays still until setComplainGlow(true) plays
            // it.
            glow_ = GameSpace::call<QObject*>(ctx_->instance(GameName::EffectManager), "creatEffect", nullptr, 1,
                                              static_cast<QObject*>(c), QStringLiteral("asset.feedback.btnGlow"),
                                              rect.toRectF());
            c->on(PointerType::Click, [this](PointerEvent&) { complain(); });
        }
    }
    inited_ = true;
}

QString DailyButtunBar::clockText() const
{
    return clock_ ? clock_->text() : QString();
}

void DailyButtunBar::tick()
{
    if (!clock_)
        return;
    const QDateTime t = GameSpace::call<QDateTime>(ctx_->instance(GameName::TimeManager), "serverWallClock", QDateTime());
    const QString s = t.isValid() ? t.toString(QStringLiteral("HH:mm")) : QStringLiteral("--:--");
    // The timer runs each second but the text changes once a minute, so most calls end here
    // without a new layout.
    if (s == clock_->text())
        return;
    clock_->setText(s);
    // Centres the text in a box 108 wide and 28 high at (4, 17), then lifts it by one. A text 40
    // wide and 16 high lands at x = 4 + 34 = 38 and y = 17 + 6 - 1 = 22.
    clock_->setPos(std::round(4 + (108 - clock_->textWidth()) / 2), std::round(17 + (28 - clock_->textHeight()) / 2) - 1);
}

void DailyButtunBar::show()
{
    initView();
    GameSpace::invoke(ctx_->instance(GameName::LayerManager), "addToLayer", static_cast<QObject*>(this), 4, false, 0, false);
    setPos(870, 520);
    QObject* fb = ctx_->instance(GameName::FeedbackManager, "instance");
    const QVariant replies = fb ? fb->property("feedbackReplyData") : QVariant();
    // A missing manager or unset reply data leaves the glow as it was; an empty list stops it and
    // one waiting reply starts it.
    if (replies.isValid() && !replies.isNull())
        setComplainGlow(!replies.toList().isEmpty());
}

void DailyButtunBar::setComplainGlow(bool on)
{
    if (glow_)
        GameSpace::invoke(glow_.data(), on ? "play" : "stop");
}

void DailyButtunBar::complain()
{
    GameSpace::invoke(ctx_->instance(GameName::SoundManager, "instance"), "play", QStringLiteral("015"));
    QObject* fb = ctx_->instance(GameName::FeedbackManager, "instance");
    if (GameSpace::call<bool>(fb, "show", false))
        return;
    // The complaint window's part is not ready: load it under the small loading view.
    QObject* small = ctx_->instance(GameName::UIModuleSmallLoading);
    QObject* loader = ctx_->instance(GameName::UIModuleLoader);
    if (!small || !loader)
        return;
    small->setProperty("progress", 0);
    GameSpace::invoke(small, "show");
    auto* load = new ComplaintLoad(small, fb, this);
    // The signals are connected before the request below, so a part that is ready at once is not
    // missed. The bar is the load's parent, so an unfinished load goes with it.
    connect(loader, SIGNAL(uiMoudleProgress(QObject*)), load, SLOT(onProgress(QObject*)));
    connect(loader, SIGNAL(uiModuleComplete(QObject*)), load, SLOT(onComplete(QObject*)));
    connect(small, SIGNAL(close()), load, SLOT(onClose()));
    GameSpace::invoke(loader, "addUIModuleImp", QStringLiteral("volofeedback"));
}

void ComplaintLoad::onProgress(QObject* ev)
{
    // The loader announces other modules on the same signal, the hall's own part among them, so
    // the name decides.
    if (!small_ || !ev || ev->property("module").toString() != QLatin1String("volofeedback"))
        return;
    QObject* l = ev->property("loader").value<QObject*>();
    // Turns a fraction into a whole percentage: 0.427 becomes 43, and a missing loader counts as
    // 0.
    small_->setProperty("progress", int(std::lround((l ? l->property("progress").toDouble() : 0) * 100)));
}

void ComplaintLoad::onComplete(QObject* ev)
{
    if (!ev || ev->property("module").toString() != QLatin1String("volofeedback"))
        return;
    if (small_) {
        small_->setProperty("progress", 100);
        GameSpace::invoke(small_.data(), "hide");
    }
    if (feedback_)
        GameSpace::invoke(feedback_.data(), "show");
    // Deferred because this slot runs inside the loader's own signal.
    deleteLater();
}

void ComplaintLoad::onClose()
{
    // Only the listener ends here. The loader is not told to stop, so the part may still arrive,
    // but the window will not open by itself.
    if (small_)
        GameSpace::invoke(small_.data(), "hide");
    deleteLater();
}

void DailyButtunBar::dispose()
{
    timer_.cancel();
    // The effect goes before the buttons, while its target still exists and can have its filters
    // cleared.
    if (glow_)
        GameSpace::invoke(ctx_->instance(GameName::EffectManager), "removeEffect", glow_.data());
    QObject* utils = ctx_->space()->classObject(QString::fromLatin1(GameName::ObjectUtils));
    for (QPointer<Node>* b : {&dailyBtn_, &complainBtn_}) {
        if (*b)
            GameSpace::invoke(utils, "disposeObject", static_cast<QObject*>(b->data()));
        *b = nullptr;
    }
    clock_ = nullptr;
    inited_ = false;
    removeFromParent();
}

QObject* DailyButtunBarClass::insance()
{
    // The pointer turns null if the toolbar is deleted, and the next read then makes a new one.
    // The services take ownership; this object only remembers it.
    if (!one_) {
        one_ = ctx_->create(GameName::DailyButtunBar);
        if (Node* n = qobject_cast<Node*>(one_.data()))
            ctx_->services()->own(n);
    }
    return one_;
}
