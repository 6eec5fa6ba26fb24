/*
 * Turns each way out of the game into one path: go() records the reason, asks PathManager for the
 * address, logs it and emits left(). The refill exit can first pass through an alert, whose answer
 * decides whether to leave.
 */
#include "LeavePageManager.h"
#include "runtime/ClassSpace.h"
#include "runtime/ModuleServices.h"
#include "sdk/GameSpace.h"
#include "sdk/Names.h"

LeavePageManager::LeavePageManager(ClassSpace* space, ModuleServices* services) : space_(space), services_(services) {}

// pathMethod names the PathManager method that supplies the address. The signal carries only kind
// and message; the address is stored in address_ beforehand, so it is already set when listeners
// run.
void LeavePageManager::go(const QString& kind, const QString& message, const char* pathMethod)
{
    kind_ = kind;
    message_ = message;
    QObject* path = space_ ? space_->classObject(QString::fromLatin1(GameName::PathManager)) : nullptr;
    address_ = GameSpace::call<QString>(path, pathMethod, QString());
    if (services_)
        services_->log(QStringLiteral("jogo: saindo (%1) para %2%3")
                           .arg(kind, address_.isEmpty() ? QStringLiteral("a pagina") : address_,
                                message.isEmpty() ? QString() : QStringLiteral(": ") + message));
    emit left(kind, message);
}

void LeavePageManager::leaveToLoginPath()
{
    go(QStringLiteral("login"), QString(), "solveLogin");
}

void LeavePageManager::forcedToLoginPath(const QString& message)
{
    go(QStringLiteral("queda"), message, "solveLogin");
}

QObject* LeavePageManager::showFillFrame(const QString& message)
{
    QObject* alerts = GameSpace::instance(space_, GameName::AlertManager);
    QObject* lang = space_ ? space_->classObject(QString::fromLatin1(GameName::LanguageMgr)) : nullptr;
    auto tr = [lang](const char* k) {
        // The key is its own fallback, so an absent translation shows the key instead of blank
        // text.
        return GameSpace::call<QString>(lang, "GetTranslation", QString::fromLatin1(k), QString::fromLatin1(k));
    };
    const QString text = message.isEmpty() ? tr("tank.view.comon.lack") : message;
    QObject* alert = GameSpace::call<QObject*>(alerts, "simpleAlert", nullptr, tr("AlertDialog.Info"), text, tr("ok"),
                                               tr("cancel"), true, false, false, 2);
    // The answer comes later through onFillAnswer(). When no alert could be made, null is returned
    // and nothing waits for an answer.
    if (alert)
        QObject::connect(alert, SIGNAL(response(int)), this, SLOT(onFillAnswer(int)));
    return alert;
}

void LeavePageManager::onFillAnswer(int code)
{
    if (QObject* sound = GameSpace::instance(space_, GameName::SoundManager, "instance"))
        GameSpace::invoke(sound, "play", QStringLiteral("008"));
    QObject* ev = space_ ? space_->classObject(QString::fromLatin1(GameName::FrameEvent)) : nullptr;
    // The sound plays for any answer, but only the two confirming codes leave the game. Their
    // values are read from the FrameEvent class at run time, and without that class the player
    // stays.
    if (ev && (code == ev->property("ENTER_CLICK").toInt() || code == ev->property("SUBMIT_CLICK").toInt()))
        leaveToFillPath();
}

void LeavePageManager::leaveToFillPath()
{
    go(QStringLiteral("recarga"), QString(), "solveFillPage");
}
