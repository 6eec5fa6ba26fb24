#pragma once
#include "data/Configuracoes.h"
#include <QStringList>

// Reading and writing the settings file. Reading never throws: every field
// that parsed is taken, the rest keep the values already in `config`.
class DadosArquivo {
public:
    static constexpr qint64 MAX_BYTES = 1 << 20;
    static const char* const SUFIXO_ILEGIVEL;  // where an unreadable file is kept

    // Returns the users of accounts dropped because the list was too long.
    static QStringList ler(const QString& caminho, Configuracoes& config);
    static bool gravar(const QString& caminho, const Configuracoes& config);
    static QByteArray json(const Configuracoes& config);

private:
    static QStringList lerContas(const QJsonValue& valor, QList<Conta>& contas);
    static void guardarIlegivel(const QString& caminho);
};
