/*
 * Declares the shop tab, whose visible content is a snapshot of the model: callers change the
 * model and then call atualizar(), which replaces the cards, buttons and notice. Pointers got from
 * cartoes(), botoes() or aviso() should therefore not be kept across a refresh.
 */
#pragma once
#include "runtime/Node.h"
#include <QList>
#include <QPointer>

class ArtePasse;
class BotaoArte;
class CelulaItem;
class ClassSpace;
class JanelaPasse;
class ModeloPasse;
class RotuloPasse;
struct ItemLojaPasse;

// The pass shop: nine item cards a page, pass points to spend, paging.
class AbaLoja : public Node {
    Q_OBJECT
public:
    static constexpr int POR_PAGINA = 9;

    AbaLoja(ModeloPasse& m, JanelaPasse& janela);
    // The item's name as the shop and the exchange show it.
    static QString nomeItem(const ClassSpace* espaco, const ArtePasse* kit, int templateId, int qtd, int dias);

    Q_INVOKABLE void atualizar();
    Q_INVOKABLE void dispose();
    void irPara(int pagina);

    int pagina() const { return pagina_; }
    int paginas() const;
    QList<Node*> cartoes() const { return cartoes_; }
    QList<BotaoArte*> botoes() const;
    RotuloPasse* aviso() const { return aviso_; }

private:
    void limpar();
    Node* cartaoItem(const ItemLojaPasse& it, double x, double y);
    BotaoArte* botao(const QString& arte, const QString& texto, std::function<void()> acao, double x, double y);
    // Held by reference, so the model must outlive the tab.
    ModeloPasse& m_;
    QPointer<JanelaPasse> janela_;
    // Counted from 0, while the label on screen counts from 1.
    int pagina_ = 0;
    Node* vista_ = nullptr;
    QList<Node*> cartoes_;
    // Guarded pointers, since a button may be destroyed along with its card.
    QList<QPointer<BotaoArte>> botoes_;
    QList<QPointer<CelulaItem>> celulas_;
    RotuloPasse* aviso_ = nullptr;
    bool encerrada_ = false;
};
