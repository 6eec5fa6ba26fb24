/*
 * Runs the window shown after a lost connection, from the first status query to the tap that
 * leaves it. The update kind starts a timer in its constructor; the timer asks for the status, and
 * the answer either starts the timer again or ends the wait and lays the card out anew. The card
 * is built wholly from the fields, so a rebuild shows the current state. Leaving by a button,
 * closing or destruction all pass through pararConsulta(), after which no answer changes the
 * window.
 */
#include "app/screens/TelaQueda.h"
#include "base/Log.h"
#include "base/Medidas.h"
#include "net/Api.h"
#include "runtime/Runtime.h"
#include "runtime/Shape.h"
#include "ui/Botao.h"
#include "ui/Desenho.h"
#include "ui/Painel.h"
#include "ui/Rotulo.h"
#include "ui/Texto.h"
#include <cmath>

namespace {
using M = Medidas;
constexpr double MARGEM = 22;  // dp inside the card
constexpr double ALTURA_BOTAO = 42;
constexpr double VOLTA_MS = 800;  // one turn of the spinner

const QString ATUALIZACAO = QStringLiteral("atualizacao");

void consultaPadrao(const QString& endereco, std::function<void(bool)> fim)
{
    // Of the three values in the answer only the first, whether the server is up, reaches the
    // callback.
    Api::estado(endereco, [fim](bool noAr, int, bool) { fim(noAr); });
}
}  // namespace

TelaQueda::TelaQueda(QString tipo, QString mensagem, QString enderecoEstado, Consulta consulta)
    : tipo_(std::move(tipo)), mensagem_(std::move(mensagem)), endereco_(std::move(enderecoEstado)),
      consulta_(consulta ? std::move(consulta) : Consulta(consultaPadrao))
{
    setName(QStringLiteral("queda"));
    setFechavel(false);
    // Any kind but "atualizacao" becomes "aviso", an empty one included, so later code needs just
    // one comparison.
    if (tipo_ != ATUALIZACAO)
        tipo_ = QStringLiteral("aviso");
    entrarLigado_ = tipo_ != ATUALIZACAO;
    // The first query goes out after one interval of 5000 ms, not at once.
    if (tipo_ == ATUALIZACAO)
        agendar();
}

TelaQueda::~TelaQueda() { pararConsulta(); }

QString TelaQueda::titulo() const
{
    return tipo_ == ATUALIZACAO ? QStringLiteral("Servidor recebendo atualização") : QStringLiteral("Aviso");
}

QString TelaQueda::texto() const
{
    if (tipo_ == ATUALIZACAO)
        return QStringLiteral("O servidor está recebendo uma atualização ou a sua internet caiu, e você foi "
                              "desconectado por alguns instantes. Assim que a conexão voltar, é só tocar em Entrar.");
    // The caller's message is used by "aviso" alone; an empty one falls back to a fixed sentence.
    return mensagem_.isEmpty() ? QStringLiteral("Você foi desconectado do servidor.") : mensagem_;
}

QString TelaQueda::textoEstado() const
{
    return deVolta_ ? QStringLiteral("Servidor de volta! Toque em Entrar.")
                    : QStringLiteral("Aguardando o servidor voltar…");
}

void TelaQueda::agendar()
{
    // Cancelling first keeps at most one query scheduled.
    timer_.cancel();
    timer_ = Runtime::clock().after(INTERVALO_MS, [this] { consultar(); });
}

void TelaQueda::consultar()
{
    // Without an address there is nothing to ask, so the server counts as back when the first
    // interval ends.
    if (endereco_.isEmpty()) {
        servidorVoltou();
        return;
    }
    esperandoResposta_ = true;
    // The answer may come after the polling stopped or the window died. The weak flag covers the
    // first case and the QPointer the second.
    std::weak_ptr<bool> vivo = vivo_;
    QPointer<TelaQueda> eu(this);
    consulta_(endereco_, [vivo, eu](bool noAr) {
        const auto v = vivo.lock();
        if (!v || !*v || !eu)
            return;
        eu->esperandoResposta_ = false;
        // One failed answer starts the count over: up, down, up, up gives 1, 0, 1, 2, and only the
        // last reaches VEZES_PARA_VOLTAR.
        eu->vezesNoAr_ = noAr ? eu->vezesNoAr_ + 1 : 0;
        if (eu->vezesNoAr_ >= VEZES_PARA_VOLTAR)
            eu->servidorVoltou();
        else
            eu->agendar();
    });
}

void TelaQueda::servidorVoltou()
{
    // Nothing clears deVolta_ again, so the return is handled once.
    if (deVolta_)
        return;
    Log::info(QStringLiteral("tela de queda: servidor de volta"));
    deVolta_ = true;
    entrarLigado_ = true;
    giro_.parar();
    // Laid out again: the status line loses its spinner and turns green, "Entrar" lights up and shines.
    if (larguraPx() > 0 && !fechando())
        montar(larguraPx(), alturaPx());
}

void TelaQueda::pararConsulta()
{
    giro_.parar();
    timer_.cancel();
    esperandoResposta_ = false;
    *vivo_ = false;
    // The old flag told answers in flight to stop; the new one starts false, so a query made later
    // would be ignored too. Polling does not resume on this object.
    vivo_ = std::make_shared<bool>(false);
}

void TelaQueda::fechar()
{
    pararConsulta();
    Janela::fechar();
}

void TelaQueda::tocarEntrar()
{
    if (!entrarLigado_ || fechando())
        return;
    Log::info(QStringLiteral("tela de queda: Entrar"));
    pararConsulta();
    // The callback is copied to a local before closing, so the call after fechar() does not depend
    // on the member.
    auto acao = aoEntrar;
    fechar();
    if (acao)
        Runtime::guard(acao);
}

void TelaQueda::tocarSair()
{
    // Unlike "Entrar", this button needs no enabled state: the player can leave while the server
    // is still down.
    if (fechando())
        return;
    Log::info(QStringLiteral("tela de queda: Sair"));
    pararConsulta();
    auto acao = aoSair;
    fechar();
    if (acao)
        Runtime::guard(acao);
}

void TelaQueda::montarCartao(double largura, double altura)
{
    Painel* c = cartao();
    Node* m = c->miolo();
    // The card leaves 32 dp of the window's width free and stays between 160 and 460 dp: a 360 dp
    // window gives 328, an 800 dp one 460.
    const double w = std::round(qMax<double>(M::px(160), qMin<double>(M::px(460), largura - M::px(32))));
    const double pad = M::px(MARGEM);
    const double cw = w - 2 * pad;
    const bool atualizacao = tipo_ == ATUALIZACAO;

    // Title row with its icon.
    const double tamIcone = M::px(22);
    const QString icone = atualizacao ? QStringLiteral("atualizar") : QStringLiteral("alerta");
    Shape* ic = Desenho::icone(icone, tamIcone, M::cor(atualizacao ? M::OURO : M::AVISO), 2);
    m->addChild(ic);
    Rotulo* t = Texto::criar(titulo(), 18, M::cor(M::TEXTO), QString::fromLatin1(M::CINZEL));
    t->setLarguraCaixa(qMax(1.0, cw - tamIcone - M::px(10)));
    m->addChild(t);
    const double alturaTitulo = qMax<double>(t->textHeight(), tamIcone);
    Texto::em(t, tamIcone + M::px(10), std::round((alturaTitulo - t->textHeight()) / 2));
    // The icon sits on the title's first line, also when the title wraps.
    const double primeiraLinha = t->textHeight() / qMax(1, t->lineCount());
    // Worked in pixels with a 22 px icon: a title of two 30 px lines is 60 high, its first line is
    // 30, and the icon lands at y = 4, centred on that line.
    ic->setPos(0, std::round((alturaTitulo - t->textHeight()) / 2 + (primeiraLinha - tamIcone) / 2));
    double y = alturaTitulo + M::px(10);

    Rotulo* corpo = Texto::criar(texto(), 14, M::cor(M::TEXTO_2), QString::fromLatin1(M::INTER),
                                 Text::Left, 0, 0, 3);
    corpo->setLarguraCaixa(cw);
    m->addChild(corpo);
    Texto::em(corpo, 0, y);
    y += corpo->textHeight();

    // The status line: spinner and text, for the update kind only.
    giro_.parar();
    // Only the update branch fills these again, so for "aviso" they stay null.
    girador_.clear();
    estado_.clear();
    if (atualizacao) {
        y += M::px(14);
        const double r = M::px(8);
        Shape* g = Desenho::girador(r, M::cor(M::AVISO), M::cor(M::TEXTO_2), M::px(2));
        m->addChild(g);
        g->setPos(r, y + r);
        girador_ = g;
        Rotulo* e = Texto::criar(textoEstado(), 13.5, M::cor(deVolta_ ? M::OK : M::AVISO),
                                 QString::fromLatin1(M::INTER_600));
        e->setLarguraCaixa(qMax(1.0, cw - 2 * r - M::px(10)));
        m->addChild(e);
        // Once the server is back the spinner is hidden, and the text moves to the left edge in
        // its place.
        Texto::em(e, deVolta_ ? 0 : 2 * r + M::px(10), std::round(y + r - e->textHeight() / 2));
        estado_ = e;
        if (deVolta_) {
            g->setVisible(false);
        } else {
            // The angle follows the time elapsed, not a count of frames, so the speed holds at any
            // frame rate: 200 ms gives 90 degrees, and so does 1000 ms, after one full turn.
            const qint64 desde = Runtime::clock().now();
            QPointer<Shape> gp(g);
            // An endless wait: decorative, so it keeps no frame rate up.
            giro_ = Animacao::cadaQuadro(g, [gp, desde] {
                if (gp)
                    gp->setRotation(std::fmod((Runtime::clock().now() - desde) * 360.0 / VOLTA_MS, 360.0));
            }, OpcoesPasso{true, 0});
        }
        y += qMax<double>(2 * r, e->textHeight());
    }

    // "Sair" at the left of "Entrar", the pair right-aligned.
    y += M::px(20);
    auto* entrar = new Botao(Botao::Tipo::Ouro, QStringLiteral("Entrar"), 0, ALTURA_BOTAO,
                             QStringLiteral("seta"), Botao::Lado::Direita, 14.5);
    auto* sair = new Botao(Botao::Tipo::Normal, QStringLiteral("Sair"), 0, ALTURA_BOTAO, QString(),
                           Botao::Lado::Direita, 14.5);
    m->addChild(entrar);
    m->addChild(sair);
    entrar->setPos(std::round(cw - entrar->larguraPx()), std::round(y));
    sair->setPos(std::round(cw - entrar->larguraPx() - M::px(10) - sair->larguraPx()), std::round(y));
    // Read from the field at each layout, so a resize keeps the button as it was.
    entrar->setLigado(entrarLigado_);
    if (entrarLigado_)
        entrar->brilharSozinho();
    QPointer<TelaQueda> eu(this);
    entrar->aoTocar = [eu] {
        if (eu)
            eu->tocarEntrar();
    };
    sair->aoTocar = [eu] {
        if (eu)
            eu->tocarSair();
    };
    entrar_ = entrar;
    sair_ = sair;
    y += M::px(ALTURA_BOTAO);

    // Height is the content plus both paddings, capped 16 dp short of the window. The inner qMax
    // keeps that cap from falling below the paddings in a very low window.
    const double h = std::round(qMin(y + 2 * pad, qMax(2 * pad, altura - M::px(16))));
    c->desenhar(w, h, pad, pad);
    c->setPos(std::round((largura - w) / 2), std::round((altura - h) / 2));
}
