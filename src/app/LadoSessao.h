#pragma once
#include "app/OrcamentoMemoria.h"
#include "net/Servidor.h"
#include "runtime/ClassSpace.h"
#include "runtime/Clock.h"
#include "session/AnfitriaoSessao.h"
#include "session/ControleFps.h"
#include <QPointer>
#include <memory>

#include "app/screens/TelaQueda.h"
#include "session/TelaCarregamento.h"

class Sessao;
class AnfitriaoLadoSessao;

// The controller's side of game sessions: the memory budget, at most one
// session with its loading and disconnect screens, the frame-rate governor,
// the app's own class space and the bridge of the run.
class LadoSessao : public AnfitriaoSessao {
public:
    explicit LadoSessao(AnfitriaoLadoSessao& app);
    ~LadoSessao() override;
    LadoSessao(const LadoSessao&) = delete;
    LadoSessao& operator=(const LadoSessao&) = delete;

    void lerMemoriaAparelho() { orcamento_.lerMemoriaAparelho(); }
    // True when another entry would not fit: the "Abra o app de novo" alert is open.
    bool memoriaCheia();
    void iniciarSessao(const Servidor& servidor, const QString& chave);
    void mostrarQueda(Sessao* sessao, const QString& tipo, const QString& mensagem);
    void encerrarSessao(const QString& motivo);
    void registrarMemoriaDepois();

    bool temSessao() const { return sessao_ != nullptr; }
    Sessao* sessao() const { return sessao_.get(); }
    TelaQueda* janelaQueda() const { return janelaQueda_; }
    const OrcamentoMemoria& orcamento() const { return orcamento_; }
    OrcamentoMemoria& orcamento() { return orcamento_; }
    TelaCarregamento* carregando() const { return carregamento_; }
    // Lays the loading screen out again (size changes).
    void remontarCarregamento();
    void encerrar();

    // AnfitriaoSessao
    Stage& palco() override;
    ControleFps& fps() override { return *fps_; }
    ClassSpace* espacoApp() override { return &espaco_; }
    PonteDoApp& ponteDoApp() override { return ponte_; }
    void mostrarCarregamento(TelaCarregamento* tela) override;
    void modoJogo(bool ligado) override;
    bool eDoApp(const QObject* objeto) const override;

private:
    AnfitriaoLadoSessao& app_;
    ClassSpace espaco_{nullptr, QStringLiteral("app")};
    std::unique_ptr<ControleFps> fps_;
    OrcamentoMemoria orcamento_;
    PonteDoApp ponte_;
    std::unique_ptr<Sessao> sessao_;
    QPointer<TelaQueda> janelaQueda_;
    QPointer<TelaCarregamento> carregamento_;
    Handle depois3_, depois9_;
    bool encerrado_ = false;
};
