// The player's actions on the pass, with their checks and messages.
#include "ContinuacaoPasse.h"
#include "FormatoPasse.h"
#include "Passe.h"
#include "ProtocoloPasse.h"
#include "runtime/ClassSpace.h"
#include "runtime/ModuleServices.h"
#include "sdk/GameSpace.h"
#include "sdk/Names.h"

namespace {
const QString NADA_PARA_PEGAR = QStringLiteral("Nada para pegar agora.");

// Only supplies text when the server's reply has no message of its own (see tratarResultado). A
// code without a case gets the generic "try again" line, so an unknown code still shows something.
QString textoDoCodigo(int codigo)
{
    switch (codigo) {
    case 0: return QStringLiteral("Pronto!");
    case 1: return NADA_PARA_PEGAR;
    case 2: return QStringLiteral("A temporada do passe está fechada.");
    case 3: return QStringLiteral("Precisa do Passe Herói ou do Passe Lenda.");
    case 4: return QStringLiteral("Cupons insuficientes.");
    case 5: return QStringLiteral("Sua mochila está trancada: destranque e tente de novo.");
    case 6: return QStringLiteral("Você já tem esse passe.");
    case 7: return QStringLiteral("Limite da loja do passe atingido.");
    case 8: return QStringLiteral("Pontos do Passe insuficientes.");
    case 9: return QStringLiteral("Isso está desligado nesta temporada.");
    case 10: return QStringLiteral("Seu nível ainda é baixo para isso.");
    default: return QStringLiteral("Não deu certo agora. Tente de novo.");
    }
}

QString erro(const std::exception& e)
{
    return QString::fromStdString(e.what());
}
}  // namespace

// Widens the values to double because that is what ProtocoloPasse::enviar takes; it cuts them back
// to 32-bit ints before writing. A failed send throws, so callers need a try block around this or
// must run inside a callback that has one.
void Passe::enviar(int sub, const QList<qint64>& valores)
{
    QList<double> v;
    for (qint64 i : valores)
        v.append(double(i));
    ProtocoloPasse::enviar(espaco_, [this](const QString& l) { log(l); }, sub, v);
}

// One shared time window for the actions that call it. A true answer uses the window up, so
// callers run the checks that may refuse the action first and ask this last.
bool Passe::liberarAcao()
{
    const qint64 agora = servicos_ ? servicos_->now() : 0;
    if (agora - ultimaAcao_ < ESPERA_ACAO_MS)
        return false;
    ultimaAcao_ = agora;
    return true;
}

void Passe::pedirEstado()
{
    if (encerrado_)
        return;
    try {
        // Sends the version that lerConfiguracao stored with the last configuration reply.
        enviar(ProtocoloPasse::PEDIR_ESTADO, {modelo_.versaoConfig});
    } catch (const std::exception& e) {
        log(QStringLiteral("passe: pedirEstado: ") + erro(e));
    }
}

void Passe::pedirLoja()
{
    if (encerrado_)
        return;
    try {
        enviar(ProtocoloPasse::PEDIR_LOJA);
    } catch (const std::exception& e) {
        log(QStringLiteral("passe: pedirLoja: ") + erro(e));
    }
}

void Passe::pegarNiveis()
{
    if (encerrado_)
        return;
    // Checked against the local model before liberarAcao, so a click with nothing to collect
    // neither sends a packet nor uses up the window.
    if (!modelo_.temNivelParaPegar()) {
        aviso(NADA_PARA_PEGAR);
        return;
    }
    if (!liberarAcao())
        return;
    try {
        enviar(ProtocoloPasse::PEGAR_NIVEIS, {modelo_.temPremium() ? 2 : 1});
    } catch (const std::exception& e) {
        log(QStringLiteral("passe: pegarNiveis: ") + erro(e));
    }
}

// An empty list is allowed as long as the model has a ready mission; the packet then carries just
// the count 0.
void Passe::pegarMissoes(const QList<int>& ids)
{
    if (encerrado_)
        return;
    if (ids.isEmpty() && modelo_.missoesProntas().isEmpty()) {
        aviso(QStringLiteral("Nenhuma missão pronta para receber."));
        return;
    }
    if (!liberarAcao())
        return;
    // The count goes first, then the ids: {12, 15} is sent as 2, 12, 15.
    QList<qint64> v{qint64(ids.size())};
    for (int id : ids)
        v.append(id);
    try {
        enviar(ProtocoloPasse::PEGAR_MISSOES, v);
    } catch (const std::exception& e) {
        log(QStringLiteral("passe: pegarMissoes: ") + erro(e));
    }
}

void Passe::comprarNaLoja(const ItemLojaPasse& it, int qtd)
{
    // The closed check comes first so that a closed pass leaves the action window untouched.
    if (encerrado_ || !liberarAcao())
        return;
    try {
        // A quantity of zero or less is sent as 1.
        enviar(ProtocoloPasse::COMPRAR_LOJA, {it.lojaId, std::max(1, qtd)});
    } catch (const std::exception& e) {
        log(QStringLiteral("passe: comprarNaLoja: ") + erro(e));
    }
}

void Passe::comprarNivel()
{
    if (encerrado_)
        return;
    // Copied now, so the price shown in the question and the amount checked afterwards stay the
    // same even if a state reply changes the model while the dialog is open.
    const int preco = modelo_.precoNivel;
    QPointer<Passe> eu(this);
    confirmar(QStringLiteral("Comprar 1 nível do passe por ") + FormatoPasse::milhar(preco) + QStringLiteral(" cupons?"),
              [eu, preco] {
                  if (!eu)
                      return;
                  // The order is question, money check, send. A throw from enviar in the last step
                  // is caught by the continuation that verificarDinheiro builds.
                  eu->verificarDinheiro(preco, [eu] {
                      if (eu)
                          eu->enviar(ProtocoloPasse::COMPRAR_NIVEL, {1});
                  });
              });
}

void Passe::pedirAtivacao(int tipo)
{
    if (encerrado_)
        return;
    const ModeloPasse& m = modelo_;
    if (m.soResgate() || !m.aberto()) {
        aviso(QStringLiteral("A temporada terminou: agora só dá para pegar os prêmios."));
        return;
    }
    // Any premium blocks a request for the lower pass, but only Lenda blocks a request for Lenda,
    // so a Herói holder can still move up.
    if ((tipo != LENDA && m.temPremium()) || (tipo == LENDA && m.premium == LENDA)) {
        aviso(QStringLiteral("Você já tem o ") + m.nomePremium() + '.');
        return;
    }
    const bool lenda = tipo == LENDA;
    const QString nome = lenda ? QStringLiteral("Passe Lenda") : QStringLiteral("Passe Herói");
    const bool subida = lenda && m.premium == HEROI;
    const int cartao = lenda ? m.cartaoLenda : m.cartaoHeroi;
    // Moving up costs the difference: with Herói at 500 and Lenda at 1200, a Herói holder pays 700
    // and anyone else pays 1200.
    const int preco = lenda ? m.precoLenda - (subida ? m.precoHeroi : 0) : m.precoHeroi;
    const int pedido = lenda ? LENDA : HEROI;
    QPointer<Passe> eu(this);
    // Shared by the card path and the coupon path. The window is taken here, at the moment of
    // sending, so opening a question and cancelling it does not use it up.
    auto ativar = [eu, pedido] {
        if (eu && eu->liberarAcao())
            eu->enviar(ProtocoloPasse::ATIVAR_PREMIUM, {pedido});
    };
    // A card id of 0 means there is no card to look for. This path skips the money check, and the
    // packet is the same as on the coupon path: it carries only the requested pass.
    if (cartao != 0 && temNaMochila(cartao)) {
        confirmar(QStringLiteral("Você tem o cartão de ativação do ") + nome
                      + QStringLiteral(" na mochila.\nEle será usado no lugar dos cupons (nenhum cupom será cobrado).\n\nAtivar o ")
                      + nome + QStringLiteral(" agora?"),
                  ativar);
        return;
    }
    // Comes after the card path because a card needs no price. It asks for the state again and
    // stops; the activation is not resumed when the reply arrives.
    if (preco <= 0) {
        aviso(QStringLiteral("O preço do passe ainda não chegou. Tente de novo em instantes."));
        pedirEstado();
        return;
    }
    const QString pergunta =
        (subida ? QStringLiteral("Subir para o Passe Lenda por ") + FormatoPasse::milhar(preco)
                      + QStringLiteral(" cupons (a diferença do Passe Herói)?")
                : QStringLiteral("Ativar o ") + nome + QStringLiteral(" por ") + FormatoPasse::milhar(preco)
                      + QStringLiteral(" cupons?"))
        + QStringLiteral("\n\nL.Coupon não vale.");
    // Here the money check comes before the question, the reverse of comprarNivel.
    verificarDinheiro(preco, [eu, pergunta, ativar] {
        if (eu)
            eu->confirmar(pergunta, ativar);
    });
}

// Runs `seguir` only when the continuation object handed to the game is called back. The go-ahead
// comes through that object, not through the bool that checkMoney returns.
void Passe::verificarDinheiro(int valor, std::function<void()> seguir)
{
    QObject* dinheiro = instancia(GameName::CheckMoneyUtils, "instance");
    if (!dinheiro) {
        log(QStringLiteral("passe: sem o CheckMoneyUtils do jogo"));
        return;
    }
    // Only the latest check may still go on: an older one the game never answered is dropped.
    if (continuacao_)
        continuacao_->cancelar();
    QPointer<Passe> eu(this);
    auto* c = new ContinuacaoPasse(
        [eu, seguir](int) {
            // Tested again at callback time, since the pass may have been destroyed or closed
            // after the check began.
            if (!eu || eu->encerrado_)
                return;
            // Qt does not support exceptions leaving a slot, so a failed send has to end here as a
            // log line.
            try {
                seguir();
            } catch (const std::exception& e) {
                eu->log(QStringLiteral("passe: confirmar: ") + erro(e));
            }
        },
        this);
    // Stored before the call because the direct invocation may answer from inside checkMoney, and
    // a new check started from there must find this one.
    continuacao_ = c;
    bool pode = false;
    // The method is looked up at run time by name and argument types, so a changed type or order
    // here makes invokeMethod return false.
    if (!QMetaObject::invokeMethod(dinheiro, "checkMoney", Qt::DirectConnection, Q_RETURN_ARG(bool, pode),
                                   Q_ARG(bool, false), Q_ARG(int, valor), Q_ARG(QObject*, c),
                                   Q_ARG(QString, QStringLiteral("continuar"))))
        log(QStringLiteral("passe: o CheckMoneyUtils do jogo nao tem checkMoney"));
}

// Adds up the counts of both bags. With no player object the answer is false, which sends
// pedirAtivacao down the coupon path.
bool Passe::temNaMochila(int templateId) const
{
    QObject* jogador = instancia(GameName::PlayerManager);
    QObject* eu = jogador ? jogador->property("Self").value<QObject*>() : nullptr;
    if (!eu)
        return false;
    int n = 0;
    for (const char* bolsa : {"Bag", "PropBag"}) {
        QObject* b = eu->property(bolsa).value<QObject*>();
        n += GameSpace::call<int>(b, "getItemCountByTemplateId", 0, templateId);
    }
    return n > 0;
}

// When the game's tip cannot be shown, the text goes to the log instead of being lost.
void Passe::aviso(const QString& msg)
{
    QObject* dicas = classe(QString::fromLatin1(GameName::MessageTipManager));
    QObject* dica = GameSpace::call<QObject*>(dicas, "getInstance", nullptr);
    if (!GameSpace::invoke(dica, "show", msg))
        log(QStringLiteral("passe: aviso: ") + msg);
}

void Passe::som()
{
    GameSpace::invoke(instancia(GameName::SoundManager, "instance"), "play", QStringLiteral("008"));
}

// Opens the game's own alert and returns at once; `aoConfirmar` runs later, from the alert's
// response. If the alert cannot be opened, the action is dropped and only logged.
void Passe::confirmar(const QString& msg, std::function<void()> aoConfirmar)
{
    QObject* alertas = instancia(GameName::AlertManager);
    QObject* alerta = nullptr;
    if (!alertas
        || !QMetaObject::invokeMethod(alertas, "simpleAlert", Qt::DirectConnection, Q_RETURN_ARG(QObject*, alerta),
                                      Q_ARG(QString, QStringLiteral("Passe de Batalha")), Q_ARG(QString, msg),
                                      Q_ARG(QString, QStringLiteral("Confirmar")), Q_ARG(QString, QStringLiteral("Cancelar")),
                                      Q_ARG(bool, true), Q_ARG(bool, false), Q_ARG(bool, true), Q_ARG(int, 2))
        || !alerta) {
        log(QStringLiteral("passe: sem o aviso do jogo (%1)")
                .arg(alertas ? QStringLiteral("simpleAlert nao abriu") : QStringLiteral("sem o AlertManager")));
        return;
    }
    QPointer<Passe> eu(this);
    auto* resposta = new ContinuacaoPasse(
        [eu, aoConfirmar](int codigo) {
            if (!eu || eu->encerrado_)
                return;
            // Played before the code is examined, so declining also makes the sound.
            eu->som();
            // Only codes 2 and 3 go on to the action; any other answer ends here.
            if (codigo != 3 && codigo != 2)
                return;
            try {
                aoConfirmar();
            } catch (const std::exception& e) {
                eu->log(QStringLiteral("passe: confirmar: ") + erro(e));
            }
        },
        this);
    // The receiver is a child of the pass and would otherwise stay until the pass dies; this ties
    // its life to the alert.
    connect(alerta, &QObject::destroyed, resposta, &QObject::deleteLater);
    // The string form is needed because the alert is known only as a QObject. A missing signal
    // shows up as a failed connect at run time, not as a build error.
    if (!connect(alerta, SIGNAL(response(int)), resposta, SLOT(responder(int))))
        log(QStringLiteral("passe: sem o aviso do jogo (o alerta nao tem response)"));
}

void Passe::tratarResultado(const ResultadoPasse& r)
{
    const QString texto = r.mensagem.isEmpty() ? textoDoCodigo(r.codigo) : r.mensagem;
    // The recharge question replaces the plain notice, which is used only when the frame could not
    // be opened.
    if (r.codigo == ProtocoloPasse::SEM_CUPONS) {
        QObject* saida = classe(QString::fromLatin1(GameName::LeavePageManager));
        QObject* alerta = GameSpace::call<QObject*>(saida, "showFillFrame", nullptr,
                                                    texto + QStringLiteral("\nDeseja recarregar cupons?"));
        if (!alerta)
            aviso(texto);
        return;
    }
    aviso(texto);
    // Only a successful activation closes the dialog; after a refusal it stays open. `janela_` may
    // be null when the reply arrives.
    if (r.codigo == ProtocoloPasse::OK && r.acao == ProtocoloPasse::ATIVAR_PREMIUM && janela_)
        GameSpace::invoke(janela_.data(), "fecharDialogo");
}
