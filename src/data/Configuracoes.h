#pragma once
#include "data/Conta.h"
#include <QList>
#include <QString>

// What the settings file holds, with the defaults of a fresh install.
struct Configuracoes {
    bool som = true;
    QString qualidade = QStringLiteral("medium");
    int fps = 30;
    QString telaJogo = QStringLiteral("preencher");
    QList<Conta> contas;

    static bool qualidadeAceita(const QString& q)
    {
        return q == QLatin1String("low") || q == QLatin1String("medium") || q == QLatin1String("high");
    }
    static bool telaAceita(const QString& t) { return t == QLatin1String("preencher") || t == QLatin1String("original"); }
};
