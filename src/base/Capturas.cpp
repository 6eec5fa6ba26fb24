/*
 * Keeps named view builders and runs one on request.
 */
#include "base/Capturas.h"

void Capturas::adicionar(const QString& nome, const QString& descricao, Montar montar)
{
    // A name added again replaces the earlier entry.
    itens_.insert(nome, Item{descricao, std::move(montar)});
}

void Capturas::montar(const QString& nome, CapturaContexto& ctx) const
{
    // An unknown name or an empty builder does nothing.
    const auto it = itens_.constFind(nome);
    if (it != itens_.cend() && it->montar)
        it->montar(ctx);
}

QString CapturaContexto::argumento(const QString& chave, const QString& padrao) const
{
    // With the equals sign included, "cor" does not match "cores=1".
    const QString prefixo = chave + QLatin1Char('=');
    for (const QString& a : argumentos) {
        if (a.startsWith(prefixo))
            return a.mid(prefixo.size());
    }
    return padrao;
}
