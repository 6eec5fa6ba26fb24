#pragma once
#include "ui/Controles.h"
#include <QRect>
#include <QString>

class Janela;
class Node;
class Tela;
class TelaAbertura;
struct Servidor;

// What the launch and account flows use of the app that hosts them (the
// controller): the screens and windows they lead to, and the session's side
// they enter the game through.
class AnfitriaoFluxos {
public:
    // The opening screen while it is up; null once another screen took over.
    virtual TelaAbertura* abertura() const = 0;
    virtual Tela* telaAtual() const = 0;
    virtual void mostrarEntrar(const QString& mensagem = {}, Controles::Mensagem tipo = Controles::Mensagem::Erro,
                               const QString& usuario = {}, bool semUsuario = false) = 0;
    virtual void mostrarInicio() = 0;
    virtual void mostrarPersonagem(const Servidor& servidor) = 0;
    virtual void abrirConfig() = 0;
    virtual void abrirJanela(Janela* janela) = 0;
    // Where windows hang, to place a menu by its anchor; and the safe area.
    virtual Node* camadaJanelas() const = 0;
    virtual QRect seguro() const = 0;

    virtual bool temSessao() const = 0;
    // True when another entry would not fit (the refusal is already shown).
    virtual bool memoriaCheia() = 0;
    virtual void iniciarSessao(const Servidor& servidor, const QString& chave) = 0;
    virtual void encerrarSessao(const QString& motivo) = 0;

protected:
    ~AnfitriaoFluxos() = default;
};
