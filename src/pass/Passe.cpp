/*
 * Drives the battle pass from the game's own events. Entering the hall hooks the game's socket and
 * icon column, starts a timer and asks for the state; packets then reach aoReceber, which updates
 * the shared model and refreshes the icon. A click on the icon leads to abrir, which makes the
 * window or switches the tab of the one already open. Leaving the hall drops the icon, the window
 * and the column but keeps the socket, while encerrar drops everything for good.
 */
#include "Passe.h"
#include "ContinuacaoPasse.h"
#include "PasseIcone.h"
#include "ProtocoloPasse.h"
#include "runtime/ClassSpace.h"
#include "runtime/ModuleServices.h"
#include "runtime/Node.h"
#include "sdk/GameSpace.h"
#include "sdk/Names.h"

namespace {
// The game's classes are reached only at run time, so these connections go by signature text. A
// mismatch shows up as connect answering false, not as a build error.
const char* const EVENTO_PACOTE = SIGNAL(data(QObject*));
const char* const EVENTO_COLUNA = SIGNAL(updateLeftIconView());
}

Passe::Passe(ClassSpace* espaco, ModuleServices* servicos) : espaco_(espaco), servicos_(servicos) {}

Passe::~Passe()
{
    // If encerrar already ran, encerrado_ makes this call do nothing.
    encerrar();
}

QStringList Passe::classes()
{
    return {QString::fromLatin1(NOME), QStringLiteral("vornak.pass.ModeloPasse"), QStringLiteral("vornak.pass.PasseIcone")};
}

namespace {
QObject* feitoPeloPasse()
{
    auto* o = new QObject;
    o->setProperty("feitoPor", QString::fromLatin1(Passe::NOME));
    return o;
}
}  // namespace

QStringList Passe::definir(ClassSpace& espaco, ModuleServices& servicos)
{
    // A refused definition is noted and the others are still tried, so an empty list means that
    // all were accepted.
    QStringList falharam;
    if (!espaco.defineStatic(QString::fromLatin1(NOME), new Passe(&espaco, &servicos)))
        falharam.append(QString::fromLatin1(NOME));
    // The model and the icon are made by the controller itself; their names are
    // there for whoever asks the space what they are, with a class object that
    // says who makes them (a definition without one is refused).
    ClassDef modelo;
    modelo.name = QStringLiteral("vornak.pass.ModeloPasse");
    modelo.meta = &ModeloPasse::staticMetaObject;
    modelo.classObject = feitoPeloPasse();
    if (!espaco.define(std::move(modelo)))
        falharam.append(QStringLiteral("vornak.pass.ModeloPasse"));
    ClassDef icone;
    icone.name = QStringLiteral("vornak.pass.PasseIcone");
    icone.meta = &PasseIcone::staticMetaObject;
    icone.classObject = feitoPeloPasse();
    if (!espaco.define(std::move(icone)))
        falharam.append(QStringLiteral("vornak.pass.PasseIcone"));
    return falharam;
}

Passe* Passe::de(const ClassSpace* espaco)
{
    // The cast also gives null when the name belongs to an object of another class.
    return espaco ? qobject_cast<Passe*>(espaco->classObject(QString::fromLatin1(NOME))) : nullptr;
}

QImage Passe::arte(const QString& nome) const
{
    return fabricaArte_ ? fabricaArte_(nome) : QImage();
}

Node* Passe::janelaAberta() const
{
    return janela_;
}

PasseIcone* Passe::icone() const
{
    return icone_;
}

QObject* Passe::janelaObjeto() const
{
    return janela_.data();
}

QObject* Passe::iconeObjeto() const
{
    return icone_.data();
}

void Passe::log(const QString& linha) const
{
    if (servicos_)
        servicos_->log(linha);
}

QObject* Passe::classe(const QString& nome) const
{
    return espaco_ ? espaco_->classObject(nome) : nullptr;
}

QObject* Passe::instancia(const char* nome, const char* campo) const
{
    return GameSpace::instance(espaco_, nome, campo);
}

void Passe::encerrar()
{
    if (encerrado_)
        return;
    // Set before the teardown, so anything the steps below trigger finds the controller already
    // ended, and a repeated call returns at once.
    encerrado_ = true;
    noSalao_ = false;
    vigia_.cancel();
    soltarSocket();
    soltarColuna();
    tirarIcone();
    fecharJanela();
    // A continuation may still be waiting for the game's answer; cancelling it keeps its function
    // from running after the end.
    if (continuacao_)
        continuacao_->cancelar();
}

// --- Hall presence ---

void Passe::entrouNoSalao(QObject*)
{
    if (encerrado_)
        return;
    try {
        noSalao_ = true;
        // Forgetting the last place makes the icon's position be logged again on this visit.
        ultimoLocal_.clear();
        ouvirSocket();
        ligarColuna();
        // Entering twice without leaving in between must not leave two timers running.
        vigia_.cancel();
        if (servicos_) {
            // The callback holds a weak pointer, so a tick that comes after the controller is gone
            // does nothing.
            QPointer<Passe> eu(this);
            vigia_ = servicos_->every(VIGIA_MS, [eu] {
                if (!eu || eu->encerrado_)
                    return;
                try {
                    eu->atualizarIcone();
                } catch (const std::exception& e) {
                    eu->log(QStringLiteral("passe: vigia: ") + QString::fromStdString(e.what()));
                }
            });
        }
        // Asked only after ouvirSocket, so that the reply finds a listener.
        pedirEstado();
        atualizarIcone();
    } catch (const std::exception& e) {
        log(QStringLiteral("passe: entrouNoSalao: ") + QString::fromStdString(e.what()) + QStringLiteral("\n(em Passe::entrouNoSalao)"));
    }
}

void Passe::saiuDoSalao()
{
    try {
        // Turned off first, so atualizarIcone cannot put the icon back while the rest is taken
        // down. The socket stays hooked, so replies keep updating the model outside the hall.
        noSalao_ = false;
        vigia_.cancel();
        soltarColuna();
        tirarIcone();
        fecharJanela();
    } catch (const std::exception& e) {
        log(QStringLiteral("passe: saiuDoSalao: ") + QString::fromStdString(e.what()));
    }
}

// --- The packet listener ---

void Passe::ouvirSocket()
{
    QObject* gerente = instancia(GameName::SocketManager);
    QObject* socket = gerente ? gerente->property("socket").value<QObject*>() : nullptr;
    // This runs on every hall entry. Connecting again to the same socket would deliver each packet
    // twice, so only a different one replaces the current; finding none changes nothing.
    if (!socket || socket == socketOuvido_)
        return;
    soltarSocket();
    if (!connect(socket, EVENTO_PACOTE, this, SLOT(aoReceber(QObject*)))) {
        log(QStringLiteral("passe: o socket do jogo nao tem o evento data"));
        return;
    }
    socketOuvido_ = socket;
    log(QStringLiteral("passe: ouvindo o pacote 765"));
}

void Passe::soltarSocket()
{
    // If the socket was destroyed, the pointer is null and Qt has already dropped the connection.
    if (socketOuvido_)
        disconnect(socketOuvido_, EVENTO_PACOTE, this, SLOT(aoReceber(QObject*)));
    socketOuvido_.clear();
}

void Passe::aoReceber(QObject* pacote)
{
    if (encerrado_ || !pacote)
        return;
    const QVariant codigo = pacote->property("code");
    // Packets with other codes leave here before their position is touched.
    if (!codigo.isValid() || codigo.toInt() != ProtocoloPasse::CODIGO)
        return;
    // The read position is shared with the game's own reader. It is kept here and put back after
    // the try block, so a read that throws still restores it.
    const QVariant antes = pacote->property("position");
    pacote->setProperty("position", ProtocoloPasse::CABECALHO);
    try {
        ResultadoPasse r;
        const int tipo = ProtocoloPasse::ler(pacote, modelo_, r, [this](const QString& l) { log(l); });
        QString linha = QStringLiteral("passe: recebido 765/%1 (%2 bytes)")
                            .arg(tipo)
                            .arg(pacote->property("length").toInt() - ProtocoloPasse::CABECALHO);
        if (tipo == ProtocoloPasse::RESULTADO)
            linha += QStringLiteral(" acao %1 codigo %2").arg(r.acao).arg(r.codigo);
        else if (tipo == ProtocoloPasse::ABERTO || tipo == ProtocoloPasse::ESTADO)
            linha += QStringLiteral(" estado %1").arg(modelo_.estado);
        log(linha);
        // When the announced version differs from the configuration we hold, say 7 against 6, the
        // state is asked for again, but only while the player is in the hall or has the window
        // open.
        if (tipo == ProtocoloPasse::RESULTADO)
            tratarResultado(r);
        else if (tipo == ProtocoloPasse::ABERTO && modelo_.aberto() && modelo_.versaoServidor != modelo_.versaoConfig
                 && (noSalao_ || janela_))
            pedirEstado();
        atualizarIcone();
    } catch (const std::exception& e) {
        log(QStringLiteral("passe: erro ao ler o 765: ") + QString::fromStdString(e.what())
            + QStringLiteral("\n(em ProtocoloPasse::ler)"));
    }
    // The game reads the same packet after us: it finds it where it was.
    if (antes.isValid())
        pacote->setProperty("position", antes);
}

// --- The column of hall icons ---

void Passe::ligarColuna()
{
    // The timer places the icon even without the column's events, so a failure here is logged and
    // the hall entry goes on.
    try {
        QObject* gerente = instancia(GameName::HallIconManager, "instance");
        if (!gerente)
            throw ErroPasse(QStringLiteral("sem %1").arg(QLatin1String(GameName::HallIconManager)));
        QObject* modelo = gerente->property("model").value<QObject*>();
        // Keeping the model already hooked avoids a second connection to it; a new one replaces
        // the old.
        if (!modelo || modelo == modeloColuna_)
            return;
        soltarColuna();
        // Connected after the column's own view, so its layout is done when this runs.
        if (!connect(modelo, EVENTO_COLUNA, this, SLOT(aoMudarColuna())))
            throw ErroPasse(QStringLiteral("o modelo da coluna nao tem updateLeftIconView"));
        modeloColuna_ = modelo;
    } catch (const std::exception& e) {
        log(QStringLiteral("passe: sem os eventos da coluna da esquerda do salao (") + QString::fromStdString(e.what())
            + ')');
    }
}

void Passe::soltarColuna()
{
    if (modeloColuna_)
        disconnect(modeloColuna_, EVENTO_COLUNA, this, SLOT(aoMudarColuna()));
    modeloColuna_.clear();
}

void Passe::aoMudarColuna()
{
    if (encerrado_)
        return;
    try {
        atualizarIcone();
    } catch (const std::exception& e) {
        log(QStringLiteral("passe: icone: ") + QString::fromStdString(e.what()));
    }
}

// --- The icon ---

void Passe::atualizarIcone()
{
    // Called from the timer, the column's events and packet replies, so it must be repeatable: it
    // makes the icon only when there is none and otherwise just moves it.
    if (!noSalao_ || encerrado_)
        return;
    if (!modelo_.aberto()) {
        tirarIcone();
        // An unknown state (-1) hides the icon but leaves the window alone; only a known closed
        // season (0) closes it.
        if (modelo_.estado == 0)
            fecharJanela();
        return;
    }
    QObject* camadas = instancia(GameName::LayerManager);
    Node* camada4 = qobject_cast<Node*>(GameSpace::call<QObject*>(camadas, "getLayerByType", nullptr, 4));
    // Without the layer there is nowhere to put the icon, so this gives up quietly and the next
    // timer tick tries again.
    if (!camada4)
        return;
    if (!icone_) {
        icone_ = new PasseIcone(arte(QStringLiteral("salao")));
        QPointer<Passe> eu(this);
        icone_->on(PointerType::Click, [eu](PointerEvent&) {
            if (!eu || eu->encerrado_)
                return;
            eu->som();
            eu->abrir(0);
        });
    }
    // On top when it arrives; later the game's own notices may stand over it.
    if (icone_->parentNode() != camada4)
        camada4->addChild(icone_);
    Node* camada3 = qobject_cast<Node*>(GameSpace::call<QObject*>(camadas, "getLayerByType", nullptr, 3));
    const PasseIcone::Local l = PasseIcone::calcular(camada3, camada4);
    icone_->setPos(l.ponto);
    // The reason and the coordinates together form a key, so the log gets a line when the place
    // changes rather than one every second.
    const QString local = l.motivo + QString::number(l.ponto.x()) + ',' + QString::number(l.ponto.y());
    if (local != ultimoLocal_) {
        ultimoLocal_ = local;
        log(QStringLiteral("passe: icone no salao em (%1,%2), ").arg(l.ponto.x()).arg(l.ponto.y()) + l.motivo);
    }
}

void Passe::tirarIcone()
{
    // The member is cleared before the icon is destroyed, so code that runs during destroy sees no
    // icon. The listeners go first, so no click reaches a dying icon.
    if (PasseIcone* i = icone_) {
        icone_.clear();
        i->clearListeners();
        i->destroy();
    }
    ultimoLocal_.clear();
}

// --- The window ---

void Passe::abrir(int aba)
{
    if (encerrado_)
        return;
    try {
        if (!modelo_.aberto()) {
            aviso(QStringLiteral("O Passe de Batalha não está aberto agora."));
            return;
        }
        // There is one window at most; opening again only switches its tab and sends no new
        // request.
        if (janela_) {
            GameSpace::invoke(janela_.data(), "mostrarAba", aba);
            return;
        }
        if (!fabricaJanela_)
            throw ErroPasse(QStringLiteral("a janela do passe nao esta no modulo"));
        Node* j = fabricaJanela_(*this, aba);
        if (!j)
            throw ErroPasse(QStringLiteral("a janela do passe nao foi feita"));
        // Stored before it joins the layer, because fecharJanela works on janela_ and must be able
        // to dispose of the window if the layer call fails.
        janela_ = j;
        QObject* camadas = instancia(GameName::LayerManager);
        if (!GameSpace::invoke(camadas, "addToLayer", static_cast<QObject*>(j), 3, false, 2, true)) {
            fecharJanela();
            throw ErroPasse(QStringLiteral("sem o LayerManager do jogo"));
        }
        pedirEstado();
    } catch (const std::exception& e) {
        log(QStringLiteral("passe: abrir: ") + QString::fromStdString(e.what()) + QStringLiteral("\n(em Passe::abrir)"));
    }
}

void Passe::fecharJanela()
{
    Node* j = janela_;
    if (!j)
        return;
    // Cleared before dispose, which calls janelaFechou: that call then matches nothing, and a
    // nested fecharJanela returns at once.
    janela_.clear();
    // destroy is the fallback for a window whose dispose could not be invoked.
    if (!GameSpace::invoke(j, "dispose"))
        j->destroy();
}

void Passe::janelaFechou(QObject* janela)
{
    // A late notice from an earlier window must not clear the pointer to a newer one, so the
    // sender is compared first.
    if (janela && janela == janela_.data())
        janela_.clear();
}
