/*
 * Builds the three inner dialogs of the pass window: the preview of summed rewards, the choice
 * between the two passes, and the shop trade with its quantity selector. Each function reads the
 * model, fills the content holder of a new DialogoPasse and returns it for the caller to show.
 * Buttons and item cells are registered with the dialog, so they are disposed along with it. Their
 * callbacks reach the window, the pass or the dialog through guarded pointers, because these may
 * be gone by the time of a click.
 */
#include "DialogosPasse.h"
#include "DialogoPasse.h"
#include "JanelaPasse.h"
#include "ModeloPasse.h"
#include "Passe.h"
#include "runtime/ClassSpace.h"
#include "runtime/ModuleServices.h"
#include "abas/AbaLoja.h"
#include "abas/CelulaItem.h"
#include "abas/PecasAba.h"
#include "kit/ArtePasse.h"
#include "kit/BotaoArte.h"
#include "kit/ListaRolagem.h"
#include "kit/TextoPasse.h"
#include "runtime/Picture.h"
#include <climits>
#include <memory>

namespace DialogosPasse {

namespace {
constexpr QRgb TINTA = 0x5A3212;

// Does the two things a dialog button needs: it goes into the content holder to be seen and into
// the dialog's kept list to be disposed.
BotaoArte* botao(DialogoPasse* d, ArtePasse& kit, const QString& arte, const QString& texto,
                 std::function<void()> acao, double x, double y)
{
    auto* b = PecasAba::botao(kit, arte, texto, std::move(acao), x, y);
    d->conteudo()->addChild(b);
    d->guardar(b);
    return b;
}

// The slot art and the cell are siblings in pai, with the cell inset by 3. The cell is registered
// with the dialog even when pai is the content of a scroll list.
Node* casa(DialogoPasse* d, Node* pai, JanelaPasse& j, const Soma& s, double x, double y)
{
    auto* slot = j.kit().imagem(QStringLiteral("bit5"), x, y);
    pai->addChild(slot);
    auto* cel = new CelulaItem(j.passe().espaco(), j.kit(), s.id, s.qtd, s.dias, 68, s.vinc);
    cel->setPos(x + 3, y + 3);
    pai->addChild(cel);
    d->guardar(cel);
    return cel;
}
}  // namespace

// Merges the rewards of a whole track, in order of first appearance. Entries join when id, days
// and binding all agree: 2 of item 10 at level 1 and 3 more at level 4 become one entry of 5,
// while the same item with a different number of days stays separate.
QList<Soma> somarTrilha(const ModeloPasse& m, bool vip)
{
    QList<Soma> l;
    for (int n = 1; n <= m.nivelMax; ++n) {
        const NivelPasse* info = m.nivelInfo(n);
        // Levels without an entry in the model add nothing and do not end the sum.
        if (!info)
            continue;
        for (const PremioPasse& p : vip ? info->premium : info->gratis) {
            const bool vinc = p.vinculado();
            auto it = std::find_if(l.begin(), l.end(),
                                   [&](const Soma& s) { return s.id == p.id && s.dias == p.dias && s.vinc == vinc; });
            if (it == l.end())
                l.append(Soma{p.id, p.qtd, p.dias, vinc});
            else
                it->qtd += p.qtd;
        }
    }
    return l;
}

// The highest quantity the selector allows, capped at 99. With a limit of 10, 7 already bought, a
// price of 50 and 120 points, it is the least of 3, 2 and 99, so 2. The result is never below 1,
// so it bounds the selector and does not prove that one unit can be paid for.
int maximoTroca(const ModeloPasse& m, const ItemLojaPasse& it)
{
    // A limit of 0 or less means no limit; INT_MAX then drops out of the minimum below.
    const int restante = it.limite > 0 ? qMax(0, it.limite - it.comprados) : INT_MAX;
    // A price of 0 would divide by zero, so such items simply get the cap of 99.
    const int porPontos = it.preco > 0 ? m.pontosLoja / it.preco : 99;
    return qMax(1, qMin(restante, qMin(porPontos, 99)));
}

DialogoPasse* previa(JanelaPasse& j)
{
    const ModeloPasse& m = j.modelo();
    auto* d = new DialogoPasse(j.kit(), QStringLiteral("RECOMPENSAS DO PASSE"), QStringLiteral("bit7"));
    auto* lista = new ListaRolagem(j.kit(), 470, 182, 80, 460);
    lista->setPos(48, 66);
    d->conteudo()->addChild(lista);
    d->guardar(lista);
    // Running height inside the list, carried from one track to the next.
    double y = 0;
    const struct {
        bool vip;
        const char* nome;
    } trilhas[] = {{true, "Trilha VIP (Passe Herói ou Lenda)"}, {false, "Trilha grátis"}};
    for (const auto& t : trilhas) {
        const QList<Soma> soma = somarTrilha(m, t.vip);
        // An empty track leaves out its heading too and takes up no height.
        if (soma.isEmpty())
            continue;
        lista->conteudo()->addChild(TextoPasse::rotulo(QString::fromUtf8(t.nome) + QStringLiteral(" \u00B7 até o nível ") +
                                                           QString::number(m.nivelMax),
                                                       13, TINTA, -1, 0, y));
        y += 22;
        // Five cells to a row, 88 apart across and 80 down: index 7 falls in column 2 of the
        // second row, at (176, y + 80).
        for (int i = 0; i < soma.size(); ++i)
            casa(d, lista->conteudo(), j, soma.at(i), (i % 5) * 88, y + (i / 5) * 80);
        // Adding 4 before the division rounds the row count up: 7 items take 2 rows, so y grows by
        // 160 plus a gap of 6.
        y += ((soma.size() + 4) / 5) * 80 + 6;
    }
    // Called once the rows are all in place, so the list works from its final content.
    lista->atualizar(true);

    const QString nota = m.temPremium()
        ? QStringLiteral("Você tem o ") + m.nomePremium() +
              QStringLiteral(": a trilha VIP já está liberada e as missões dão +") + QString::number(m.bonusAtivo()) +
              QStringLiteral("% de pontos.")
        : QStringLiteral("Ative o Passe Herói ou Lenda: a trilha VIP de todos os níveis (até os já alcançados) e "
                         "bônus nas missões!");
    // The button is offered when no pass is held and the model is not in its soResgate state. The
    // balloon then shrinks from 470 to 346, and the button starts just after it at 48 + 346 + 4 =
    // 398.
    const bool comBotao = !m.temPremium() && !m.soResgate();
    const double largura = comBotao ? 346 : 470;
    d->conteudo()->addChild(j.kit().nove(QStringLiteral("bit10"), 48, 252, largura, 44, 20, 10, 20, 20));
    auto* texto = TextoPasse::rotulo(nota, 12, TINTA, -1, 60, 0, largura - 24, RotuloPasse::Centro, true, true);
    // A note of more than two lines gets the smaller font. This must happen before the vertical
    // centring, which uses the resulting height.
    if (texto->linhas() > 2)
        texto->setFonte(TextoPasse::fonte(11));
    // Centred on the balloon's body (rows 1 to 29 of its art), above its tail.
    texto->setY(std::floor(252 + 1 + (28 - texto->height()) / 2 + 0.5));
    d->conteudo()->addChild(texto);
    if (comBotao) {
        QPointer<JanelaPasse> jp(&j);
        botao(d, j.kit(), QStringLiteral("bit26"), QStringLiteral("ATIVAR"), [jp] {
            if (jp)
                jp->abrirEscolha();
        }, 48 + largura + 4, 256);
    }
    return d;
}

namespace {
// Draws one of the two pass cards; tipo 2 is the Lenda card and the other value passed in, 1, is
// the Herói card.
void cartaoPasse(DialogoPasse* d, JanelaPasse& j, int tipo, double x)
{
    const ModeloPasse& m = j.modelo();
    Passe& p = j.passe();
    ArtePasse& kit = j.kit();
    const bool lenda = tipo == 2;
    auto* c = new Node(d->conteudo());
    c->setPos(x, 76);
    c->addChild(kit.nove(QStringLiteral("bit41"), 0, 0, 228, 176));
    c->addChild(kit.imagem(QStringLiteral("bit5"), 10, 12));
    const int cartao = lenda ? m.cartaoLenda : m.cartaoHeroi;
    // The real item is shown when the model has a card id and the game knows it. Otherwise a
    // picture from the kit stands in, so the card is never left without an image.
    if (cartao > 0 && CelulaItem::existe(p.espaco(), &kit, cartao)) {
        auto* cel = new CelulaItem(p.espaco(), kit, cartao, 1, 0);
        cel->setPos(13, 15);
        c->addChild(cel);
        d->guardar(cel);
    } else {
        Picture* fig = kit.escalada(QStringLiteral("bit49"), 15, 17, 64, 64);
        // Recolours the shared picture so that the two cards differ; the last row of the matrix
        // leaves the opacity unchanged.
        if (lenda)
            fig->setFilters({Filter::colorMatrix({0.6f, 0.3f, 0.4f, 0, 20, 0.2f, 0.5f, 0.1f, 0, 0, 0.5f, 0.1f, 0.9f, 0,
                                                  30, 0, 0, 0, 1, 0})});
        c->addChild(fig);
    }
    c->addChild(TextoPasse::rotulo(lenda ? QStringLiteral("PASSE LENDA") : QStringLiteral("PASSE HERÓI"), 15, TINTA,
                                   -1, 92, 16));
    QStringList itens{QStringLiteral("Trilha VIP liberada"),
                      QStringLiteral("+") + QString::number(lenda ? m.bonusLenda : m.bonusHeroi) +
                          QStringLiteral("% nas missões")};
    if (lenda && m.brindeLenda > 0)
        itens.append(QStringLiteral("+") + TextoPasse::milhar(m.brindeLenda) + QStringLiteral(" pontos na hora"));
    for (QString& s : itens)
        s.prepend(QStringLiteral("\u2022 "));
    c->addChild(TextoPasse::rotulo(itens.join(QLatin1Char('\n')), 11, TINTA, -1, 92, 40, 130,
                                   RotuloPasse::Esquerda, false, true));
    QString preco;
    // The order decides which text wins: an active Herói pass, then a card in the bag, then the
    // upgrade price, then the full price. With Herói held, prices of 1000 and 2500 show an upgrade
    // at 1500, and the difference is not allowed below 0.
    if (!lenda && m.premium == 1)
        preco = QStringLiteral("Ativo");
    else if (cartao > 0 && p.temNaMochila(cartao))
        preco = QStringLiteral("Cartão na mochila: será usado");
    else if (lenda && m.premium == 1)
        preco = QStringLiteral("Subir: ") + TextoPasse::milhar(qMax(0, m.precoLenda - m.precoHeroi)) +
                QStringLiteral(" cupons");
    else
        preco = TextoPasse::milhar(lenda ? m.precoLenda : m.precoHeroi) + QStringLiteral(" cupons");
    // Read back from the text itself, so this word has to stay identical to the one assigned
    // above, or the active card would regain its button.
    const bool ativo = preco == QLatin1String("Ativo");
    c->addChild(TextoPasse::rotulo(preco, 13, ativo ? 0x9CFF7A : 0xFFE9A0, 0x5A3212, 0, 100, 228,
                                   RotuloPasse::Centro));
    if (!ativo) {
        QPointer<Passe> pp(&p);
        auto* b = botao(d, kit, QStringLiteral("bit26"), QStringLiteral("ATIVAR"), [pp, tipo] {
            if (pp)
                pp->pedirAtivacao(tipo);
        }, 54, 128);
        // Passed on from the content holder to the card, so that 54 and 128 count from the card's
        // corner. The dialog still holds it for disposal.
        c->addChild(b);
    }
}
}  // namespace

DialogoPasse* escolha(JanelaPasse& j)
{
    auto* d = new DialogoPasse(j.kit(), QStringLiteral("ATIVAR O PASSE"));
    // Each card is 228 wide, so starting at 48 and 286 leaves a gap of 10 and nearly equal margins
    // within the 561 of the frame.
    cartaoPasse(d, j, 1, 48);
    cartaoPasse(d, j, 2, 286);
    d->conteudo()->addChild(TextoPasse::rotulo(
        QStringLiteral("Os dois liberam a trilha VIP de todos os níveis. Você confirma antes de gastar. L.Coupon não vale."),
        11, TINTA, -1, 40, 260, 481, RotuloPasse::Centro, true, true));
    return d;
}

DialogoPasse* troca(JanelaPasse& j, const ItemLojaPasse& it)
{
    const ModeloPasse& m = j.modelo();
    ArtePasse& kit = j.kit();
    auto* d = new DialogoPasse(kit, QStringLiteral("TROCA"));
    Node* c = d->conteudo();
    casa(d, c, j, Soma{it.templateId, it.qtd, it.dias, true}, 60, 76);
    c->addChild(TextoPasse::rotulo(AbaLoja::nomeItem(j.passe().espaco(), &j.kit(), it.templateId, it.qtd, it.dias), 15, TINTA,
                                   -1, 150, 90, 330, RotuloPasse::Esquerda, true, true));
    // Used for the text alone, and just when there is a limit, so INT_MAX is never displayed.
    const int restante = it.limite > 0 ? qMax(0, it.limite - it.comprados) : INT_MAX;
    // Fixed when the dialog opens, while the points in the cost line are read from the model at
    // each redraw.
    const int maximo = maximoTroca(m, it);
    // Shared by the callbacks, which outlive this function: minus, plus, the redraw and the trade
    // button all have to see the same number.
    auto qtd = std::make_shared<int>(1);
    c->addChild(TextoPasse::rotulo(QStringLiteral("Quantidade:"), 13, TINTA, -1, 60, 180));
    c->addChild(kit.imagem(QStringLiteral("bit12"), 206, 174));
    RotuloPasse* campo = TextoPasse::rotulo(QStringLiteral("1"), 14, 0xFFFFFF, -1, 206, 178, 90, RotuloPasse::Centro);
    campo->setObjectName(QStringLiteral("quantidade"));
    c->addChild(campo);
    RotuloPasse* custo = TextoPasse::rotulo(QString(), 12, TINTA, -1, 60, 214, 440, RotuloPasse::Esquerda, true, true);
    custo->setObjectName(QStringLiteral("custo"));
    c->addChild(custo);
    QPointer<ModeloPasse> mp(&j.modelo());
    // Takes a copy of the item, since the caller's reference may end before the dialog does. The
    // two labels are plain pointers, as they belong to the same dialog as the buttons that trigger
    // the redraw.
    auto redesenhar = [campo, custo, qtd, it, restante, mp] {
        if (!mp)
            return;
        campo->setTexto(QString::number(*qtd));
        // The product is formed in double, so a high price times 99 does not overflow an int.
        QString t = QStringLiteral("Pontos consumidos: ") + TextoPasse::milhar(double(*qtd) * it.preco) +
                    QStringLiteral("   (você tem ") + TextoPasse::milhar(mp->pontosLoja) + QStringLiteral(")");
        if (it.limite > 0)
            t += QStringLiteral("\nLimite restante: ") + QString::number(restante);
        custo->setTexto(t);
    };
    // Fills the cost line, which was created empty, before the first click.
    redesenhar();
    botao(d, kit, QStringLiteral("bit45"), QString(), [qtd, redesenhar] {
        *qtd = qMax(1, *qtd - 1);
        redesenhar();
    }, 170, 174)->setObjectName(QStringLiteral("menos"));
    // Stops at maximo just as the minus button stops at 1, so the quantity stays between the two.
    botao(d, kit, QStringLiteral("bit37"), QString(), [qtd, maximo, redesenhar] {
        *qtd = qMin(maximo, *qtd + 1);
        redesenhar();
    }, 302, 174)->setObjectName(QStringLiteral("mais"));
    QPointer<Passe> pp(&j.passe());
    QPointer<DialogoPasse> dp(d);
    // The quantity is read at the moment of the click. The dialog is closed after the request,
    // through a guarded pointer in case the purchase has already taken it down.
    botao(d, kit, QStringLiteral("bit39"), QStringLiteral("TROCAR"), [pp, dp, it, qtd] {
        if (pp)
            pp->comprarNaLoja(it, *qtd);
        if (dp)
            dp->fechar();
    }, 205, 252)->setObjectName(QStringLiteral("trocar"));
    return d;
}

}  // namespace DialogosPasse
