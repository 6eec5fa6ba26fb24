#include "MainLoading.h"
#include "runtime/AppNames.h"
#include "runtime/ClassSpace.h"

MainLoading::MainLoading(ClassSpace* space, ModuleServices* services, Node* parent)
    : Node(parent), space_(space), services_(services), clearCacheBtn_(new Node(this))
{
    clearCacheBtn_->setVisible(false);
    setInteractive(false);
    setChildrenInteractive(false);
}

QObject* MainLoading::tela() const
{
    return space_ ? space_->field(QString::fromLatin1(AppName::LoadingScreen), AppName::LoadingScreenCurrent)
                        .value<QObject*>()
                  : nullptr;
}

void MainLoading::recusado(const char* metodo)
{
    const QString nome = QString::fromLatin1(metodo);
    if (recusados_.contains(nome))
        return;
    recusados_.append(nome);
    if (services_)
        services_->log(QStringLiteral("MainLoading: a tela de carregamento recusou ") + nome);
}

void MainLoading::setProgress(int p)
{
    p = qMax(0, p);
    if (p == progress_ && enviado_)
        return;
    progress_ = p;
    enviado_ = true;
    QObject* t = tela();
    if (t && !QMetaObject::invokeMethod(t, AppName::LoadingScreenLoaderProgress, Qt::DirectConnection,
                                        Q_ARG(double, double(p))))
        recusado(AppName::LoadingScreenLoaderProgress);
}

void MainLoading::hide()
{
    QObject* t = tela();
    if (t && !QMetaObject::invokeMethod(t, AppName::LoadingScreenHallReady, Qt::DirectConnection))
        recusado(AppName::LoadingScreenHallReady);
    emit complete();
}

void MainLoading::show() { dispose(); }

void MainLoading::dispose() { removeFromParent(); }
