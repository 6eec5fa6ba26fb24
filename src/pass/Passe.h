#pragma once
#include "ModeloPasse.h"
#include "runtime/ClassSpace.h"
#include "runtime/Clock.h"
#include "runtime/ModuleServices.h"
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class ContinuacaoPasse;
class Node;
class PasseIcone;

// The battle pass's controller inside the running game: its hall presence
// (told by the hall toolbar), the packet listener on the game's socket, the
// one model, the hall icon, the window and every player action with its
// confirmation, money check, throttle and messages.
//
// It is the class object of "vornak.pass.Passe" in the session's space, so
// its state lives and ends with the session: find it with Passe::de(space).
// Nothing here reaches the game but through the space, by qualified name.
class Passe : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "vornak.pass.Passe")
    Q_PROPERTY(QObject* modelo READ modeloObjeto)
    Q_PROPERTY(bool noSalao READ noSalao)
    Q_PROPERTY(QObject* janelaAberta READ janelaObjeto)
    Q_PROPERTY(QObject* icone READ iconeObjeto)
public:
    static constexpr const char* NOME = "vornak.pass.Passe";
    static constexpr qint64 VIGIA_MS = 1000;     // the icon's watch while in the hall
    static constexpr qint64 ESPERA_ACAO_MS = 700;  // throttle of claims, purchases and activations
    static constexpr int HEROI = 1;
    static constexpr int LENDA = 2;

    // How the window is made: with this controller (its model is
    // passe.modelo()) and the first tab. The window is a Node that offers
    // the invokables mostrarAba(int), fecharDialogo() and dispose(), and its
    // dispose() calls passe.janelaFechou(itself).
    using FabricaJanela = std::function<Node*(Passe& passe, int aba)>;
    // The pass's pictures by name ("salao" for the hall icon); a null image
    // when there is none.
    using FabricaArte = std::function<QImage(const QString& nome)>;

    Passe(ClassSpace* espaco, ModuleServices* servicos);
    ~Passe() override;

    // Defines the pass's classes in `espaco` (the controller's class object
    // first); answers the names that could not be defined.
    static QStringList definir(ClassSpace& espaco, ModuleServices& servicos);
    static QStringList classes();
    // The controller in force in `espaco`, or null.
    static Passe* de(const ClassSpace* espaco);

    void setFabricaJanela(FabricaJanela f) { fabricaJanela_ = std::move(f); }
    void setFabricaArte(FabricaArte f) { fabricaArte_ = std::move(f); }
    QImage arte(const QString& nome) const;

    ModeloPasse& modelo() { return modelo_; }
    const ModeloPasse& modelo() const { return modelo_; }
    ClassSpace* espaco() const { return espaco_; }
    ModuleServices* servicos() const { return servicos_; }
    bool noSalao() const { return noSalao_; }
    Node* janelaAberta() const;
    PasseIcone* icone() const;
    QObject* modeloObjeto() { return &modelo_; }
    QObject* janelaObjeto() const;
    QObject* iconeObjeto() const;

    // Hall presence, from the hall toolbar's show and dispose.
    Q_INVOKABLE void entrouNoSalao(QObject* barra = nullptr);
    Q_INVOKABLE void saiuDoSalao();

    // Requests.
    Q_INVOKABLE void pedirEstado();
    Q_INVOKABLE void pedirLoja();

    // Player actions.
    Q_INVOKABLE void pegarNiveis();
    // An empty list claims every ready mission.
    void pegarMissoes(const QList<int>& ids);
    void comprarNaLoja(const ItemLojaPasse& it, int qtd);
    Q_INVOKABLE void comprarNivel();
    // 1 Hero, 2 Legend.
    Q_INVOKABLE void pedirAtivacao(int tipo);

    // Helpers the window and the tabs share.
    Q_INVOKABLE bool temNaMochila(int templateId) const;
    Q_INVOKABLE void aviso(const QString& msg);
    Q_INVOKABLE void som();
    // The game's yes/no alert titled "Passe de Batalha"; runs aoConfirmar on yes.
    void confirmar(const QString& msg, std::function<void()> aoConfirmar);
    void log(const QString& linha) const;

    // The window.
    Q_INVOKABLE void abrir(int aba = 0);
    Q_INVOKABLE void fecharJanela();
    Q_INVOKABLE void janelaFechou(QObject* janela);

    // Where the icon is (and whether it shows), computed again.
    Q_INVOKABLE void atualizarIcone();

    // Ends everything: the watch, the listeners, the icon, the window.
    // Nothing runs afterwards; the session's end calls it through the
    // class object's destruction.
    void encerrar();
    bool encerrado() const { return encerrado_; }

private slots:
    void aoReceber(QObject* pacote);
    void aoMudarColuna();

private:
    void ouvirSocket();
    void soltarSocket();
    void ligarColuna();
    void soltarColuna();
    void tirarIcone();
    void tratarResultado(const ResultadoPasse& r);
    bool liberarAcao();
    void verificarDinheiro(int valor, std::function<void()> seguir);
    void enviar(int sub, const QList<qint64>& valores = {});
    QObject* instancia(const char* nome, const char* campo = "Instance") const;
    QObject* classe(const QString& nome) const;

    QPointer<ClassSpace> espaco_;
    QPointer<ModuleServices> servicos_;
    ModeloPasse modelo_;
    bool noSalao_ = false;
    bool encerrado_ = false;
    QPointer<Node> janela_;
    QPointer<PasseIcone> icone_;
    Handle vigia_;
    bool vigiaFeito_ = false;
    QPointer<QObject> socketOuvido_;
    QPointer<QObject> modeloColuna_;
    QString ultimoLocal_;
    qint64 ultimaAcao_ = -10000;
    QPointer<ContinuacaoPasse> continuacao_;
    FabricaJanela fabricaJanela_;
    FabricaArte fabricaArte_;
};
