/*
 * Holds the session and the server list, and tells listeners when either changes. The setters
 * write all their fields before calling mudou(), so a listener reads a complete state. All of them
 * but definirServidores first check whether anything would differ, so a repeated answer wakes
 * nobody.
 */
#include "app/EstadoConta.h"
#include "runtime/Runtime.h"
#include <vector>

void EstadoConta::entrou(const QString& token, const QString& uhash, const QString& usuario, const QString& nomeExibido,
                         const QString& personagemApelido, int personagemNivel)
{
    // The look is not among the arguments, so a login repeating all six values keeps the look
    // already held.
    if (token == token_ && uhash == uhash_ && usuario == usuario_ && nomeExibido == nomeExibido_
        && personagemApelido == personagemApelido_ && personagemNivel == personagemNivel_)
        return;
    token_ = token;
    uhash_ = uhash;
    usuario_ = usuario;
    nomeExibido_ = nomeExibido;
    personagemApelido_ = personagemApelido;
    personagemNivel_ = personagemNivel;
    // Another account's look must not stay: the character list tells this one's.
    personagemMenino_ = true;
    mudou();
}

void EstadoConta::renovou(const QString& token, const QString& uhash)
{
    // Settled before the comparison, so an empty hash does not count as a change.
    const QString hash = uhash.isEmpty() ? uhash_ : uhash;
    if (token == token_ && hash == uhash_)
        return;
    token_ = token;
    uhash_ = hash;
    mudou();
}

void EstadoConta::personagem(const QString& apelido, int nivel, bool menino)
{
    if (apelido == personagemApelido_ && nivel == personagemNivel_ && menino == personagemMenino_)
        return;
    personagemApelido_ = apelido;
    personagemNivel_ = nivel;
    personagemMenino_ = menino;
    mudou();
}

void EstadoConta::saiu()
{
    // The user name and display name are not tested because they survive a logout.
    if (token_.isEmpty() && uhash_.isEmpty() && personagemApelido_.isEmpty() && personagemNivel_ == 0)
        return;
    token_.clear();
    uhash_.clear();
    personagemApelido_.clear();
    personagemNivel_ = 0;
    personagemMenino_ = true;
    mudou();
}

void EstadoConta::definirServidores(const QList<Servidor>& servidores)
{
    servidores_ = servidores;
    mudou();
}

bool EstadoConta::estadoDe(int indice, const QString& requestUrl, bool noAr, int jogadores)
{
    if (indice < 0 || indice >= servidores_.size() || servidores_[indice].requestUrl != requestUrl)
        return false;
    Servidor& s = servidores_[indice];
    // The first answer for a server counts as a change even when it matches the values the entry
    // started with.
    if (s.consultado && s.noAr == noAr && s.jogadores == jogadores)
        return true;
    s.consultado = true;
    s.noAr = noAr;
    s.jogadores = jogadores;
    mudou();
    return true;
}

void EstadoConta::resumir(bool servidorNoAr, int jogadoresOnline)
{
    if (servidorNoAr == servidorNoAr_ && jogadoresOnline == jogadoresOnline_)
        return;
    servidorNoAr_ = servidorNoAr;
    jogadoresOnline_ = jogadoresOnline;
    mudou();
}

int EstadoConta::aoMudar(std::function<void()> ouvinte)
{
    // Ids start at 1 and grow, so the map calls listeners in the order they were added.
    const int id = ++proximoId_;
    ouvintes_.emplace(id, std::move(ouvinte));
    return id;
}

void EstadoConta::parar(int id) { ouvintes_.erase(id); }

void EstadoConta::encerrar() { ouvintes_.clear(); }

void EstadoConta::mudou()
{
    // A listener may stop itself or another one while being told.
    std::vector<int> ids;
    for (const auto& [id, f] : ouvintes_)
        ids.push_back(id);
    for (int id : ids) {
        auto it = ouvintes_.find(id);
        if (it == ouvintes_.end())
            continue;
        // The copy keeps the function alive while it runs, even if it erases its own entry.
        const std::function<void()> f = it->second;
        if (f)
            Runtime::guard(f);
    }
}
