#include "MainLoading.h"
#include "runtime/ClassSpace.h"

const char* const MainLoading::TELA = "vornak.session.TelaCarregamento";

MainLoading::MainLoading(ClassSpace* space, Node* parent) : Node(parent), space_(space), clearCacheBtn_(new Node(this))
{
    clearCacheBtn_->setVisible(false);
    setInteractive(false);
    setChildrenInteractive(false);
}

QObject* MainLoading::tela() const
{
    return space_ ? space_->field(QString::fromLatin1(TELA), "atual").value<QObject*>() : nullptr;
}

void MainLoading::setProgress(int p)
{
    p = qMax(0, p);
    if (p == progress_ && enviado_)
        return;
    progress_ = p;
    enviado_ = true;
    if (QObject* t = tela())
        QMetaObject::invokeMethod(t, "progressoCarregador", Qt::DirectConnection, Q_ARG(double, double(p)));
}

void MainLoading::hide()
{
    if (QObject* t = tela())
        QMetaObject::invokeMethod(t, "salaoPronto", Qt::DirectConnection);
    emit complete();
}

void MainLoading::show() { dispose(); }

void MainLoading::dispose() { removeFromParent(); }
