#include "CargaReclamacao.h"
#include "sdk/GameSpace.h"
#include <cmath>

const char* const CargaReclamacao::MODULO = "volofeedback";

CargaReclamacao::CargaReclamacao(QObject* pequena, QObject* carregador, QObject* feedback, Log log, QObject* parent)
    : QObject(parent), pequena_(pequena), carregador_(carregador), feedback_(feedback), log_(std::move(log))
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

bool CargaReclamacao::iniciar()
{
    if (!pequena_ || !carregador_)
        return false;
    // The game's signals by name: the compiler cannot check them, so each result is.
    struct Sinal {
        QObject* de;
        const char* sinal;
        const char* slot;
        const char* nome;
    };
    for (const Sinal& s : {Sinal{pequena_.data(), SIGNAL(close()), SLOT(fechou()), "close"},
                           Sinal{carregador_.data(), SIGNAL(uiMoudleProgress(QObject*)), SLOT(progresso(QObject*)),
                                 "uiMoudleProgress"},
                           Sinal{carregador_.data(), SIGNAL(uiModuleComplete(QObject*)), SLOT(completo(QObject*)),
                                 "uiModuleComplete"}}) {
        if (!connect(s.de, s.sinal, this, s.slot)) {
            parar();
            if (log_)
                log_(QStringLiteral("barra: a carga da reclamacao nao tem o sinal ") + QLatin1String(s.nome));
            return false;
        }
    }
    ativa_ = true;
    pequena_->setProperty("progress", 0);
    GameSpace::invoke(pequena_.data(), "show");
    GameSpace::invoke(carregador_.data(), "addUIModuleImp", QString::fromLatin1(MODULO));
    return true;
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
