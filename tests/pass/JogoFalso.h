/*
 * Surrounds a real Passe with fakes registered under the names in GameName, so tests can drive it
 * without a game. Requests leave through SaidaFalsa, which decodes their frames into Pedido
 * records, and replies enter through entregar, which emits them on the fake socket. The managers
 * keep what they were asked in public lists, and public flags make some of them refuse or return
 * null. Names are registered before the Passe is defined, and the destructor shuts the Passe down
 * before it stops the services.
 */
#pragma once
// A small stand-in for the game's classes the pass reaches by name, in a
// class space of its own: the real packet classes, a socket that delivers
// packets, and managers that record what the pass asked of them.
#include "sdk/PackageIn.h"
#include "sdk/PackageOut.h"
#include "Passe.h"
#include "protocol/PacketHeader.h"
#include "protocol/PacketReader.h"
#include "runtime/ClassSpace.h"
#include "runtime/ManualClock.h"
#include "runtime/ModuleServices.h"
#include "runtime/Node.h"
#include "runtime/Shape.h"
#include "sdk/Names.h"
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QVector>
#include <memory>

// One request as it went out: the sub-command and its ints.
struct Pedido {
    int codigo = 0;
    // A decoded request holds an unsigned byte here, 0 to 255, so -1 marks a Pedido that was not
    // filled from a frame.
    int sub = -1;
    QList<int> valores;
};

class SocketFalso : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.comm.PacketSocket")
signals:
    // The packet that entregar passes lives on its stack, so a receiver must read it during the
    // signal and not keep the pointer.
    void data(QObject* packageIn);
};

class SaidaFalsa : public QObject {
    Q_OBJECT
public:
    QVector<Pedido> pedidos;
    // What sendPackage answers. The request is recorded either way, so a refused one still shows
    // in pedidos.
    bool aceitar = true;
    Q_INVOKABLE bool sendPackage(QObject* pacote)
    {
        QByteArray quadro;
        // The packet is reached by method name, as a plain QObject. The connection has to be
        // direct because the return value is needed at once.
        QMetaObject::invokeMethod(pacote, "frame", Qt::DirectConnection, Q_RETURN_ARG(QByteArray, quadro), Q_ARG(int, 0));
        PacketHeader h;
        PacketHeader::read(quadro, h);
        PacketReader r(quadro, PacketHeader::SIZE);
        Pedido p;
        p.codigo = h.code;
        p.sub = r.readUnsignedByte();
        // After the header and the sub-command byte the body is taken as 32-bit ints. A rest
        // shorter than 4 bytes is dropped: 7 bytes after the header give the sub-command, one int
        // and 2 ignored bytes.
        while (r.bytesAvailable() >= 4)
            p.valores.append(r.readInt());
        pedidos.append(p);
        return aceitar;
    }
};

class GerenteSocketFalso : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* socket MEMBER socket_)
    Q_PROPERTY(QObject* out MEMBER out_)
public:
    SocketFalso socket;
    SaidaFalsa saida;
    GerenteSocketFalso() : socket_(&socket), out_(&saida) {}
    // The properties need QObject pointers, while the objects themselves are plain members. They
    // have no parent, so they die with this manager and nothing else may delete them.
    QObject* socket_;
    QObject* out_;
};

class DicasFalsas : public QObject {
    Q_OBJECT
public:
    QStringList textos;
    bool quebrada = false;
    // With quebrada set the tip manager seems absent, which lets a test see how the pass copes
    // without one.
    Q_INVOKABLE QObject* getInstance() { return quebrada ? nullptr : this; }
    Q_INVOKABLE void show(const QString& t) { textos.append(t); }
};

class AlertaFalso : public QObject {
    Q_OBJECT
public:
    QString titulo, texto, ok, cancelar;
signals:
    void response(int responseCode);
};

class AlertasFalsos : public QObject {
    Q_OBJECT
public:
    // Guarded pointers, because whoever received an alert may delete it before the test answers.
    QList<QPointer<AlertaFalso>> abertos;
    bool quebrado = false;
    Q_INVOKABLE QObject* simpleAlert(const QString& titulo, const QString& texto, const QString& ok,
                                     const QString& cancelar, bool, bool, bool, int)
    {
        if (quebrado)
            return nullptr;
        auto* a = new AlertaFalso;
        a->setParent(this);
        a->titulo = titulo;
        a->texto = texto;
        a->ok = ok;
        a->cancelar = cancelar;
        abertos.append(a);
        return a;
    }
    // Answers the latest alert and forgets it.
    bool responder(int codigo)
    {
        if (abertos.isEmpty() || !abertos.last())
            return false;
        // Taken off the list before the signal, so an alert opened by the handler is appended as
        // the new latest one. The guarded copy turns null if the handler deletes the alert, and
        // the delete below then does nothing.
        QPointer<AlertaFalso> a = abertos.takeLast();
        emit a->response(codigo);
        delete a.data();
        return true;
    }
    QString ultimo() const { return abertos.isEmpty() || !abertos.last() ? QString() : abertos.last()->texto; }
};

class DinheiroFalso : public QObject {
    Q_OBJECT
public:
    int cupons = 0;
    QList<int> checados;
    Q_INVOKABLE bool checkMoney(bool, int valor, QObject* alvo, const QString& metodo)
    {
        // Recorded before the balance is compared, so refused amounts are listed too.
        checados.append(valor);
        if (cupons < valor)
            return false;
        // The callback runs by name before checkMoney returns. The balance is not reduced: with
        // cupons at 1500, two checks of 1500 both pass.
        QMetaObject::invokeMethod(alvo, metodo.toLatin1().constData(), Qt::DirectConnection);
        return true;
    }
};

class BolsaFalsa : public QObject {
    Q_OBJECT
public:
    QHash<int, int> itens;
    Q_INVOKABLE int getItemCountByTemplateId(int id) { return itens.value(id); }
};

class JogadorFalso : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* Bag MEMBER bag_)
    Q_PROPERTY(QObject* PropBag MEMBER propBag_)
public:
    BolsaFalsa bolsa, bolsaProp;
    QObject* bag_ = &bolsa;
    QObject* propBag_ = &bolsaProp;
};

class GerenteJogadorFalso : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* Self MEMBER self_)
public:
    JogadorFalso jogador;
    QObject* self_ = &jogador;
};

class SomFalso : public QObject {
    Q_OBJECT
public:
    QStringList tocados;
    Q_INVOKABLE void play(const QString& id) { tocados.append(id); }
};

class CamadasFalsas : public QObject {
    Q_OBJECT
public:
    Node* raiz = new Node;
    Node* camadas[5];
    QList<int> colocadoEm;
    CamadasFalsas()
    {
        for (Node*& c : camadas)
            c = new Node(raiz);
    }
    // Deleting raiz takes the five layers with it. Nobody else may have deleted raiz by then,
    // which is why JanelaFixture takes it off the stage first.
    ~CamadasFalsas() override { delete raiz; }
    Q_INVOKABLE QObject* getLayerByType(int n) const { return n >= 0 && n < 5 ? camadas[n] : nullptr; }
    Q_INVOKABLE bool addToLayer(QObject* item, int n, bool, int, bool)
    {
        Node* no = qobject_cast<Node*>(item);
        if (!no || n < 0 || n > 4)
            return false;
        camadas[n]->addChild(no);
        // Reached after a successful placement, so refused items and layers outside 0 to 4 leave
        // no entry.
        colocadoEm.append(n);
        return true;
    }
};

// The hall's icon column model and view, as the game names them.
class ModeloColunaFalso : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList icons MEMBER icones)
public:
    QStringList icones;
    void mudar(const QStringList& l)
    {
        // Stored before the signal, because ColunaFalsa reads icones again while handling it.
        icones = l;
        emit updateLeftIconView();
    }
signals:
    void updateLeftIconView();
};

class GerenteIconesFalso : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* model MEMBER model_)
public:
    ModeloColunaFalso modelo;
    QObject* model_ = &modelo;
};

class ColunaFalsa : public Node {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "hallIcon.view::HallLeftIconView")
public:
    explicit ColunaFalsa(ModeloColunaFalso* m)
    {
        // The column is the connection's context object, so the link ends when the column is
        // destroyed and the lambda cannot run on a dead one.
        connect(m, &ModeloColunaFalso::updateLeftIconView, this, [this, m] { refazer(m->icones); });
        refazer(m->icones);
    }
    void refazer(const QStringList& l)
    {
        destroyChildren();
        for (int i = 0; i < l.size(); ++i) {
            auto* c = new Node(this);
            auto* caixa = new Shape(c);
            caixa->beginFill(Qt::white);
            caixa->drawRect(0, 0, 58, 70);
            caixa->endFill();
            // Boxes 70 high at a step of 75 leave a gap of 5; the third icon sits at y 150. The
            // number of names matters here, not their text.
            c->setPos(0, i * 75);
        }
    }
};

class SaidaPaginaFalsa : public QObject {
    Q_OBJECT
public:
    QStringList recargas;
    bool falhar = false;
    AlertaFalso alerta;
    Q_INVOKABLE QObject* showFillFrame(const QString& t)
    {
        recargas.append(t);
        // The same alert object is returned on repeated calls, so it belongs to this class and a
        // caller must not delete it. The text is recorded even when falhar makes the answer null.
        return falhar ? nullptr : &alerta;
    }
};

// The game's classes in a space of their own, the pass's controller in it.
struct JogoFalso {
    // The clock, the log and the class space are declared before servicos, so they outlive the
    // services that were given pointers to them.
    ManualClock relogio;
    QStringList log;
    ClassSpace espaco{nullptr, QStringLiteral("jogo")};
    std::unique_ptr<ModuleServices> servicos;
    GerenteSocketFalso* socket = new GerenteSocketFalso;
    DicasFalsas* dicas = new DicasFalsas;
    AlertasFalsos* alertas = new AlertasFalsos;
    DinheiroFalso* dinheiro = new DinheiroFalso;
    GerenteJogadorFalso* jogador = new GerenteJogadorFalso;
    SomFalso* som = new SomFalso;
    CamadasFalsas* camadas = new CamadasFalsas;
    GerenteIconesFalso* icones = new GerenteIconesFalso;
    SaidaPaginaFalsa* saida = new SaidaPaginaFalsa;
    Passe* passe = nullptr;

    JogoFalso()
    {
        ModuleServices::Setup s;
        s.name = QStringLiteral("passe-teste");
        s.space = &espaco;
        s.clock = &relogio;
        // Lines as the pass wrote them, without the module's name in front.
        s.log = [this](const QString& l) { log.append(l.mid(l.indexOf(QLatin1String(": ")) + 2)); };
        servicos = std::make_unique<ModuleServices>(s);
        espaco.define<PackageOut>(QString::fromLatin1(GameName::PackageOut));
        espaco.define<PackageIn>(QString::fromLatin1(GameName::PackageIn));
        // The last argument is the property under which the manager is found. Property names are
        // case-sensitive, so "Instance" and "instance" are not interchangeable.
        singleton(GameName::SocketManager, socket, "Instance");
        singleton(GameName::AlertManager, alertas, "Instance");
        singleton(GameName::CheckMoneyUtils, dinheiro, "instance");
        singleton(GameName::PlayerManager, jogador, "Instance");
        singleton(GameName::SoundManager, som, "instance");
        singleton(GameName::LayerManager, camadas, "Instance");
        singleton(GameName::HallIconManager, icones, "instance");
        // These two are registered directly, without a holder object: getInstance and
        // showFillFrame are called on the registered object itself.
        espaco.defineStatic(QString::fromLatin1(GameName::MessageTipManager), dicas);
        espaco.defineStatic(QString::fromLatin1(GameName::LeavePageManager), saida);
        Passe::definir(espaco, *servicos);
        passe = Passe::de(&espaco);
    }
    ~JogoFalso()
    {
        // The controller closes while the services and managers still exist; stopping the services
        // first would pull them from under it.
        if (passe)
            passe->encerrar();
        servicos->stop();
    }
    void singleton(const char* nome, QObject* o, const char* campo)
    {
        auto* classe = new QObject;
        // The manager becomes a child of its holder and is deleted with it. The property set next
        // is a dynamic one, since a plain QObject declares none of that name.
        o->setParent(classe);
        classe->setProperty(campo, QVariant::fromValue(o));
        espaco.defineStatic(QString::fromLatin1(nome), classe);
    }

    // Delivers one 765 body to the pass as the game's socket would; answers
    // where the packet's read position was left.
    int entregar(const QByteArray& corpo, int codigo = 765)
    {
        PackageIn pacote;
        pacote.load(PacketHeader::frame(quint16(codigo), corpo));
        // Position is read after the signal returns, so it shows how far a directly connected
        // handler read. That lets a test notice a body read short or too far.
        emit socket->socket.data(&pacote);
        return pacote.position();
    }
    QVector<Pedido>& pedidos() { return socket->saida.pedidos; }
    QStringList linhas(const QString& trecho) const { return log.filter(trecho); }
    // Unlike getLayerByType this does not check the index, so n must be 0 to 4.
    Node* camada(int n) const { return camadas->camadas[n]; }
};
