#pragma once
#include "runtime/ClassSpace.h"
#include "runtime/Node.h"
#include "sdk/Names.h"
#include <QImage>
#include <QList>
#include <QPointF>
#include <QVariant>

// A battle map view as the minimap reads it: its size, ground and stone,
// and the scroll requests it gets.
class MapaSubstituto : public Node {
    Q_OBJECT
    Q_PROPERTY(int mapWidth MEMBER largura)
    Q_PROPERTY(int mapHeight MEMBER altura)
    Q_PROPERTY(QImage ground MEMBER terreno)
    Q_PROPERTY(QImage stone MEMBER pedra)
public:
    MapaSubstituto(int w, int h) : largura(w), altura(h) {}
    Q_INVOKABLE void centerAt(double x, double y) { centros.append(QPointF(x, y)); }
    int largura, altura;
    QImage terreno, pedra;
    QList<QPointF> centros;
signals:
    void mapChanged();
};

// The game's switches the minimap asks for.
class CaminhosSubstitutos : public QObject {
    Q_OBJECT
public:
    bool pontilhado = false, alfa = false, borda = true;
    Q_INVOKABLE bool dottelineEnable() const { return pontilhado; }
    Q_INVOKABLE bool smallMapAlpha() const { return alfa; }
    Q_INVOKABLE bool smallMapBorderEnable() const { return borda; }
};

// The layers, with layer 3 where the tutorial's veil goes.
class CamadasSubstitutas : public QObject {
    Q_OBJECT
public:
    explicit CamadasSubstitutas(Node* camada3) : camada3_(camada3) {}
    Q_INVOKABLE QObject* getLayerByType(int t) const { return t == 3 ? camada3_ : nullptr; }

private:
    Node* camada3_;
};

// A space holding what the minimap looks up of the game, over a 1000 x 600 stage.
struct JogoSubstituto {
    ClassSpace space{nullptr, QStringLiteral("jogo")};
    CaminhosSubstitutos* caminhos = new CaminhosSubstitutos;
    QObject* atual = new QObject;  // GameManager.Instance.Current
    Node camada3;

    JogoSubstituto()
    {
        space.defineStatic(QString::fromLatin1(GameName::PathManager), caminhos);
        auto* ref = new QObject;
        ref->setProperty("stageWidth", 1000);
        ref->setProperty("stageHeight", 600);
        space.defineStatic(QString::fromLatin1(GameName::StageReferance), ref);
        auto* gm = new QObject;
        auto* inst = new QObject(gm);
        atual->setParent(inst);
        inst->setProperty("Current", QVariant::fromValue(atual));
        gm->setProperty("Instance", QVariant::fromValue<QObject*>(inst));
        space.defineStatic(QString::fromLatin1(GameName::GameManager), gm);
        auto* lm = new QObject;
        lm->setProperty("Instance", QVariant::fromValue<QObject*>(new CamadasSubstitutas(&camada3)));
        lm->property("Instance").value<QObject*>()->setParent(lm);
        space.defineStatic(QString::fromLatin1(GameName::LayerManager), lm);
    }
};
