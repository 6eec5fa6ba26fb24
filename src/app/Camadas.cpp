/*
 * Builds the layer tree once and tears it down again. The order of the addChild calls is the
 * stacking order, later ones on top, so moving a line changes what covers what.
 */
#include "app/Camadas.h"
#include "runtime/Node.h"
#include "runtime/Shape.h"
#include "ui/Fundo.h"

void Camadas::criar()
{
    if (raiz_)
        return;
    raiz_ = new Node;
    raiz_->setName(QStringLiteral("vornak"));
    fundo_ = new Fundo;
    fundo_->setAlpha(0);  // fades in with the first screen
    raiz_->addChild(fundo_);
    telas_ = raiz_->addChild(new Node);
    moldura_ = new Shape;
    moldura_->setInteractive(false);
    raiz_->addChild(moldura_);
    moldura_->setVisible(false);
    carga_ = raiz_->addChild(new Node);
    janelas_ = raiz_->addChild(new Node);
    recorte_ = new Shape;
    recorte_->setInteractive(false);
    raiz_->addChild(recorte_);
}

Camadas::~Camadas() { encerrar(); }

void Camadas::encerrar()
{
    if (!raiz_)
        return;
    raiz_->removeFromParent();
    delete raiz_;
    // Nulling the pointers makes the getters give null again and lets criar build a new tree.
    raiz_ = nullptr;
    fundo_ = nullptr;
    telas_ = nullptr;
    moldura_ = nullptr;
    carga_ = nullptr;
    janelas_ = nullptr;
    recorte_ = nullptr;
}
