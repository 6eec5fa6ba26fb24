#include "LeavePageManager.h"
#include "runtime/ClassSpace.h"
#include "runtime/Device.h"
#include "runtime/ModuleServices.h"
#include "runtime/Runtime.h"
#include "sdk/GameSpace.h"
#include "sdk/Names.h"
#include <QUrl>

LeavePageManager::LeavePageManager(ClassSpace* space, ModuleServices* services) : space_(space), services_(services) {}

QString LeavePageManager::traduzir(const char* chave) const
{
    QObject* lang = space_ ? space_->classObject(QString::fromLatin1(GameName::LanguageMgr)) : nullptr;
    return GameSpace::call<QString>(lang, "GetTranslation", QString::fromLatin1(chave), QString::fromLatin1(chave));
}

QString LeavePageManager::caminho(const char* metodo) const
{
    QObject* path = space_ ? space_->classObject(QString::fromLatin1(GameName::PathManager)) : nullptr;
    return GameSpace::call<QString>(path, metodo, QString());
}

bool LeavePageManager::desktop() const
{
    const QObject* d = GameSpace::instance(space_, GameName::DesktopManager);
    return d && d->property("isDesktop").toBool();
}

void LeavePageManager::somar() const
{
    QObject* som = GameSpace::instance(space_, GameName::SoundManager, "instance");
    GameSpace::invoke(som, "play", QStringLiteral("008"));
}

void LeavePageManager::leaveToLoginPath()
{
    if (ligado_) {
        emit aoSair(QStringLiteral("login"), QString());
        return;
    }
    if (desktop()) {
        GameSpace::invoke(GameSpace::instance(space_, GameName::DesktopManager), "backToLogin");
        return;
    }
    // A web page would navigate to its login address; inside the app there is no page to leave.
    if (services_)
        services_->log(QStringLiteral("LeavePageManager: login em %1").arg(caminho("solveLogin")));
}

void LeavePageManager::forcedToLoginPath(const QString& message)
{
    if (ligado_) {
        emit aoSair(QStringLiteral("queda"), message);
        return;
    }
    const QObject* recursos = GameSpace::instance(space_, "com.lumenfold.loader.LoadResourceManager");
    const bool micro = recursos && recursos->property("isMicroClient").toBool();
    if (desktop() && !micro) {
        GameSpace::invoke(GameSpace::instance(space_, GameName::DesktopManager), "backToLogin");
        return;
    }
    QObject* pagina = space_ ? space_->classObject(QStringLiteral("volo.manager.PageInterfaceManager")) : nullptr;
    GameSpace::invoke(pagina, "askForFavorite");
}

QObject* LeavePageManager::showFillFrame(const QString& message)
{
    const QString texto = message.isEmpty() ? traduzir("tank.view.comon.lack") : message;
    QObject* alertas = GameSpace::instance(space_, GameName::AlertManager);
    QObject* alerta = nullptr;
    if (!alertas
        || !QMetaObject::invokeMethod(alertas, "simpleAlert", Qt::DirectConnection,
                                      QReturnArgument<QObject*>("QObject*", alerta),
                                      GameSpace::arg(traduzir("AlertDialog.Info")), GameSpace::arg(texto),
                                      GameSpace::arg(traduzir("ok")), GameSpace::arg(traduzir("cancel")),
                                      GameSpace::arg(true), GameSpace::arg(false), GameSpace::arg(false),
                                      GameSpace::arg(2))
        || !alerta)
        return nullptr;
    alerta_ = alerta;
    QObject::connect(alerta, SIGNAL(response(int)), this, SLOT(respostaRecarga(int)));
    return alerta;
}

void LeavePageManager::respostaRecarga(int codigo)
{
    somar();
    QObject* alerta = alerta_;
    alerta_.clear();
    if (alerta) {
        QObject::disconnect(alerta, SIGNAL(response(int)), this, SLOT(respostaRecarga(int)));
        GameSpace::invoke(alerta, "dispose");
    }
    const QObject* evento = space_ ? space_->classObject(QString::fromLatin1(GameName::FrameEvent)) : nullptr;
    const int enter = evento ? evento->property("ENTER_CLICK").toInt() : 3;
    const int submit = evento ? evento->property("SUBMIT_CLICK").toInt() : 2;
    if (codigo == enter || codigo == submit)
        leaveToFillPath();
}

void LeavePageManager::leaveToFillPath()
{
    somar();
    const QObject* volo = space_ ? space_->classObject(QString::fromLatin1(GameName::VOLO)) : nullptr;
    const bool fbapp = volo && volo->property("_fbapp").toBool();
    const QString endereco = caminho(fbapp ? "solveFillFbapp" : "solveFillPage");
    if (!endereco.isEmpty())
        Runtime::device().openUrl(QUrl(endereco).toString(QUrl::FullyEncoded));
}
