#include "CargaReclamacao.h"
#include "sdk/GameSpace.h"
#include <cmath>

const char* const CargaReclamacao::MODULO = "volofeedback";

CargaReclamacao::CargaReclamacao(QObject* pequena, QObject* carregador, QObject* feedback, QObject* parent)
    : QObject(parent), pequena_(pequena), carregador_(carregador), feedback_(feedback)
{
}

CargaReclamacao::~CargaReclamacao()
{
    parar();
}

void CargaReclamacao::cancelar()
{
    // Ended before the module came in (the hall closed): the view this load opened goes too.
    if (ativa_ && pequena_)
        GameSpace::invoke(pequena_.data(), "hide");
    ativa_ = false;
    parar();
}

void CargaReclamacao::iniciar()
{
    if (!pequena_ || !carregador_)
        return;
    ativa_ = true;
    pequena_->setProperty("progress", 0);
    GameSpace::invoke(pequena_.data(), "show");
    connect(pequena_.data(), SIGNAL(close()), this, SLOT(fechou()));
    connect(carregador_.data(), SIGNAL(uiMoudleProgress(QObject*)), this, SLOT(progresso(QObject*)));
    connect(carregador_.data(), SIGNAL(uiModuleComplete(QObject*)), this, SLOT(completo(QObject*)));
    GameSpace::invoke(carregador_.data(), "addUIModuleImp", QString::fromLatin1(MODULO));
}

void CargaReclamacao::parar()
{
    if (pequena_)
        disconnect(pequena_.data(), nullptr, this, nullptr);
    if (carregador_)
        disconnect(carregador_.data(), nullptr, this, nullptr);
}

void CargaReclamacao::progresso(QObject* evento)
{
    if (!ativa_ || !evento || evento->property("module").toString() != QLatin1String(MODULO) || !pequena_)
        return;
    QObject* l = evento->property("loader").value<QObject*>();
    const double p = l ? l->property("progress").toDouble() : 0;
    pequena_->setProperty("progress", int(std::lround(p * 100)));
}

void CargaReclamacao::completo(QObject* evento)
{
    if (!ativa_ || !evento || evento->property("module").toString() != QLatin1String(MODULO))
        return;
    ativa_ = false;
    parar();
    if (pequena_)
        GameSpace::invoke(pequena_.data(), "hide");
    if (feedback_)
        GameSpace::invoke(feedback_.data(), "show");
    deleteLater();
}

void CargaReclamacao::fechou()
{
    if (!ativa_)
        return;
    ativa_ = false;
    parar();
    if (pequena_)
        GameSpace::invoke(pequena_.data(), "hide");
    deleteLater();
}
