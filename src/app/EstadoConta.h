#pragma once
#include "net/Servidor.h"
#include <QList>
#include <QString>
#include <functional>
#include <map>

// The logged-in account and the server list as the launcher knows them.
// Only the controller's flows change it; screens read it and may listen
// for changes. A player counts as logged in while a token is held.
class EstadoConta {
public:
    EstadoConta() = default;
    EstadoConta(const EstadoConta&) = delete;
    EstadoConta& operator=(const EstadoConta&) = delete;

    const QString& token() const { return token_; }
    const QString& uhash() const { return uhash_; }
    // The user name (or e-mail) typed at the last successful login.
    const QString& usuario() const { return usuario_; }
    const QString& nomeExibido() const { return nomeExibido_; }
    // The account's character on the first server; empty when none or not read yet.
    const QString& personagemApelido() const { return personagemApelido_; }
    int personagemNivel() const { return personagemNivel_; }
    // The character's look as chosen at its creation: the boy unless the list says otherwise.
    bool personagemMenino() const { return personagemMenino_; }
    bool logado() const { return !token_.isEmpty(); }

    // From the launch check, completed by the status sweep.
    const QList<Servidor>& servidores() const { return servidores_; }
    // At least one server was up in the last sweep, and the players online on all of them.
    bool servidorNoAr() const { return servidorNoAr_; }
    int jogadoresOnline() const { return jogadoresOnline_; }

    void entrou(const QString& token, const QString& uhash, const QString& usuario, const QString& nomeExibido,
                const QString& personagemApelido, int personagemNivel);
    // A silent re-login changes the token, and the user hash when the site answers another one
    // (its records were replaced); an empty hash keeps the one held.
    void renovou(const QString& token, const QString& uhash = QString());
    void personagem(const QString& apelido, int nivel, bool menino = true);
    // Logging out forgets the token, the hash and the character; the user name stays for the next login.
    void saiu();
    void definirServidores(const QList<Servidor>& servidores);
    // One server's status answer. The list may have been replaced meanwhile, so the
    // server is matched by position and address; false when it is no longer there.
    bool estadoDe(int indice, const QString& requestUrl, bool noAr, int jogadores);
    void resumir(bool servidorNoAr, int jogadoresOnline);

    // Called once after each change that altered something. Returns an id for parar().
    int aoMudar(std::function<void()> ouvinte);
    void parar(int id);
    // Drops every listener.
    void encerrar();

private:
    void mudou();

    QString token_, uhash_, usuario_, nomeExibido_, personagemApelido_;
    int personagemNivel_ = 0;
    bool personagemMenino_ = true;
    QList<Servidor> servidores_;
    bool servidorNoAr_ = false;
    int jogadoresOnline_ = 0;
    std::map<int, std::function<void()>> ouvintes_;
    int proximoId_ = 0;
};
