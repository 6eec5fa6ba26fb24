#pragma once
#include "runtime/Node.h"
#include "ui/Fundo.h"

class Aplicativo;

// Base of every full launcher screen. Rebuilt from its fields by `montar`
// on every size change; state lives in fields, nodes are made fresh.
class Tela : public Node {
    Q_OBJECT
public:
    explicit Tela(Aplicativo* app);

    Aplicativo* app() const { return app_; }
    // A screen made before the app was loaded (the opening) is given it later.
    void ligarApp(Aplicativo* app) { app_ = app; }
    Fundo::Estilo estiloFundo() const { return estiloFundo_; }
    int larguraPx() const { return larguraPx_; }
    int alturaPx() const { return alturaPx_; }

    // Stores the size and removes all children; screens call it first.
    virtual void montar(int largura, int altura);
    virtual void entrar() {}
    virtual bool voltar() { return false; }
    // Replaced: stop timers and per-frame work. Runs once.
    virtual void fechar();
    bool fechada() const { return fechada_; }

protected:
    void setEstiloFundo(Fundo::Estilo e) { estiloFundo_ = e; }
    static int p(double dp);
    // Makes the item rise into place: from `distancia` dp lower and transparent.
    static void subir(Node* item, double atraso, double distancia = 14, double duracao = 0.5);
    // The rights line along the bottom edge: left, centre or right, wherever it meets nothing;
    // null when all three are taken.
    class Rotulo* direitos(double largura, double altura);
    // A new container holding the items in this order.
    static Node* grupo(const QList<Node*>& itens);
    // The rights notice as a small muted label, not placed.
    static class Rotulo* linhaDireitos();

private:
    Aplicativo* app_;
    Fundo::Estilo estiloFundo_ = Fundo::Estilo::Login;
    int larguraPx_ = 0;
    int alturaPx_ = 0;
    bool fechada_ = false;
};
