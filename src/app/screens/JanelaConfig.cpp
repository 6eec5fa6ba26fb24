/*
 * Shows the game settings as rows of a title, a description and a switch or segmented choice, and
 * saves each change at once. A row's index ties together its entry in opcao, its control and its
 * Linha value; a segment's index ties its label to the value that is stored. montarCartao builds
 * the header and the body, then encaixar either places the body as it is or puts it in a scroller.
 * A change goes from the control to mudou, then to Dados, and last to the application, which
 * applies it.
 */
#include "app/screens/JanelaConfig.h"
#include "base/Medidas.h"
#include "app/Aplicativo.h"
#include "data/Dados.h"
#include "net/Api.h"
#include "runtime/Runtime.h"
#include "runtime/Shape.h"
#include "ui/Botao.h"
#include "ui/Controle.h"
#include "ui/Controles.h"
#include "ui/Desenho.h"
#include "ui/Painel.h"
#include "ui/Rolagem.h"
#include "ui/Rotulo.h"
#include "ui/Texto.h"
#include <cmath>

namespace {
using M = Medidas;

// Lengths in dp (text sizes in dp too) for the two height classes: short below 480 dp.
struct Metricas {
    double larguraMax, pad, titulo, fechar;
    double vaoLinha, tituloLinha, descricao, entre;  // rows: gap, title, description, between them
    double sobCabecalho, antesVersao;
};
// Values follow the field order of Metricas: 560 is the largest width, 22 the padding, 20 the
// title size and 38 the close button.
constexpr Metricas REGULAR{560, 22, 20, 38, 12, 15, 12.5, 4, 4, 6};
// A short window gets more width where there is room, so descriptions wrap less.
constexpr Metricas APERTADA{640, 14, 18, 34, 5, 14.5, 12, 2, 2, 2};

struct Opcao {
    const char* titulo;
    const char* descricao;
    QStringList rotulos;  // empty: a switch
};

const Opcao& opcao(int i)
{
    // The order must match Linha, because rows are built by index. The labels of a choice must
    // also keep the order of QUALIDADES, TELAS or FPS.
    static const Opcao op[] = {
        {"Som do jogo", "Música e efeitos do jogo.", {}},
        {"Qualidade gráfica", "Baixa deixa o jogo mais leve em celulares simples.",
         {QStringLiteral("Baixa"), QStringLiteral("Média"), QStringLiteral("Alta")}},
        {"Tela do jogo",
         "Preencher: o jogo ocupa a tela toda. Original: a proporção do jogo, com o fundo do tema nas laterais.",
         {QStringLiteral("Preencher a tela"), QStringLiteral("Proporção original")}},
        {"FPS do jogo", "Padrão 30. Mais FPS deixa as batalhas mais rápidas e gasta mais bateria.",
         {QStringLiteral("30"), QStringLiteral("40"), QStringLiteral("50"), QStringLiteral("60")}},
    };
    return op[i];
}

// Width in dp a segmented choice needs for its widest label.
double larguraSegmentos(const QStringList& rotulos)
{
    // Real labels are built just to be measured, then deleted. All segments share the widest
    // label's width plus 20 dp: three labels, the widest 40 dp, need 3 * 60 + 6 = 186.
    double maior = 0;
    for (const QString& r : rotulos) {
        Rotulo* t = Texto::criar(r, 14, Qt::white, QString::fromLatin1(M::INTER_600));
        maior = qMax(maior, t->textWidth() / M::u());
        delete t;
    }
    return std::ceil(rotulos.size() * (maior + 20) + 6);
}
}  // namespace

const QStringList& JanelaConfig::QUALIDADES()
{
    // The stored values, in the order of the labels "Baixa", "Média" and "Alta".
    static const QStringList v = {QStringLiteral("low"), QStringLiteral("medium"), QStringLiteral("high")};
    return v;
}

const QStringList& JanelaConfig::TELAS()
{
    static const QStringList v = {QStringLiteral("preencher"), QStringLiteral("original")};
    return v;
}

const QList<int>& JanelaConfig::FPS()
{
    // Keep in step with the labels of the FPS row: segment 2 reads "50" and stores 50.
    static const QList<int> v = {30, 40, 50, 60};
    return v;
}

JanelaConfig::JanelaConfig(Aplicativo* app) : app_(app) { setName(QStringLiteral("config")); }

Controle* JanelaConfig::controle(Linha linha) const
{
    // Gives null for a `linha` outside the rows, and before the first layout.
    return linha >= 0 && linha < LINHAS ? controles_[linha].data() : nullptr;
}

QString JanelaConfig::textoVersao() const
{
    return QStringLiteral("Vornak 5.5 · app ") + Aplicativo::versao() + QStringLiteral(" · ") + Api::host();
}

void JanelaConfig::montar(double largura, double altura)
{
    // Read before the base lays out again, since that destroys the card with the scroller in it.
    // The content moves up as it scrolls, so a y of -120 is an offset of 120.
    if (rolagem_ && rolagem_->conteudo())
        rolado_ = qMax(0.0, -rolagem_->conteudo()->y());
    Janela::montar(largura, altura);
}

Controle* JanelaConfig::criarControle(int i)
{
    const Opcao& op = opcao(i);
    const Linha linha = Linha(i);
    QPointer<JanelaConfig> eu(this);
    // The switch is tied to Som and Dados::som(), whatever the row; another row without labels
    // would need its own reading and saving.
    if (op.rotulos.isEmpty()) {
        return Controles::chave(Dados::som(), [eu](bool v) {
            if (eu)
                eu->mudou(Som, v);
        });
    }
    int atual = 0;
    if (linha == Qualidade)
        atual = int(QUALIDADES().indexOf(Dados::qualidade()));
    else if (linha == TelaJogo)
        atual = int(TELAS().indexOf(Dados::telaJogo()));
    else
        atual = int(FPS().indexOf(Dados::fps()));
    // Both widths are in dp here. A choice wider than the card's content is squeezed to it.
    const double larguraDp = qMin(larguraSegmentos(op.rotulos), larguraConteudo_ / M::u());
    // A stored value that is not in the list has index -1 and shows as the first segment; nothing
    // is saved until the player picks one.
    return Controles::segmentos(op.rotulos, qMax(0, atual), larguraDp, [eu, linha](int k) {
        if (eu)
            eu->mudou(linha, k);
    });
}

namespace {
// One row at y: title and description at the left, the control at the right, or under them
// when beside it the text would lose a readable column. Returns the y after the row.
double linhaOpcao(Node* corpo, const Opcao& op, Controle* ctl, double y, double cw, const Metricas& mt)
{
    const double ctlW = ctl->boundsInParent().width();
    const double ctlH = ctl->boundsInParent().height();
    // Room for the text beside the control, after an 18 dp gap. With 516 dp of content and a 200
    // dp control it is 298, enough for one line; with 300 and 186 it is 96, below 170, so the
    // control goes under.
    const double colunaTexto = cw - ctlW - M::px(18);
    const bool lado = colunaTexto >= M::px(170);
    auto* no = new Node(corpo);
    no->setName(QStringLiteral("linhaOpcao"));
    no->setY(std::round(y));
    Rotulo* tt = Texto::criar(QString::fromUtf8(op.titulo), mt.tituloLinha, M::cor(M::TEXTO), QString::fromLatin1(M::INTER_600));
    Rotulo* dd = Texto::criar(QString::fromUtf8(op.descricao), mt.descricao, M::cor(M::APAGADO), QString::fromLatin1(M::INTER),
                              Text::Left, 0, 0, 2);
    // Set before the heights are read, because the description wraps to this width and so decides
    // the row's height.
    dd->setLarguraCaixa(lado ? colunaTexto : cw);
    no->addChild(tt);
    no->addChild(dd);
    no->addChild(ctl);
    const double entre = M::px(mt.entre);
    const double alturaTexto = tt->textHeight() + entre + dd->textHeight();
    double alturaLinha = 0;
    if (lado) {
        // The lower of text and control is centred against the taller.
        alturaLinha = qMax(alturaTexto, ctlH);
        const double yTexto = (alturaLinha - alturaTexto) / 2;
        Texto::em(tt, 0, yTexto);
        Texto::em(dd, 0, yTexto + tt->textHeight() + entre);
        ctl->setPos(std::round(cw - ctlW), std::round((alturaLinha - ctlH) / 2));
    } else {
        Texto::em(tt, 0, 0);
        Texto::em(dd, 0, tt->textHeight() + entre);
        ctl->setPos(0, std::round(alturaTexto + M::px(8)));
        alturaLinha = alturaTexto + M::px(8) + ctlH;
    }
    // Starts from the node's rounded y, so the next row follows what was really placed.
    return no->y() + alturaLinha;
}
}  // namespace

double JanelaConfig::montarCabecalho(Node* m, double cw, double titulo, double fechar)
{
    Rotulo* rotulo = Texto::criar(QStringLiteral("Configurações"), titulo, M::cor(M::TEXTO), QString::fromLatin1(M::CINZEL));
    m->addChild(rotulo);
    auto* botao = new Botao(Botao::Tipo::Icone, QString(), 0, fechar, QStringLiteral("x"), Botao::Lado::Direita, 15, m);
    // The title and the close button are centred in the taller of the two.
    const double cabecalho = qMax<double>(botao->altura(), rotulo->textHeight());
    Texto::em(rotulo, 0, (cabecalho - rotulo->textHeight()) / 2);
    // The button goes 6 dp past the content edge, into the card's margin.
    botao->setPos(cw - botao->larguraPx() + M::px(6), std::round((cabecalho - botao->altura()) / 2));
    fechar_ = botao;
    QPointer<JanelaConfig> eu(this);
    botao->aoTocar = [eu] {
        if (eu)
            eu->fechar();
    };
    return cabecalho;
}

void JanelaConfig::montarCartao(double largura, double altura)
{
    Painel* c = cartao();
    Node* m = c->miolo();
    // Judged by the height class from Medidas, not by the `altura` given to this layout.
    apertada_ = M::alturaDp() < 480;
    const Metricas& mt = apertada_ ? APERTADA : REGULAR;
    const double maxima = M::px(mt.larguraMax);
    // 14 dp stay free at each side, within 200 dp and the class's maximum: a window of 360 dp
    // gives 332.
    const double w = std::round(qMax<double>(M::px(200), qMin<double>(maxima, largura - M::px(28))));
    const double pad = M::px(mt.pad);
    const double cw = w - 2 * pad;
    // criarControle reads it to limit the segments, so it has to be set before the rows are built.
    larguraConteudo_ = cw;
    const double cabecalho = montarCabecalho(m, cw, mt.titulo, mt.fechar);

    // The rows, then the version line, in one body that scrolls when too tall.
    // Each row is one node, so a scrolled page can end between rows, never through one.
    auto* corpo = new Node;
    const double vaoLinha = M::px(mt.vaoLinha);
    double y = 0;
    for (int i = 0; i < LINHAS; ++i) {
        controles_[i] = criarControle(i);
        if (i > 0) {
            // The divider is a child of the body, beside the row nodes, and lets touches through.
            auto* fio = new Shape(corpo);
            fio->setInteractive(false);
            Desenho::caixa(*fio, 0, y, cw, M::linha(), 0, M::cor(M::CARTAO_BORDA), 0.16);
            y += M::linha();
        }
        // The gap is added above and below the row, so each divider has the same space on both
        // sides.
        y = linhaOpcao(corpo, opcao(i), controles_[i], y + vaoLinha, cw, mt) + vaoLinha;
    }
    Rotulo* versao = Texto::criar(textoVersao(), 11.5, M::cor(M::APAGADO_2), QString::fromLatin1(M::INTER_500),
                                  Text::Left, 0, 0, 2);
    versao->setLarguraCaixa(cw);
    corpo->addChild(versao);
    y += M::px(mt.antesVersao);
    Texto::em(versao, 0, y);
    y += versao->textHeight();
    // Kept after its height has gone into `y`, which is now the full height of the body.
    versao_ = versao;

    const double yCorpo = cabecalho + M::px(mt.sobCabecalho);
    const double h = encaixar(corpo, y, yCorpo, cw, pad, altura);
    c->desenhar(w, h, pad, pad);
    c->setPos(std::round((largura - w) / 2), std::round((altura - h) / 2));
}

double JanelaConfig::encaixar(Node* corpo, double alto, double yCorpo, double cw, double pad, double altura)
{
    Node* m = cartao()->miolo();
    // As tall as the content, at most the window's height less 20 dp; the body scrolls past that.
    const double alturaMax = qMax(yCorpo + 2 * pad + M::px(40), altura - M::px(20));
    // Header, body and both vertical margins: 42 + 500 + 2 * 22 = 586 dp.
    const double inteira = yCorpo + alto + 2 * pad;
    double h = std::round(qMin(inteira, alturaMax));
    if (inteira <= h) {
        // Nothing scrolls, so the offset kept from an earlier layout is dropped as well.
        rolagem_ = nullptr;
        rolado_ = 0;
        m->addChild(corpo);
        corpo->setPos(0, std::round(yCorpo));
        return h;
    }
    // The window ends between two rows; the card shrinks to it.
    const Rolagem::Faixas linhas = Rolagem::linhasDe(corpo);
    const double visivel = std::floor(Rolagem::alturaSemCorte(linhas, h - yCorpo - 2 * pad));
    // With a limit of 480 dp, a header of 42 and margins of 22, the body has 394. If the last
    // whole row ends at 380, the card becomes 380 + 42 + 44 = 466.
    h = std::round(visivel + yCorpo + 2 * pad);
    // Room below the last line.
    auto* fim = new Shape(corpo);
    // Added after the rows were read, so this clear strip does not count as one of them.
    fim->setInteractive(false);
    fim->beginFill(Qt::black, 0);
    fim->drawRect(0, alto, 1, M::px(8));
    fim->endFill();
    // The scroller spans the card's inner width so drags start anywhere on it, and reaches
    // into the right margin so its bar stands clear of the switches.
    auto* r = new Rolagem(corpo, std::round(cw + pad - M::pxf(1)), visivel, m);
    r->setPos(0, std::round(yCorpo));
    r->setLinhas(linhas);
    // Restores the offset from before the new layout, limited to what now overflows: 200 kept with
    // an excess of 120 gives y = -120.
    corpo->setY(-qMin(rolado_, r->excesso()));
    r->sinalizar(M::cor(M::CARTAO, 0.94));
    Node* mais = r->indicadorMais();
    m->addChild(mais);
    const double lado = M::pxf(14);
    // Centred across the content and in the margin under the visible part.
    mais->setPos(std::round((cw - lado) / 2), std::round(yCorpo + visivel + (pad - lado) / 2));
    rolagem_ = r;
    return h;
}

void JanelaConfig::mudou(Linha linha, const QVariant& valor)
{
    // A control can still report during the closing fade; such a change is not saved.
    if (fechando())
        return;
    switch (linha) {
    case Som:
        Dados::mudarSom(valor.toBool());
        break;
    case Qualidade:
        // For the choices `valor` is the segment's index; one outside the list falls back to the
        // first value.
        Dados::mudarQualidade(QUALIDADES().value(valor.toInt(), QUALIDADES().first()));
        break;
    case TelaJogo:
        Dados::mudarTelaJogo(TELAS().value(valor.toInt(), TELAS().first()));
        break;
    case Fps:
        Dados::mudarFps(FPS().value(valor.toInt(), FPS().first()));
        break;
    default:
        // An unknown row leaves before the settings are applied again.
        return;
    }
    // Applied after saving, in the same call, so the change shows while the window is still open.
    if (app_)
        app_->aplicarConfig();
}
