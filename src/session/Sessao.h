#pragma once
#include "net/Servidor.h"
#include "runtime/ClassSpace.h"
#include "runtime/Clock.h"
#include "runtime/Module.h"
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class AnfitriaoSessao;
class Node;
class TelaCarregamento;

// One run of the game inside the app: the loading screen, the injection
// module in a fresh child space (so the app's versions of some game classes
// win), the hooks, the local bridge, the game's loader module downloaded or
// revalidated, loaded and placed beneath the app, the game's stage kept at
// 1000 x 600, one report of the game's exit or silent drop, and at the end
// everything released and the memory cost measured. A session never ends
// itself: the controller ends it.
class Sessao : public QObject {
    Q_OBJECT
public:
    static constexpr int LARGURA = 1000;
    static constexpr int ALTURA = 600;
    static constexpr qint64 VIGIA_INJECAO_MS = 20000;
    static constexpr qint64 RESERVA_MS = 2000;

    static QString nomeInjecao();
    static QString arquivoCarregador();
    static const char* const MSG_INJECAO;
    static const char* const MSG_SEGURANCA;
    static const char* const MSG_ARQUIVO;
    static const char* const MSG_QUARENTENA;

    Sessao(AnfitriaoSessao& app, Servidor servidor, QString uhash, QString chave, QObject* parent = nullptr);
    ~Sessao() override;

    std::function<void(const QString& tipo, const QString& mensagem)> aoCair;
    std::function<void(const QString& mensagem)> aoErro;

    // Tests put other injection bytes; empty: the ones built into the app.
    void usarInjecao(const QByteArray& bytes) { injecaoBytes_ = bytes; }

    void iniciar();
    void corrigirStageReferance();
    void simularQueda();
    void encerrar(const QString& motivo);

    double custoMb() const { return custoMb_; }
    const Servidor& servidor() const { return servidor_; }
    bool encerrada() const { return encerrada_; }
    bool injecaoPronta() const { return injecaoPronta_; }
    ClassSpace* dominio() const { return dominio_.get(); }
    Node* jogo() const { return jogo_; }
    TelaCarregamento* telaCarga() const { return telaCarga_; }
    Module* carregadorInjecao() const { return injecao_.get(); }
    Module* carregadorJogo() const { return carregador_.get(); }

public slots:
    // tipo "queda" (forced out, dropped) or "login" (left to its login page).
    void jogoSaiu(const QString& tipo, const QString& mensagem);

private slots:
    void socketFechou();

private:
    void injecaoCarregada();
    void injecaoFalhou(const QString& motivo);
    void baixarCarregador();
    void abrirCarregador(const QByteArray& bytes, bool doCache);
    void carregadorAberto();
    bool moduloPodeAbrir(const ModuleCheck& modulo, QString* porque);
    void limparMarca();
    void erro(const QString& mensagem);
    void pararSons();
    QObject* classe(const char* nome) const;
    void soltarModulos();

    AnfitriaoSessao& app_;
    Servidor servidor_;
    QString uhash_, chave_;
    QByteArray injecaoBytes_;
    std::unique_ptr<ClassSpace> dominio_;
    std::unique_ptr<Module> injecao_, carregador_;
    QPointer<Node> jogo_;
    QPointer<TelaCarregamento> telaCarga_;
    QPointer<QObject> classeStageReferance_;
    bool iniciada_ = false;
    bool encerrada_ = false;
    bool saidaAvisada_ = false;
    bool injecaoPronta_ = false;
    bool baixarInteiro_ = false;
    bool quarentena_ = false;
    bool marcado_ = false;
    // A download is kept on the device only once its module has opened.
    std::optional<std::pair<QByteArray, QString>> guardarAoAbrir_;
    qint64 inicio_ = 0;
    qint64 memoriaAntes_ = 0;
    double custoMb_ = 0;
    Handle vigia_, reserva_, quadro_;
    int ouvinteResize_ = -1;
    std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
};
