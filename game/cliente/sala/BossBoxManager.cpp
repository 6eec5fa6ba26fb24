/*
 * Keeps the state of a timed box button in line with the server's replies. refresh() asks for the
 * state and showTimeBox() asks to open a box that is due; both replies reach onPacket(), which
 * reads them and hands the numbers to apply(). That chooses between hiding, opening and counting
 * down, and a countdown ticks each second until it reaches zero and asks the server again. The
 * asking_ and opening_ flags hold back a repeated request until a reply arrives.
 */
#include "BossBoxManager.h"
#include "GameContext.h"
#include "protocol/PacketCodes.h"
#include "sdk/Names.h"
#include "sdk/sala/CaixaTempo.h"

BossBoxManager::BossBoxManager(GameContext* ctx, QObject* parent)
    : QObject(parent), ctx_(ctx), event_(new QObject(this)), showType_(CaixaTempo::showTypeWait)
{
    if (QObject* sm = ctx_->instance(GameName::SocketManager))
        connect(sm, SIGNAL(packet(QObject*)), this, SLOT(onPacket(QObject*)));
}

BossBoxManager::~BossBoxManager()
{
    tick_.cancel();
}

QString BossBoxManager::texto(const char* key) const
{
    QObject* lang = ctx_->space()->classObject(QString::fromLatin1(GameName::LanguageMgr));
    const QString k = QString::fromLatin1(key);
    return GameSpace::call<QString>(lang, "GetTranslation", k, k);
}

void BossBoxManager::send(int code)
{
    QObject* sm = ctx_->instance(GameName::SocketManager);
    GameSpace::invoke(sm ? sm->property("out").value<QObject*>() : nullptr, "sendRequest", code);
}

void BossBoxManager::refresh()
{
    if (disposed_ || asking_)
        return;
    asking_ = true;
    send(PacketCode::BOX_STATE);
}

void BossBoxManager::showTimeBox()
{
    if (disposed_)
        return;
    QObject* tips = ctx_->space()->classObject(QString::fromLatin1(GameName::MessageTipManager));
    if (showType_ == CaixaTempo::showTypeOpenbox) {
        if (!opening_) {
            opening_ = true;
            send(PacketCode::BOX_OPEN);
        }
        return;
    }
    if (showType_ == CaixaTempo::showTypeCountDown)
        GameSpace::invoke(tips, "show",
                          texto("tanl.timebox.tipMes") + QLatin1Char(' ') +
                              CaixaTempo::texto(seconds_, texto("church.weddingRoom.frame.AddWeddingRoomFrame.minute"),
                                                texto("tank.timebox.second")));
}

void BossBoxManager::onPacket(QObject* in)
{
    const int code = in ? in->property("code").toInt() : 0;
    if (disposed_ || (code != PacketCode::BOX_STATE && code != PacketCode::BOX_OPEN))
        return;
    // Reading starts at a fixed position, and the reads below must keep their order because each
    // continues where the last one stopped.
    in->setProperty("position", 20);
    bool ok = true;
    QString message;
    if (code == PacketCode::BOX_OPEN) {
        opening_ = false;
        ok = GameSpace::call<bool>(in, "readBoolean", false);
        message = GameSpace::call<QString>(in, "readUTF", QString());
    } else {
        // Cleared before the reply is checked, so an unreadable one does not block the next
        // refresh().
        asking_ = false;
    }
    const int opened = GameSpace::call<int>(in, "readInt", 0);
    const int total = GameSpace::call<int>(in, "readInt", 0);
    const int seconds = GameSpace::call<int>(in, "readInt", -1);
    if (!in->property("ok").toBool()) {
        ctx_->log(QStringLiteral("bau: resposta ilegivel (pacote %1)").arg(code));
        return;
    }
    if (!message.isEmpty()) {
        message_ = message;
        GameSpace::invoke(ctx_->space()->classObject(QString::fromLatin1(GameName::MessageTipManager)), "show", message);
    }
    Q_UNUSED(ok);
    apply(opened, total, seconds);
}

void BossBoxManager::apply(int opened, int total, int seconds)
{
    opened_ = qBound(0, opened, qMax(0, total));
    tick_.cancel();
    // With 5 of 5 opened the button hides, as it does for a negative time; 2 of 5 with 0 seconds
    // offers the box, and with 90 starts a countdown.
    if (seconds < 0 || opened_ >= total) {
        seconds_ = 0;
        setShowType(CaixaTempo::showTypeHide);
        return;
    }
    // Capped at one day, and set before setShowType(), which copies it into the event it sends.
    seconds_ = qMin(seconds, 24 * 3600);
    if (seconds_ == 0) {
        setShowType(CaixaTempo::showTypeOpenbox);
        return;
    }
    setShowType(CaixaTempo::showTypeCountDown);
    event_->setProperty("delaySumTime", seconds_);
    emit updateTimeCount(event_);
    tick_ = ctx_->services()->every(1000, [this] { tick(); });
}

void BossBoxManager::tick()
{
    if (disposed_ || seconds_ <= 0)
        return;
    --seconds_;
    event_->setProperty("delaySumTime", seconds_);
    emit updateTimeCount(event_);
    // The button keeps its countdown type until the reply to refresh() changes it.
    if (seconds_ == 0) {
        tick_.cancel();
        refresh();  // the server says whether it is due
    }
}

void BossBoxManager::setShowType(int t)
{
    showType_ = t;
    // Both signals send this one event object, so a listener that keeps the pointer will see later
    // values in it.
    event_->setProperty("boxButtonShowType", t);
    event_->setProperty("delaySumTime", seconds_);
    emit update_smallBoxButton_state(event_);
}

void BossBoxManager::dispose()
{
    disposed_ = true;
    tick_.cancel();
}
