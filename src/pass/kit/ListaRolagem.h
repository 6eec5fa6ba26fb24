#pragma once
#include "runtime/Node.h"
#include <QPointer>

class ArtePasse;
class Shape;
class Stage;

// A clipped vertical list with a scroll bar: the wheel, a press on the track
// and dragging the thumb move it. The owner fills `conteudo` and calls
// atualizar(). `kit` logs a row whose dispose fails.
class ListaRolagem : public Node {
    Q_OBJECT
public:
    ListaRolagem(ArtePasse& kit, double larg, double alt, double passo, double xBarra = -1, double folgaCima = 0);
    ~ListaRolagem() override;

    Node* conteudo() const { return conteudo_; }
    void atualizar(bool voltarAoTopo = false);
    void limpar();
    Q_INVOKABLE void dispose();

    double deslocamento() const { return deslocamento_; }
    double maximo() const;
    double fundo() const { return fundo_; }
    bool barraVisivel() const;
    double alturaPolegar() const;
    double yPolegar() const;
    Shape* polegar() const { return polegar_; }
    Shape* trilho() const { return trilho_; }

private:
    void redesenhar();
    void pressionarTrilho(PointerEvent& e);
    void comecarArrasto(PointerEvent& e);
    void pararArrasto();
    double larg_, alt_, passo_, xBarra_, folgaCima_;
    Node* recorte_ = nullptr;
    Node* conteudo_ = nullptr;
    Shape* fundoToque_ = nullptr;
    Node* barra_ = nullptr;
    Shape* trilho_ = nullptr;
    Shape* polegar_ = nullptr;
    double fundo_ = 0;
    double deslocamento_ = 0;
    double yPolegar_ = 0;
    bool encerrado_ = false;
    QPointer<ArtePasse> kit_;
    // Dragging the thumb.
    QPointer<Stage> palco_;
    int ouvinte_ = 0;
    double yInicio_ = 0, polegarInicio_ = 0;
};
