/*
 * Runs game sessions one at a time: iniciarSessao ends the old session, counts the entry and
 * starts the new one, whose callbacks lead to the disconnect window or back to the start screen.
 * Each end goes through encerrarSessao, which passes the session's cost to the memory budget,
 * leaves game mode and schedules the memory log lines. iniciarSessao does not consult the budget
 * itself, so memoriaCheia has to be asked before it.
 */
#include "app/LadoSessao.h"
#include "app/AnfitriaoLadoSessao.h"
#include "app/EstadoConta.h"
#include "app/screens/Janela.h"
#include "app/screens/Tela.h"
#include "app/screens/TelaQueda.h"
#include "base/Log.h"
#include "base/TempoClasse.h"
#include "runtime/Device.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "session/Sessao.h"
#include "session/TelaCarregamento.h"
#include "ui/Animacao.h"
#include "ui/Fundo.h"

LadoSessao::LadoSessao(AnfitriaoLadoSessao& app) : app_(app)
{
    espaco_.setLogSink([](const QString& l) { Log::info(QStringLiteral("classes: ") + l); });
    TelaCarregamento::registrar(espaco_);
    TempoClasse::registrar(espaco_);
    // espaco_ is declared before fps_, so the class space handed over here is destroyed after the
    // governor.
    fps_ = std::make_unique<ControleFps>(app_.palco(), &espaco_);
}

LadoSessao::~LadoSessao() { encerrar(); }

void LadoSessao::encerrar()
{
    if (encerrado_)
        return;
    encerrarSessao(QStringLiteral("fim do app"));
    encerrado_ = true;
    // encerrarSessao above may just have set these two timers, so they are cancelled after it, not
    // before.
    depois3_.cancel();
    depois9_.cancel();
    fps_->encerrar();
}

Stage& LadoSessao::palco() { return app_.palco(); }

bool LadoSessao::eDoApp(const QObject* objeto) const { return objeto && objeto == app_.raiz(); }

bool LadoSessao::memoriaCheia()
{
    if (!orcamento_.memoriaCheia())
        return false;
    app_.abrirJanela(Janela::aviso(
        QStringLiteral("Abra o app de novo"),
        QStringLiteral("Para entrar de novo com o jogo leve, feche o Vornak e abra outra vez. As suas contas continuam salvas."),
        {{QStringLiteral("Agora não"), Botao::Tipo::Normal, nullptr},
         {QStringLiteral("Fechar o app"), Botao::Tipo::Ouro, [] { Runtime::device().exit(0); }}},
        QStringLiteral("alerta"), true));
    return true;
}

void LadoSessao::iniciarSessao(const Servidor& servidor, const QString& chave)
{
    if (encerrado_)
        return;
    encerrarSessao(QStringLiteral("nova sessao"));
    if (Tela* t = app_.telaAtual())
        t->setChildrenInteractive(false);
    sessao_ = std::make_unique<Sessao>(*this, servidor, app_.conta().uhash(), chave);
    orcamento_.contarEntrada();
    Sessao* s = sessao_.get();
    // The raw pointer lets mostrarQueda tell whether a report comes from the session still held.
    // Both callbacks are set before iniciar, so that a failure during the start finds them in
    // place.
    s->aoCair = [this, s](const QString& tipo, const QString& mensagem) { mostrarQueda(s, tipo, mensagem); };
    s->aoErro = [this](const QString& mensagem) {
        encerrarSessao(QStringLiteral("erro"));
        app_.mostrarInicio();
        app_.aviso(QStringLiteral("Não foi possível abrir o jogo"), mensagem);
    };
    s->iniciar();
}

void LadoSessao::mostrarCarregamento(TelaCarregamento* tela)
{
    carregamento_ = tela;
    const QRect s = app_.seguro();
    tela->montar(app_.palco().width(), app_.palco().height(), QRectF(s));
    tela->setAlpha(0);
    app_.camadaCarga()->addChild(tela);
    OpcoesAnimacao op;
    op.fim = [this] {
        // The session can end during the 0.35 s fade. Without this test the start screen shown
        // after an error would be taken away again.
        if (!sessao_)
            return;
        app_.trocarTela(nullptr);
        if (Fundo* f = app_.fundo()) {
            f->desligar();
            f->setVisible(false);
        }
    };
    Animacao::para(tela, 0.35, {{QStringLiteral("alpha"), 1}}, op);
}

void LadoSessao::remontarCarregamento()
{
    if (carregamento_ && carregamento_->ativa())
        carregamento_->montar(app_.palco().width(), app_.palco().height(), QRectF(app_.seguro()));
}

void LadoSessao::modoJogo(bool ligado)
{
    app_.modoJogo(ligado);
    if (!ligado)
        fps_->setCarregando(false);
}

void LadoSessao::mostrarQueda(Sessao* sessao, const QString& tipo, const QString& mensagem)
{
    if (!sessao || sessao != sessao_.get())
        return;  // a report from a session already ended or replaced
    // Copied, because the reconnect callback still needs the server after encerrarSessao has given
    // the session up for deletion.
    const Servidor servidor = sessao->servidor();
    auto* t = new TelaQueda(tipo, mensagem, servidor.requestUrl);
    janelaQueda_ = t;
    t->aoEntrar = [this, servidor] {
        encerrarSessao(QStringLiteral("reconectar"));
        app_.mostrarInicio();
        app_.jogar(servidor, nullptr);
    };
    t->aoSair = [this] {
        encerrarSessao(QStringLiteral("sair apos a queda"));
        app_.mostrarInicio();
    };
    app_.abrirJanela(t);
}

void LadoSessao::encerrarSessao(const QString& motivo)
{
    if (!sessao_)
        return;
    // Emptying sessao_ first makes a nested call return at once and a late report fail the test in
    // mostrarQueda, while velha keeps the object alive for the steps below.
    std::unique_ptr<Sessao> velha = std::move(sessao_);
    velha->encerrar(motivo);
    orcamento_.sessaoCustou(velha->custoMb());
    modoJogo(false);
    if (janelaQueda_ && !janelaQueda_->fechando())
        janelaQueda_->fechar();
    janelaQueda_.clear();
    // Its callbacks may still be on the stack: freed on the next turn.
    velha.release()->deleteLater();
    registrarMemoriaDepois();
    orcamento_.lerMemoriaAparelho();
}

void LadoSessao::registrarMemoriaDepois()
{
    // Ending another session within the 9 s restarts both waits, so the lines measure from the
    // latest end.
    depois3_.cancel();
    depois9_.cancel();
    depois3_ = Runtime::clock().after(3000, [] { OrcamentoMemoria::registrarDepois(); });
    depois9_ = Runtime::clock().after(9000, [] { OrcamentoMemoria::registrarDepois(); });
}
