#pragma once
#include "DialogoPasse.h"
#include "kit/ArtePasse.h"
#include "runtime/Node.h"
#include <QList>
#include <QPointer>
#include <functional>

class BotaoArte;
class DialogoPasse;
class ModeloPasse;
class Passe;
class RotuloPasse;
class Stage;
struct ItemLojaPasse;

// The battle pass window on the game's layer 3: dims the hall, shows the
// background art, the title, the season line, three tabs and the current
// tab's content, follows the model's four events and owns the one inner
// dialog (rewards preview, activation chooser, shop exchange).
class JanelaPasse : public Node {
    Q_OBJECT
    Q_PROPERTY(int abaAtual READ abaAtual)
    Q_PROPERTY(bool carregada READ carregada)
public:
    static constexpr int PREMIOS = 0;
    static constexpr int MISSOES = 1;
    static constexpr int LOJA = 2;

    JanelaPasse(Passe& passe, int abaInicial = 0);
    ~JanelaPasse() override;

    Passe& passe() const { return *passe_; }
    ModeloPasse& modelo() const;
    ArtePasse& kit() const { return *kit_; }
    int abaAtual() const { return abaAtual_; }
    Node* conteudo() const { return conteudo_; }
    RotuloPasse* linhaTemporada() const { return data_; }
    RotuloPasse* carregando() const { return carregando_; }
    Node* botaoFechar() const { return fechar_; }
    QList<BotaoArte*> abas() const;
    DialogoPasse* dialogo() const { return dialogo_; }

    Q_INVOKABLE void mostrarAba(int n);
    Q_INVOKABLE void atualizar();
    QString textoPreco() const;
    Q_INVOKABLE void abrirPrevia();
    Q_INVOKABLE void abrirEscolha();
    void abrirTroca(const ItemLojaPasse& it);
    // The exchange for the shop entry at `indice` (nothing when there is none).
    Q_INVOKABLE void abrirTrocaNa(int indice);
    // The current tab shows its data (the shop once it has arrived).
    bool carregada() const;
    Q_INVOKABLE void fecharDialogo();
    Q_INVOKABLE void fechar();
    Q_INVOKABLE void dispose();
    bool encerrada() const { return encerrada_; }

    std::function<void()> aoFechar;

    // A key of the stage; answers whether the window took it.
    bool tecla(int codigo);

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void montarFechar();
    void montarAbas();
    void montarConteudo();
    void aoMudarModelo();
    void mostrarDialogo(DialogoPasse* d);
    void ouvirTeclas(bool on);
    bool focoAqui() const;
    QPointer<Passe> passe_;
    QPointer<ArtePasse> kit_;
    int abaInicial_;
    int abaAtual_ = -1;
    Node* faixaAbas_ = nullptr;
    QList<QPointer<BotaoArte>> botoesAbas_;
    Node* suporte_ = nullptr;
    QPointer<Node> conteudo_;
    RotuloPasse* data_ = nullptr;
    RotuloPasse* carregando_ = nullptr;
    QPointer<Node> fechar_;
    QPointer<DialogoPasse> dialogo_;
    QPointer<Stage> palco_;
    int ouvinteTecla_ = 0;
    QMetaObject::Connection ligacao_;
    bool encerrada_ = false;
};
