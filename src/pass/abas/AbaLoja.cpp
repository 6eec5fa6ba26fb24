/*
 * Shows the pass shop as a grid of item cards with a points balance and paging buttons. The frame
 * is built once, while everything that depends on the model lives under vista_ and is thrown away
 * and rebuilt by atualizar(). Paging just stores a page number and calls atualizar(), which brings
 * it into range before drawing. Cards read their figures from the model, and their button hands a
 * copy of the item to the window, so nothing is bought here. After dispose() a refresh does
 * nothing.
 */
#include "AbaLoja.h"
#include "CelulaItem.h"
#include "ModeloPasse.h"
#include "PecasAba.h"
#include "Passe.h"
#include "runtime/ClassSpace.h"
#include "runtime/ModuleServices.h"
#include "janela/JanelaPasse.h"
#include "kit/ArtePasse.h"
#include "kit/BotaoArte.h"
#include "kit/TextoPasse.h"
#include "runtime/Picture.h"
#include <cmath>

namespace {
constexpr QRgb TINTA = 0x5A3212;
}

AbaLoja::AbaLoja(ModeloPasse& m, JanelaPasse& j) : m_(m), janela_(&j)
{
    // The frame is added to the tab itself and not to vista_, so limpar() leaves it standing.
    // vista_ must exist before atualizar() fills it.
    addChild(j.kit().nove(QStringLiteral("bit41"), 0, 0, 826, 350));
    vista_ = new Node(this);
    atualizar();
}

QString AbaLoja::nomeItem(const ClassSpace* espaco, const ArtePasse* kit, int templateId, int qtd, int dias)
{
    // An item whose name cannot be found still gets a usable label: id 7001, three pieces, seven
    // days gives "Item 7001 x3 (7 dias)". A quantity of 1 and a duration of 0 (permanent) add
    // nothing.
    QString nome = CelulaItem::nomeDoJogo(espaco, kit, templateId);
    if (nome.isEmpty())
        nome = QStringLiteral("Item ") + QString::number(templateId);
    if (qtd > 1)
        nome += QStringLiteral(" x") + QString::number(qtd);
    if (dias == 1)
        nome += QStringLiteral(" (1 dia)");
    else if (dias > 1)
        nome += QStringLiteral(" (") + QString::number(dias) + QStringLiteral(" dias)");
    return nome;
}

// Rounds up: 9 items give 17 / 9 = 1 page, 10 give 18 / 9 = 2. An empty shop still counts as one
// page, so the upper bound total - 1 never falls below 0.
int AbaLoja::paginas() const { return qMax(1, int((m_.loja.size() + POR_PAGINA - 1) / POR_PAGINA)); }

QList<BotaoArte*> AbaLoja::botoes() const
{
    return PecasAba::vivos(botoes_);
}

BotaoArte* AbaLoja::botao(const QString& arte, const QString& texto, std::function<void()> acao, double x, double y)
{
    // The button is recorded for limpar() but not placed in the tree; the caller has to add it to
    // a parent.
    BotaoArte* b = PecasAba::botao(janela_->kit(), arte, texto, std::move(acao), x, y, 12);
    botoes_.append(b);
    return b;
}

void AbaLoja::limpar()
{
    // Cells and buttons get their own dispose() while they still stand in the tree, before
    // destroyChildren() takes the rest. Both lists hold QPointers, so one that is already gone is
    // skipped.
    for (const auto& c : celulas_)
        if (c)
            c->dispose();
    celulas_.clear();
    for (const auto& b : botoes_)
        if (b)
            b->dispose();
    botoes_.clear();
    // Cards and notice are plain pointers into vista_, so they are dropped before the nodes they
    // point to are destroyed.
    cartoes_.clear();
    aviso_ = nullptr;
    vista_->destroyChildren();
}

void AbaLoja::irPara(int pagina)
{
    // Stored unchecked, since atualizar() clamps it when there are items to show.
    pagina_ = pagina;
    atualizar();
}

void AbaLoja::atualizar()
{
    if (encerrada_ || !janela_)
        return;
    ArtePasse& kit = janela_->kit();
    limpar();
    vista_->addChild(kit.escalada(QStringLiteral("bit49"), 10, 352, 38, 38));
    vista_->addChild(kit.imagem(QStringLiteral("bit12"), 52, 356));
    auto* pontos = TextoPasse::rotulo(TextoPasse::milhar(m_.pontosLoja), 14, 0xFFFFFF, -1, 52, 360, 90,
                                      RotuloPasse::Centro);
    pontos->setObjectName(QStringLiteral("pontosLoja"));
    vista_->addChild(pontos);
    vista_->addChild(TextoPasse::rotulo(QStringLiteral("Pontos do Passe: os pontos que passam do nível ") +
                                            QString::number(m_.nivelMax) + QLatin1Char('.'),
                                        12, TINTA, -1, 150, 362));
    // Two cases share this notice: the shop reply has not arrived yet, or it arrived with no
    // items. Both return before the page is clamped, so pagina_ is kept until items are there.
    if (!m_.temLoja || m_.loja.isEmpty()) {
        aviso_ = TextoPasse::rotulo(!m_.temLoja ? QStringLiteral("Carregando a loja do passe...")
                                                : QStringLiteral("A loja do passe ainda não tem itens nesta temporada."),
                                    16, TINTA, -1, 0, 160, 826, RotuloPasse::Centro);
        vista_->addChild(aviso_);
        return;
    }
    const int total = paginas();
    // The shop may have shrunk since the last refresh: page 2 of a shop that now has two pages
    // becomes page 1, counting from 0.
    pagina_ = qBound(0, pagina_, total - 1);
    const int inicio = pagina_ * POR_PAGINA;
    for (int i = inicio; i < qMin(int(m_.loja.size()), inicio + POR_PAGINA); ++i) {
        const int k = i - inicio;
        // Three columns by three rows: the fifth card has k = 4 and lands at (16 + 268, 12 + 110)
        // = (284, 122). A larger POR_PAGINA would start a fourth row at y 342, running into the
        // footer.
        cartoes_.append(cartaoItem(m_.loja.at(i), 16 + (k % 3) * 268, 12 + (k / 3) * 110));
    }
    if (total <= 1)
        return;
    const bool antes = pagina_ > 0, depois = pagina_ < total - 1;
    BotaoArte* primeira = botao(QStringLiteral("bit44"), QString(), [this] { irPara(0); }, 596, 356);
    BotaoArte* anterior = botao(QStringLiteral("bit45"), QString(), [this] { irPara(pagina_ - 1); }, 630, 356);
    BotaoArte* proxima = botao(QStringLiteral("bit37"), QString(), [this] { irPara(pagina_ + 1); }, 758, 356);
    BotaoArte* ultima = botao(QStringLiteral("bit36"), QString(), [this, total] { irPara(total - 1); }, 792, 356);
    primeira->setObjectName(QStringLiteral("primeira"));
    anterior->setObjectName(QStringLiteral("anterior"));
    proxima->setObjectName(QStringLiteral("proxima"));
    ultima->setObjectName(QStringLiteral("ultima"));
    primeira->setHabilitado(antes);
    anterior->setHabilitado(antes);
    proxima->setHabilitado(depois);
    ultima->setHabilitado(depois);
    vista_->addChild(kit.imagem(QStringLiteral("bit12"), 664, 356));
    auto* numero = TextoPasse::rotulo(QString::number(pagina_ + 1) + QLatin1Char('/') + QString::number(total), 14,
                                      0xFFFFFF, -1, 664, 360, 90, RotuloPasse::Centro);
    numero->setObjectName(QStringLiteral("pagina"));
    vista_->addChild(numero);
    for (BotaoArte* b : {primeira, anterior, proxima, ultima})
        vista_->addChild(b);
}

Node* AbaLoja::cartaoItem(const ItemLojaPasse& it, double x, double y)
{
    ArtePasse& kit = janela_->kit();
    auto* c = new Node(vista_);
    c->setPos(x, y);
    c->addChild(kit.imagem(QStringLiteral("bit20")));
    c->addChild(kit.imagem(QStringLiteral("bit5"), 8, 15));
    auto* cel = new CelulaItem(janela_->passe().espaco(), kit, it.templateId, it.qtd, it.dias);
    cel->setPos(11, 18);
    c->addChild(cel);
    celulas_.append(cel);
    // What stands in brackets ("(7 dias)") wraps as one word.
    QString texto = nomeItem(janela_->passe().espaco(), &janela_->kit(), it.templateId, it.qtd, it.dias);
    // Takes the last bracket, because the item's own name may hold one too. Hard spaces from there
    // on keep "(7 dias)" on one line.
    const int abre = texto.lastIndexOf(QLatin1Char('('));
    if (abre >= 0)
        texto = texto.left(abre) + texto.mid(abre).replace(QLatin1Char(' '), QChar(0x00A0));
    auto* nome = TextoPasse::rotulo(texto, 13, TINTA, -1,
                                    90, 10, 142, RotuloPasse::Esquerda, true, true);
    TextoPasse::linhas(nome, 2);
    nome->setObjectName(QStringLiteral("nome"));
    c->addChild(nome);
    auto* preco = TextoPasse::rotulo(QStringLiteral("Pontos: ") + TextoPasse::milhar(it.preco), 12, 0x724210, -1, 90, 58);
    preco->setObjectName(QStringLiteral("preco"));
    c->addChild(preco);
    // A limit of 0 means no limit, so it must be ruled out first or every unlimited item would
    // read as sold out. With a limit of 5 and 2 bought the label shows "Limite: 3/5".
    const bool esgotado = it.limite > 0 && it.comprados >= it.limite;
    if (it.limite > 0) {
        auto* limite = TextoPasse::rotulo(esgotado ? QStringLiteral("Esgotado")
                                                   : QStringLiteral("Limite: ") + QString::number(it.limite - it.comprados) +
                                                         QLatin1Char('/') + QString::number(it.limite),
                                          11, esgotado ? 0xA02000 : 0x724210, -1, 90, 78);
        limite->setObjectName(QStringLiteral("limite"));
        c->addChild(limite);
    }
    QPointer<JanelaPasse> jp(janela_);
    // The item is copied because `it` refers into the model's list, which may have changed by the
    // time of the click; the QPointer covers a window that has closed.
    const ItemLojaPasse copia = it;
    BotaoArte* trocar = botao(QStringLiteral("bit38"), QStringLiteral("TROCAR"), [jp, copia] {
        if (jp)
            jp->abrirTroca(copia);
    }, 172, 68);
    trocar->setObjectName(QStringLiteral("trocar"));
    // Needs stock left, enough points for one purchase, and a season that is not in its claim-only
    // state.
    trocar->setHabilitado(!esgotado && m_.pontosLoja >= it.preco && !m_.soResgate());
    c->addChild(trocar);
    return c;
}

void AbaLoja::dispose()
{
    if (encerrada_)
        return;
    // Set before the teardown so that an atualizar() arriving meanwhile returns at once, and a
    // second dispose() does nothing.
    encerrada_ = true;
    limpar();
    destroy();
}
