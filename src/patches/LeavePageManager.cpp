#include "LeavePageManager.h"
#include "runtime/ClassSpace.h"
#include "runtime/Device.h"
#include "runtime/ModuleServices.h"
#include "runtime/Runtime.h"
#include "sdk/GameSpace.h"
#include "sdk/Names.h"
#include <QUrl>
#include <stdexcept>

LeavePageManager::LeavePageManager(ClassSpace* space, ModuleServices* services) : space_(space), services_(services) {}

namespace {
[[noreturn]] void falhar(const QString& porque)
{
    throw std::runtime_error(("LeavePageManager: " + porque).toStdString());
}
}  // namespace

QObject* LeavePageManager::classe(const char* nome) const
{
    QObject* c = space_ ? space_->classObject(QString::fromLatin1(nome)) : nullptr;
    if (!c)
        falhar(QStringLiteral("%1 nao disponivel").arg(QLatin1String(nome)));
    return c;
}

QObject* LeavePageManager::instancia(const char* nome, const char* campo) const
{
    QObject* i = classe(nome)->property(campo).value<QObject*>();
    if (!i)
        falhar(QStringLiteral("%1.%2 nao disponivel").arg(QLatin1String(nome), QLatin1String(campo)));
    return i;
}

template<class... A>
void LeavePageManager::chamar(QObject* o, const char* metodo, const A&... a) const
{
    if (!GameSpace::invoke(o, metodo, a...))
        falhar(QStringLiteral("%1 falhou").arg(QLatin1String(metodo)));
}

QString LeavePageManager::traduzir(const char* chave) const
{
    QString texto;
    if (!QMetaObject::invokeMethod(classe(GameName::LanguageMgr), "GetTranslation", Qt::DirectConnection,
                                   Q_RETURN_ARG(QString, texto), Q_ARG(QString, QString::fromLatin1(chave))))
        falhar(QStringLiteral("GetTranslation falhou"));
    return texto;
}

QString LeavePageManager::caminho(const char* metodo) const
{
    QString endereco;
    if (!QMetaObject::invokeMethod(classe(GameName::PathManager), metodo, Qt::DirectConnection, Q_RETURN_ARG(QString, endereco)))
        falhar(QStringLiteral("%1 falhou").arg(QLatin1String(metodo)));
    return endereco;
}

bool LeavePageManager::desktop() const { return instancia(GameName::DesktopManager)->property("isDesktop").toBool(); }

void LeavePageManager::somar() const { chamar(instancia(GameName::SoundManager, "instance"), "play", QStringLiteral("008")); }

void LeavePageManager::leaveToLoginPath()
{
    if (ligado_) {
        emit aoSair(QStringLiteral("login"), QString());
        return;
    }
    if (desktop()) {
        chamar(instancia(GameName::DesktopManager), "backToLogin");
        return;
    }
    // The web game navigates its page to the login address; the app's one window for it is the browser.
    const QString endereco = caminho("solveLogin");
    if (services_)
        services_->log(QStringLiteral("LeavePageManager: login em %1").arg(endereco));
    Runtime::device().openUrl(endereco);
}

void LeavePageManager::forcedToLoginPath(const QString& message)
{
    if (ligado_) {
        emit aoSair(QStringLiteral("queda"), message);
        return;
    }
    const bool micro = instancia("com.lumenfold.loader.LoadResourceManager")->property("isMicroClient").toBool();
    if (desktop() && !micro) {
        chamar(instancia(GameName::DesktopManager), "backToLogin");
        return;
    }
    chamar(classe("volo.manager.PageInterfaceManager"), "askForFavorite");
}

QObject* LeavePageManager::showFillFrame(const QString& message)
{
    const QString texto = message.isEmpty() ? traduzir("tank.view.comon.lack") : message;
    QObject* alertas = instancia(GameName::AlertManager);
    QObject* alerta = nullptr;
    if (!QMetaObject::invokeMethod(alertas, "simpleAlert", Qt::DirectConnection,
                                      QReturnArgument<QObject*>("QObject*", alerta),
                                      GameSpace::arg(traduzir("AlertDialog.Info")), GameSpace::arg(texto),
                                      GameSpace::arg(traduzir("ok")), GameSpace::arg(traduzir("cancel")),
                                      GameSpace::arg(true), GameSpace::arg(false), GameSpace::arg(false),
                                      GameSpace::arg(2))
        || !alerta)
        falhar(QStringLiteral("simpleAlert falhou"));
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
    const QObject* evento = classe(GameName::FrameEvent);
    const int enter = evento->property("ENTER_CLICK").toInt();
    const int submit = evento->property("SUBMIT_CLICK").toInt();
    if (codigo == enter || codigo == submit)
        leaveToFillPath();
}

void LeavePageManager::leaveToFillPath()
{
    somar();
    const bool fbapp = classe(GameName::VOLO)->property("_fbapp").toBool();
    const QString endereco = caminho(fbapp ? "solveFillFbapp" : "solveFillPage");
    if (!endereco.isEmpty())
        Runtime::device().openUrl(QUrl(endereco).toString(QUrl::FullyEncoded));
}
