#pragma once
#include "data/Configuracoes.h"
#include <QStringList>

// Reading and writing the settings file. Reading never throws: every field
// that parsed is taken, the rest keep the values already in `config`.
class DadosArquivo {
public:
    static constexpr qint64 MAX_BYTES = 1 << 20;
    static const char* const SUFIXO_ILEGIVEL;  // where an unreadable file is kept
    static constexpr int MAX_ILEGIVEIS = 3;    // copies kept: SUFIXO, then SUFIXO + ".1", ".2"...

    // Returns the users of accounts dropped because the list was too long.
    // `preso` is set when an unreadable file could not be moved aside and
    // is still in place: saving over it would destroy it.
    static QStringList ler(const QString& caminho, Configuracoes& config, bool* preso = nullptr);
    static bool gravar(const QString& caminho, const Configuracoes& config);
    static QByteArray json(const Configuracoes& config);

private:
    static QStringList lerContas(const QJsonValue& valor, QList<Conta>& contas);
    static bool guardarIlegivel(const QString& caminho);
    static QString copiaIlegivel(const QString& caminho, int n);
};
