#pragma once
#include "runtime/Node.h"
#include <QList>
#include <QPointer>

class ArtePasse;
class CelulaItem;
class ClassSpace;
class ModeloPasse;
struct PremioPasse;

// One level of the rewards track: its header, the free reward and two VIP
// rewards, each greyed, glowing or claimed as the model says.
class ColunaNivel : public Node {
    Q_OBJECT
public:
    enum Estado { Vazia, Cinza, Brilho, Pega, Normal };
    static constexpr double LARGURA = 80;

    ColunaNivel(const ModeloPasse& m, int nivel, ArtePasse& kit, ClassSpace* espaco);
    int nivel() const { return nivel_; }
    bool atual() const { return atual_; }
    // 0: the free slot; 1 and 2: the VIP slots.
    Estado estadoCasa(int i) const { return estados_.value(i, Vazia); }
    Node* casa(int i) const { return casas_.value(i); }
    Q_INVOKABLE void dispose();

private:
    Node* casaPremio(const PremioPasse* p, Estado e, double x, double y);
    ArtePasse& kit_;
    ClassSpace* espaco_;
    int nivel_;
    bool atual_ = false;
    QList<Estado> estados_;
    QList<Node*> casas_;
    QList<QPointer<CelulaItem>> celulas_;
    bool encerrada_ = false;
};
