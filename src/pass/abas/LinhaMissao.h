#pragma once
#include "runtime/Node.h"
#include <QPointer>

class ArtePasse;
class BotaoArte;
class JanelaPasse;
class ModeloPasse;
class RotuloPasse;
struct MissaoPasse;

// One mission of the missions tab: points badge, description with its
// progress, and the receive button or the claimed tick; grey with a padlock
// while its week is locked.
class LinhaMissao : public Node {
    Q_OBJECT
public:
    static constexpr double ALTURA = 57;

    LinhaMissao(const ModeloPasse& m, const MissaoPasse& missao, bool trancada, JanelaPasse& janela);
    // The bonus badge: the art for 20, else a drawn star with the number.
    static Node* seloBonus(ArtePasse& kit, int bonus);

    int id() const { return id_; }
    bool trancada() const { return trancada_; }
    RotuloPasse* descricao() const { return descricao_; }
    BotaoArte* botaoReceber() const { return receber_; }
    Node* visto() const { return visto_; }
    Node* selo() const { return selo_; }
    Node* cadeado() const { return cadeado_; }
    Q_INVOKABLE void dispose();

private:
    int id_;
    bool trancada_;
    RotuloPasse* descricao_ = nullptr;
    BotaoArte* receber_ = nullptr;
    Node* visto_ = nullptr;
    Node* selo_ = nullptr;
    Node* cadeado_ = nullptr;
    bool encerrada_ = false;
};
