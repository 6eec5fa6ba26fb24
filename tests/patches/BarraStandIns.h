#pragma once
#include "runtime/ClassSpace.h"
#include "runtime/Clock.h"
#include "runtime/Node.h"
#include "runtime/Picture.h"
#include "sdk/Names.h"
#include <QDateTime>
#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

// Small stand-ins for the game classes the hall toolbar and its clock plate
// reach by name, each recording what it was asked.

// A bitmap button: one picture as `backgound` (spelled so), or none.
class BotaoFalso : public Node {
    Q_OBJECT
    Q_PROPERTY(QVariant tipData MEMBER tipData)
    Q_PROPERTY(QObject* backgound READ backgound)
    Q_PROPERTY(bool buttonMode MEMBER buttonMode)
    Q_PROPERTY(bool useHandCursor MEMBER useHandCursor)
public:
    // fundo: 0 a 116 x 50 picture at `em`; 1 a plain node; 2 nothing.
    explicit BotaoFalso(int fundo = 0, QPointF em = {})
    {
        if (fundo == 0) {
            QImage art(232, 100, QImage::Format_ARGB32_Premultiplied);
            art.fill(Qt::red);
            auto* p = new Picture(art, this);
            p->setSize(116, 50);
            p->setSmoothing(false);
            p->setPos(em);
            fundo_ = p;
        } else if (fundo == 1) {
            fundo_ = new Node(this);
        }
    }
    QObject* backgound() const { return fundo_; }
    Q_INVOKABLE void dispose()
    {
        ++disposes;
        destroy();
    }
    QVariant tipData;
    bool buttonMode = true;
    bool useHandCursor = true;
    int disposes = 0;
    void clicar() { emit click(); }

signals:
    void click();

private:
    QPointer<Node> fundo_;
};

// "volo.manager.TimeManager" Instance: the server's wall clock at a sync as
// a local date with those fields, moving with the clock since.
class TempoFalso : public QObject {
    Q_OBJECT
    Q_PROPERTY(QDateTime serverDate MEMBER serverDate)
public:
    explicit TempoFalso(Clock& c) : clock(c) {}
    Q_INVOKABLE QDateTime Now() const
    {
        return serverDate.isValid() ? serverDate.addMSecs(clock.now() - sincronizado) : QDateTime();
    }
    void sincronizar(const QDate& d, const QTime& t)
    {
        serverDate = QDateTime(d, t, Qt::LocalTime);
        sincronizado = clock.now();
    }
    Clock& clock;
    QDateTime serverDate;
    qint64 sincronizado = 0;
};

// "com.lumenfold.ui.LayerManager" Instance: five layers under a root.
class CamadasFalsas : public QObject {
    Q_OBJECT
public:
    explicit CamadasFalsas(Node* raiz)
    {
        for (Node*& c : camadas)
            c = raiz->addChild(new Node);
    }
    Q_INVOKABLE QObject* getLayerByType(int tipo) const { return tipo >= 0 && tipo < 5 ? camadas[tipo] : nullptr; }
    Q_INVOKABLE bool addToLayer(QObject* item, int tipo, bool centro, int bloqueio, bool topo)
    {
        Node* n = qobject_cast<Node*>(item);
        if (!n || tipo < 0 || tipo >= 5)
            return false;
        pedidos << QStringLiteral("%1,%2,%3,%4").arg(tipo).arg(centro).arg(bloqueio).arg(topo);
        camadas[tipo]->addChild(n);
        return true;
    }
    Node* camadas[5] = {};
    QStringList pedidos;
};

// A button of a game that renamed its click signal.
class BotaoMudo : public Node {
    Q_OBJECT
public:
    Q_INVOKABLE void dispose() { destroy(); }
};

// "com.lumenfold.ui.ComponentFactory" Instance.
class FabricaFalsa : public QObject {
    Q_OBJECT
public:
    int fundo = 0;  // what the shortcut button's background is (see BotaoFalso)
    bool reclamarMudo = false;  // the complaint button has no click signal
    QList<QPointer<BotaoFalso>> feitos;
    Q_INVOKABLE QObject* creatComponentByStylename(const QString& estilo)
    {
        BotaoFalso* b = nullptr;
        if (estilo == QLatin1String("toolbar.ShortCutBtn"))
            b = new BotaoFalso(fundo);
        else if (estilo == QLatin1String("toolbar.complainbtn") && reclamarMudo)
            return new BotaoMudo;
        else if (estilo == QLatin1String("toolbar.complainbtn")) {
            b = new BotaoFalso(0);
            b->setPos(-58, 43);
        }
        if (b) {
            b->setObjectName(estilo);
            feitos << b;
        }
        return b;
    }
    Q_INVOKABLE QVariant creatCustomObject(const QString& estilo)
    {
        return estilo == QLatin1String("feedback.btnGlowRec") ? QVariant(QRectF(-4, -4, 52, 52)) : QVariant();
    }
};

class EfeitoFalso : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool playing MEMBER tocando)
public:
    Q_INVOKABLE void play() { tocando = true; }
    Q_INVOKABLE void stop() { tocando = false; }
    bool tocando = false;
    QObject* alvo = nullptr;
    QString nome;
    QRectF area;
};

// "com.lumenfold.effect.EffectManager" Instance.
class EfeitosFalsos : public QObject {
    Q_OBJECT
public:
    QList<QPointer<EfeitoFalso>> feitos;
    int removidos = 0;
    Q_INVOKABLE QObject* creatEffect(int tipo, QObject* alvo, const QString& nome, const QRectF& area)
    {
        if (tipo != 1)
            return nullptr;
        auto* e = new EfeitoFalso;
        e->setParent(this);
        e->alvo = alvo;
        e->nome = nome;
        e->area = area;
        feitos << e;
        return e;
    }
    Q_INVOKABLE void removeEffect(QObject* e)
    {
        ++removidos;
        delete e;
    }
};

// "feedback.FeedbackManager" instance: show() fails until `pronto`.
class FeedbackFalso : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariant feedbackReplyData MEMBER respostas)
public:
    QVariant respostas;
    bool pronto = false;
    int pedidos = 0, abertas = 0;
    Q_INVOKABLE bool show()
    {
        ++pedidos;
        abertas += pronto;
        return pronto;
    }
};

// "com.lumenfold.ui.UIModuleSmallLoading" Instance.
class CargaPequenaFalsa : public QObject {
    Q_OBJECT
    Q_PROPERTY(int progress READ progress WRITE setProgress)
public:
    bool mostrando = false;
    QList<int> vistos;  // every progress written
    int progress() const { return vistos.isEmpty() ? -1 : vistos.last(); }
    void setProgress(int p) { vistos << p; }
    Q_INVOKABLE void show() { mostrando = true; }
    Q_INVOKABLE void hide() { mostrando = false; }
    void fechar() { emit close(); }

signals:
    void close();
};

// What a UI module event carries.
class EventoModulo : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString module MEMBER modulo)
    Q_PROPERTY(QObject* loader READ loader)
public:
    EventoModulo(const QString& m, double p) : modulo(m), carregador(new QObject(this))
    {
        carregador->setProperty("progress", p);
    }
    QObject* loader() const { return carregador; }
    QString modulo;
    QObject* carregador;
};

// "com.lumenfold.loader.UIModuleLoader" Instance: the test announces.
class CarregadorFalso : public QObject {
    Q_OBJECT
public:
    QStringList pedidos;
    Q_INVOKABLE void addUIModuleImp(const QString& nome) { pedidos << nome; }
    void progresso(const QString& m, double p)
    {
        EventoModulo e(m, p);
        emit uiMoudleProgress(&e);
    }
    void completo(const QString& m)
    {
        EventoModulo e(m, 1);
        emit uiModuleComplete(&e);
    }

signals:
    void uiMoudleProgress(QObject* evento);
    void uiModuleComplete(QObject* evento);
};

// A loader of a game whose module events have other names.
class CarregadorMudo : public QObject {
    Q_OBJECT
public:
    QStringList pedidos;
    Q_INVOKABLE void addUIModuleImp(const QString& nome) { pedidos << nome; }

signals:
    void uiMoudleProgress(QObject* evento);
};

// "volo.manager.SoundManager" instance.
class SomFalso : public QObject {
    Q_OBJECT
public:
    QStringList tocados;
    Q_INVOKABLE void play(const QString& id) { tocados << id; }
};

// "com.lumenfold.utils.ObjectUtils" (class object).
class UtilsFalsos : public QObject {
    Q_OBJECT
public:
    int descartes = 0;
    Q_INVOKABLE void disposeObject(QObject* o)
    {
        ++descartes;
        if (o)
            QMetaObject::invokeMethod(o, "dispose", Qt::DirectConnection);
    }
};

// "volo.manager.PathManager" (class object).
class CaminhosFalsos : public QObject {
    Q_OBJECT
public:
    bool feedback = true;
    Q_INVOKABLE bool solveFeedbackEnable() const { return feedback; }
};

// The battle pass's controller as the toolbar finds it by name: records
// each call and what the toolbar looked like then; can fail on demand.
class PasseFalso : public QObject {
    Q_OBJECT
public:
    QStringList chamadas;
    QString falha;  // when set, both calls throw it
    QPointer<QObject> barra;  // the toolbar it was told about
    Q_INVOKABLE void entrouNoSalao(QObject* b)
    {
        barra = b;
        chamadas << QStringLiteral("entrou:%1").arg(construida());
        if (!falha.isEmpty())
            throw std::runtime_error(falha.toStdString());
    }
    Q_INVOKABLE void saiuDoSalao()
    {
        chamadas << QStringLiteral("saiu:%1").arg(construida());
        if (!falha.isEmpty())
            throw std::runtime_error(falha.toStdString());
    }
    // "1" while the toolbar still has its buttons and is on a layer.
    QString construida() const
    {
        auto* n = qobject_cast<Node*>(barra.data());
        return n && n->property("inited").toBool() && n->parentNode() ? QStringLiteral("1") : QStringLiteral("0");
    }
};

// An instance stand-in behind a class object's `campo`.
inline void definirInstancia(ClassSpace& s, const char* nome, QObject* inst, const char* campo = "Instance")
{
    auto* c = new QObject;
    inst->setParent(c);
    c->setProperty(campo, QVariant::fromValue<QObject*>(inst));
    s.defineStatic(QString::fromLatin1(nome), c);
}
