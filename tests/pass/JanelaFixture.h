#pragma once
// The pass's window on the stand-in game of JogoFalso, on a stage, with the
// item classes the views draw through (templates, records and bag cells).
#include "JogoFalso.h"
#include "ModeloPasse.h"
#include "janela/JanelaPasse.h"
#include "janela/KitPasse.h"
#include "kit/RotuloPasse.h"
#include "runtime/Stage.h"
#include <QGraphicsScene>
#include <stdexcept>

class ModeloItemFalso : public QObject {
    Q_OBJECT
    Q_PROPERTY(int TemplateID MEMBER id)
    Q_PROPERTY(QString Name MEMBER nome)
public:
    int id = 0;
    QString nome;
};

class ItensFalsos : public QObject {
    Q_OBJECT
public:
    QHash<int, ModeloItemFalso*> modelos;
    int quebra = 0;  // the template whose look-up throws
    void conhecer(int id, const QString& nome)
    {
        auto* m = new ModeloItemFalso;
        m->setParent(this);
        m->id = id;
        m->nome = nome;
        modelos.insert(id, m);
    }
    Q_INVOKABLE QObject* getTemplateById(int id) const
    {
        if (id == quebra)
            throw std::runtime_error("quebrou");
        return modelos.value(id);
    }
    Q_INVOKABLE QObject* fill(QObject* r) const
    {
        if (QObject* t = getTemplateById(r->property("TemplateID").toInt()))
            r->setProperty("Name", t->property("Name"));
        return r;
    }
};

class RegistroItemFalso : public QObject {
    Q_OBJECT
    Q_PROPERTY(int TemplateID MEMBER templateId)
    Q_PROPERTY(QString Name MEMBER nome)
    Q_PROPERTY(bool IsBinds MEMBER vinculado)
    Q_PROPERTY(int ValidDate MEMBER dias)
    Q_PROPERTY(int Count MEMBER quantos)
public:
    int templateId = 0;
    QString nome;
    bool vinculado = false;
    int dias = -1;
    int quantos = 0;
};

class CelulaFalsa : public Node {
    Q_OBJECT
    Q_PROPERTY(bool allowDrag MEMBER arrastar)
public:
    bool arrastar = true;
    int contagem = -1;  // -1: hidden
    bool descartada = false;
    bool quebra = false;  // dispose throws
    QPointer<QObject> registro;
    Q_INVOKABLE void build(int, QObject* info, bool, QObject* fundo, bool)
    {
        registro = info;
        if (auto* n = qobject_cast<Node*>(fundo))
            addChild(n);
    }
    Q_INVOKABLE void setCount(int n) { contagem = n; }
    Q_INVOKABLE void setCountNotVisible() { contagem = -1; }
    Q_INVOKABLE void dispose()
    {
        if (quebra)
            throw std::runtime_error("quebrou");
        descartada = true;
    }
};

// Every node of kind T under `n` in the display tree, depth first.
template<class T>
QList<T*> todos(QGraphicsItem* n)
{
    // n itself is not included. A child that is no QGraphicsObject is not collected, but the
    // search still goes down through it.
    QList<T*> l;
    for (QGraphicsItem* c : n->childItems()) {
        if (QGraphicsObject* o = c->toGraphicsObject())
            if (T* t = qobject_cast<T*>(o))
                l.append(t);
        l.append(todos<T>(c));
    }
    return l;
}

// Every visible label's text under `n`, as shown.
inline QStringList textos(Node* n)
{
    QStringList l;
    for (RotuloPasse* r : todos<RotuloPasse>(n))
        if (r->isVisible())
            l.append(r->textoVisivel());
    return l;
}

// The first node of kind T under `n` with that object name.
template<class T>
T* nomeado(Node* n, const QString& nome)
{
    for (T* t : todos<T>(n))
        if (t->objectName() == nome)
            return t;
    return nullptr;
}

struct JanelaFixture : JogoFalso {
    Stage palco{QSize(1000, 600)};
    ItensFalsos* itens = new ItensFalsos;

    JanelaFixture()
    {
        palco.root()->addChild(camadas->raiz);
        // The manager serves as its own class object: the name leads to itens, and its Instance
        // property leads back to itens.
        itens->setProperty("Instance", QVariant::fromValue<QObject*>(itens));
        espaco.defineStatic(QString::fromLatin1(GameName::ItemManager), itens);
        espaco.define<RegistroItemFalso>(QString::fromLatin1(GameName::InventoryItemInfo));
        espaco.define<CelulaFalsa>(QString::fromLatin1(GameName::BagCell));
        itens->conhecer(7001, QStringLiteral("Granada de treino"));
        if (passe)
            instalarJanelaPasse(*passe);
    }
    ~JanelaFixture()
    {
        // The layers belong to the stand-in game, not to the stage.
        camadas->raiz->removeFromParent();
    }
    ModeloPasse& modelo() { return passe->modelo(); }
    // A season in progress with its configuration in.
    void abrirTemporada(int nivel = 12, int nivelMax = 30)
    {
        ModeloPasse& m = modelo();
        // Writes straight into the model, with no reply passing through the socket.
        m.estado = 1;
        m.temEstado = true;
        m.temConfig = true;
        m.temporada = 5;
        m.nivel = nivel;
        m.nivelMax = nivelMax;
        m.precoHeroi = 1500;
        m.precoLenda = 4000;
    }
    JanelaPasse* janela(int aba = 0)
    {
        auto* j = new JanelaPasse(*passe, aba);
        // Placed directly rather than through addToLayer, so colocadoEm gets no entry for it.
        camada(3)->addChild(j);
        return j;
    }
    // A press and release at a point of the stage.
    void tocar(Node* n, QPointF local = QPointF(5, 5))
    {
        // The point is in the node's own coordinates, so it holds wherever the node was laid out,
        // as long as it falls inside the node.
        const QPointF p = n->toStage(local);
        palco.pointer(PointerType::Down, p);
        palco.pointer(PointerType::Up, p);
    }
    int pedidosDe(int sub) const
    {
        int n = 0;
        for (const Pedido& p : socket->saida.pedidos)
            n += p.sub == sub;
        return n;
    }
    const Pedido* ultimoPedido(int sub) const
    {
        // Searches from the end so that the newest match wins. The pointer leads into the request
        // vector and must not be kept across another request, which may move the elements.
        for (int i = int(socket->saida.pedidos.size()) - 1; i >= 0; --i)
            if (socket->saida.pedidos.at(i).sub == sub)
                return &socket->saida.pedidos.at(i);
        return nullptr;
    }
};
