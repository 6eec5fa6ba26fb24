#pragma once
#include <QRect>
#include <QString>

class Botao;
class EstadoConta;
class Fundo;
class Janela;
class Node;
class Stage;
class Tela;
struct Servidor;

// What the controller's side of game sessions uses of the controller: the
// stage and its layers, the account that enters, and the screens a session
// returns to when it ends or drops.
class AnfitriaoLadoSessao {
public:
    virtual Stage& palco() const = 0;
    virtual const EstadoConta& conta() const = 0;
    virtual QRect seguro() const = 0;
    virtual void modoJogo(bool ligar) = 0;
    // The app's root above the game, the loading layer and the animated background.
    virtual Node* raiz() const = 0;
    virtual Node* camadaCarga() const = 0;
    virtual Fundo* fundo() const = 0;

    virtual Tela* telaAtual() const = 0;
    virtual void trocarTela(Tela* nova) = 0;
    virtual void abrirJanela(Janela* janela) = 0;
    virtual void mostrarInicio() = 0;
    virtual void jogar(const Servidor& servidor, Botao* botao = nullptr, bool renovado = false) = 0;
    virtual void aviso(const QString& titulo, const QString& texto) = 0;

protected:
    ~AnfitriaoLadoSessao() = default;
};
