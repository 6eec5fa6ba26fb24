/*
 * Builds one server row and repaints it as the server's record changes. The constructor measures
 * the texts to settle font size, wrapping and row height, then calls pintarEstado() for the first
 * status. Later records take the same path, which replaces the button when maintenance starts or
 * ends. The lock from travar() and the maintenance state are kept as separate flags, so one can
 * change without losing the other.
 */
#include "app/screens/LinhaServidor.h"
#include "base/Medidas.h"
#include "runtime/Picture.h"
#include "runtime/Shape.h"
#include "ui/Desenho.h"
#include "ui/Imagens.h"
#include "ui/Rotulo.h"
#include "ui/Texto.h"
#include <cmath>

namespace {
using M = Medidas;
}  // namespace

// Gold while the server may be played; plain while it is in maintenance (same size: both kinds
// share margins and font).
Botao* LinhaServidor::criarBotao(bool parado)
{
    auto* b = new Botao(parado ? Botao::Tipo::Normal : Botao::Tipo::Ouro, QStringLiteral("Jogar"), 0, alturaBotao_,
                        QStringLiteral("seta"), Botao::Lado::Direita, 14);
    // aoJogar is looked up at the tap, so the owner can set it after the constructor has made the
    // button.
    b->aoTocar = [this] {
        if (aoJogar && !parado_)
            aoJogar();
    };
    return b;
}

void LinhaServidor::travar(bool travar)
{
    travada_ = travar;
    // Locking leaves a busy button as it is, while unlocking recomputes the state in every case. A
    // server in maintenance therefore stays disabled after travar(false).
    if (botao_ && !(travar && botao_->ocupado()))
        botao_->setLigado(!travada_ && !parado_);
}

QString LinhaServidor::textoEstado(const Servidor& s, bool curto)
{
    // This case comes first so that a server not yet queried isn't reported as in maintenance.
    if (!s.consultado)
        return QStringLiteral("Consultando…");
    if (!s.noAr)
        return QStringLiteral("Em manutenção");
    // One player gives "Online · 1 jogador", none gives "Online · 0 jogadores"; the short form
    // stops after the number.
    QString t = QStringLiteral("Online · ") + QString::number(s.jogadores);
    if (!curto)
        t += s.jogadores == 1 ? QStringLiteral(" jogador") : QStringLiteral(" jogadores");
    return t;
}

LinhaServidor::LinhaServidor(const Servidor& servidor, double w, double alturaDp, Node* parent)
    : Node(parent), requestUrl_(servidor.requestUrl)
{
    setName(QStringLiteral("linhaServidor"));
    auto* fundo = new Shape(this);
    const double pad = M::px(12);
    // Button and shield keep at least 8 dp free above and below, up to a size of 40 dp: a 64 dp
    // row gives 40, a 48 dp row gives 32. This must be set before criarBotao() reads it.
    alturaBotao_ = std::min(40.0, alturaDp - 16);
    Picture* escudo = Imagens::altura(QStringLiteral("escudo"), M::px(std::min(40.0, alturaDp - 16)));
    escudo_ = escudo;
    addChild(escudo);
    const double x = pad + escudo->width() + M::px(12);

    raio_ = M::pxf(4);
    // A sample status with a three-digit count is measured with a throwaway label. The short or
    // long form is thus fixed for the row's whole life and doesn't flip as the player count
    // changes.
    Rotulo* medida = Texto::criar(QStringLiteral("Online · 999 jogadores"), 12.5, M::cor(M::TEXTO_2), QString::fromLatin1(M::INTER_500));
    const double larguraEstado = medida->textWidth() + 2 * raio_ + M::px(6);
    delete medida;

    // Every row keeps the same button, arrow included, so the buttons stand in one column;
    // a long name gives way instead: smaller, then on two lines.
    botao_ = criarBotao(false);
    const double sala = w - pad - botao_->larguraPx() - M::px(10) - x;
    curto_ = larguraEstado > sala;
    nome_ = Texto::criar(servidor.serverName, 14.5, M::cor(M::TEXTO), QString::fromLatin1(M::INTER_700));
    addChild(nome_);
    if (nome_->textWidth() > sala) {
        delete nome_;
        nome_ = Texto::criar(servidor.serverName, 13, M::cor(M::TEXTO), QString::fromLatin1(M::INTER_700));
        addChild(nome_);
        if (nome_->textWidth() > sala) {
            delete nome_;
            nome_ = Texto::criar(servidor.serverName, 13, M::cor(M::TEXTO), QString::fromLatin1(M::INTER_700),
                                 Text::Left, sala / M::u());
            addChild(nome_);
        }
    }

    texto_ = Texto::criar(QStringLiteral("Consultando…"), 12.5, M::cor(M::TEXTO_2), QString::fromLatin1(M::INTER_500));
    addChild(texto_);
    const double bloco = nome_->textHeight() + M::px(3) + texto_->textHeight();
    // The row grows beyond alturaDp when a wrapped name needs it, keeping 7 dp above and below the
    // text.
    const double h = std::max<double>(M::px(alturaDp), std::ceil(bloco + 2 * M::px(7)));
    Desenho::caixa(*fundo, 0, 0, w, h, M::px(M::RAIO_M), M::cor(M::LINHA), M::LINHA_ALFA);
    Desenho::borda(*fundo, 0, 0, w, h, M::px(M::RAIO_M), M::linha(), M::cor(M::LINHA_BORDA), M::LINHA_BORDA_ALFA);
    escudo->setPos(pad, std::round((h - escudo->height()) / 2));

    addChild(botao_);
    botao_->mover(w - pad - botao_->larguraPx(), std::round((h - botao_->altura()) / 2));
    botao_->brilharSozinho();

    ponto_ = new Shape(this);
    const double y0 = (h - bloco) / 2;
    Texto::em(nome_, x, y0);
    const double yEstado = y0 + nome_->textHeight() + M::px(3);
    Texto::em(texto_, x + 2 * raio_ + M::px(6), yEstado);
    ponto_->setPos(x, std::round(yEstado + texto_->textHeight() / 2 - raio_));
    // Painting needs the dot, both labels, the shield and the button, so it comes last.
    pintarEstado(servidor);
}

bool LinhaServidor::pintarEstado(const Servidor& s)
{
    const quint32 cor = !s.consultado ? M::APAGADO_2 : s.noAr ? M::OK : M::ERRO;
    // The empty check makes sure the dot is drawn the first time; afterwards it is redrawn only
    // when the colour changes.
    if (cor != corPonto_ || ponto_->empty()) {
        corPonto_ = cor;
        ponto_->clear();
        ponto_->beginFill(M::cor(cor));
        ponto_->drawCircle(raio_, raio_, raio_);
        ponto_->endFill();
    }
    Texto::mudar(texto_, textoEstado(s, curto_));
    mostrarParado(s.consultado && !s.noAr);
    // pulsando_ is never reset, so true is returned once per row, on the first online record, even
    // if the server later goes down and comes back.
    if (s.consultado && s.noAr && !pulsando_) {
        pulsando_ = true;
        return true;
    }
    return false;
}

void LinhaServidor::mostrarParado(bool parado)
{
    // A busy button belongs to an entry in flight: its look changes on the next paint.
    if (parado == parado_ || !botao_ || botao_->ocupado())
        return;
    parado_ = parado;
    // The position has to be read before the old button is destroyed.
    const double bx = botao_->x(), by = botao_->y();
    botao_->destroy();
    botao_ = criarBotao(parado);
    addChild(botao_);
    botao_->mover(bx, by);
    // The new button knows nothing of an earlier travar(), so the lock is applied to it again.
    botao_->setLigado(!travada_ && !parado_);
    if (!parado)
        botao_->brilharSozinho();
    escudo_->setAlpha(parado ? 0.5 : 1);
    nome_->texto()->setColor(M::cor(parado ? M::TEXTO_2 : M::TEXTO));
    texto_->texto()->setColor(M::cor(parado ? M::ERRO_TEXTO : M::TEXTO_2));
}
