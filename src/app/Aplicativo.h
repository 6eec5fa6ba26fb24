#pragma once
#include "ui/Controles.h"
#include <QString>
#include <functional>

class Botao;
class EstadoConta;
class Janela;
class Node;
struct Servidor;

// What launcher screens and windows may ask of the app: other screens and
// windows, the account state to read, and the account flows. The controller
// is the one implementation; screens see only this.
class Aplicativo {
public:
    using Resposta = std::function<void(bool ok, const QString& mensagem)>;

    // The version the app's package declares; "?" when unknown.
    static QString versao();

    // With no user given, the first remembered account's user is filled in, unless semUsuario.
    virtual void mostrarEntrar(const QString& mensagem = {}, Controles::Mensagem tipo = Controles::Mensagem::Erro,
                               const QString& usuario = {}, bool semUsuario = false) = 0;
    virtual void mostrarCadastro() = 0;
    virtual void mostrarInicio() = 0;
    virtual void abrirConfig() = 0;
    // Opens a window above the screen; the app owns it from then on.
    virtual void abrirJanela(Janela* janela) = 0;
    // The stored settings changed: apply them now.
    virtual void aplicarConfig() = 0;
    // An endless pulse ring around a round status dot.
    virtual void pulsar(Node* ponto) = 0;

    virtual const EstadoConta& conta() const = 0;

    // Each flow gives one answer per call.
    virtual void consultarServidores(std::function<void()> pronto) = 0;
    virtual void entrarConta(const QString& usuario, const QString& senha, bool lembrar, Resposta fim) = 0;
    virtual void criarConta(const QString& nome, const QString& email, const QString& senha, Resposta fim) = 0;
    virtual void jogar(const Servidor& servidor, Botao* botao = nullptr, bool renovado = false) = 0;
    virtual void criarPersonagem(const Servidor& servidor, const QString& apelido, bool menino, Resposta fim,
                                 bool renovado = false) = 0;
    virtual void menuConta(Node* ancora) = 0;

protected:
    ~Aplicativo() = default;
};
