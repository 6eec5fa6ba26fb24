#pragma once
#include "runtime/Node.h"
#include <QList>
#include <QPointer>

class BotaoArte;
class ColunaNivel;
class JanelaPasse;
class ModeloPasse;
class Picture;
class RotuloPasse;

// The rewards track: five levels at a time with their free and VIP rewards,
// the level bar and the collect, activate and buy-level buttons.
class AbaNiveis : public Node {
    Q_OBJECT
public:
    AbaNiveis(ModeloPasse& m, JanelaPasse& janela);
    // The block of five that holds the first level with something to claim.
    static int paginaInicial(const ModeloPasse& m);

    Q_INVOKABLE void atualizar();
    Q_INVOKABLE void dispose();
    void voltar();
    void avancar();

    int primeiroNivel() const { return primeiroNivel_; }
    QList<ColunaNivel*> colunas() const;
    BotaoArte* botaoVoltar() const { return voltar_; }
    BotaoArte* botaoAvancar() const { return avancar_; }
    BotaoArte* botaoPegar() const { return pegar_; }
    BotaoArte* botaoAtivar() const { return ativar_; }
    BotaoArte* botaoComprarNivel() const { return comprarNivel_; }
    BotaoArte* botaoPrevia() const { return previa_; }
    Picture* rotuloVip() const { return rotuloVip_; }
    Node* cadeadoVip() const { return cadeado_; }
    Node* mutavel() const { return muda_; }

private:
    ModeloPasse& m_;
    QPointer<JanelaPasse> janela_;
    int primeiroNivel_ = -1;
    Node* muda_ = nullptr;
    QList<QPointer<ColunaNivel>> colunas_;
    Picture* rotuloVip_ = nullptr;
    Node* cadeado_ = nullptr;
    BotaoArte* previa_ = nullptr;
    BotaoArte* voltar_ = nullptr;
    BotaoArte* avancar_ = nullptr;
    BotaoArte* pegar_ = nullptr;
    BotaoArte* ativar_ = nullptr;
    BotaoArte* comprarNivel_ = nullptr;
    bool encerrada_ = false;
};
