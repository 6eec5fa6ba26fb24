#include "app/screens/Tela.h"
#include "app/Medidas.h"

Tela::Tela(VornakCelular* app) : app_(app) {}

void Tela::montar(int largura, int altura)
{
    larguraPx_ = largura;
    alturaPx_ = altura;
    destroyChildren();
}

void Tela::fechar()
{
    fechada_ = true;
}

int Tela::p(double dp) { return Medidas::px(dp); }
