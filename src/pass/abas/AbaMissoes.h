#pragma once
#include "runtime/Node.h"
#include <QList>
#include <QPointer>

class BotaoArte;
class JanelaPasse;
class LinhaMissao;
class ListaRolagem;
class ModeloPasse;
class RotuloPasse;

// The missions tab: a strip of weeks (daily first), the chosen week's
// missions in a scroll list, and the level bar with receive-all and activate.
class AbaMissoes : public Node {
    Q_OBJECT
public:
    AbaMissoes(ModeloPasse& m, JanelaPasse& janela);
    // 0 (when the season has daily missions), then 1 to semanas.
    static QList<int> listaSemanas(const ModeloPasse& m);

    Q_INVOKABLE void atualizar();
    Q_INVOKABLE void dispose();
    void escolherSemana(int s);

    int semana() const { return semana_; }
    ListaRolagem* lista() const { return lista_; }
    QList<Node*> abasSemana() const;
    QList<LinhaMissao*> linhas() const;
    RotuloPasse* aviso() const { return aviso_; }
    BotaoArte* botaoReceberTudo() const { return receberTudo_; }
    BotaoArte* botaoAtivar() const { return ativar_; }

private:
    void escolher();
    void montarSemanas();
    void montarLista();
    void montarRodape();
    ModeloPasse& m_;
    QPointer<JanelaPasse> janela_;
    int semana_ = -1;
    Node* faixa_ = nullptr;
    Node* rodape_ = nullptr;
    ListaRolagem* lista_ = nullptr;
    RotuloPasse* aviso_ = nullptr;
    BotaoArte* receberTudo_ = nullptr;
    BotaoArte* ativar_ = nullptr;
    bool encerrada_ = false;
};
