#include "app/screens/CartaoTela.h"
#include "base/Medidas.h"
#include "runtime/Shape.h"
#include "ui/Painel.h"
#include "ui/Rolagem.h"
#include <cmath>

CartaoTela::Resultado CartaoTela::montar(Node* pai, Node* conteudo, double largura, double alturaConteudo,
                                         double alturaMax, double margemX, double margemY)
{
    return montarEm(new Painel(pai), conteudo, largura, alturaConteudo, alturaMax, margemX, margemY);
}

CartaoTela::Resultado CartaoTela::montarEm(Painel* cartao, Node* conteudo, double largura, double alturaConteudo,
                                           double alturaMax, double margemX, double margemY)
{
    Resultado r;
    r.cartao = cartao;
    const double inteira = alturaConteudo + 2 * margemY;
    if (inteira <= alturaMax) {
        r.cartao->desenhar(largura, std::floor(inteira), margemX, margemY);
        r.cartao->miolo()->addChild(conteudo);
        return r;
    }
    // The focus ring of a field reaches a little past its box: give the window room for it.
    const double folga = std::min(margemX, margemY) / 2;
    // The window ends between two rows, never through one; the card shrinks to it.
    const Rolagem::Faixas linhas = Rolagem::linhasDe(conteudo, folga);
    // The window starts `folga` above the content and ends a whole margin above the card's
    // bottom, which holds the chevron telling there is more.
    const double janela = std::floor(Rolagem::alturaSemCorte(linhas, alturaMax - 2 * margemY + folga));
    r.cartao->desenhar(largura, janela - folga + 2 * margemY, margemX, margemY);
    auto* moldura = new Node(r.cartao->miolo());
    moldura->setPos(-folga, -folga);
    auto* rolado = new Node;
    // A clear ground over the whole content: room below the last item, and a surface to drag.
    auto* chao = new Shape(rolado);
    chao->beginFill(Qt::black, 0);
    chao->drawRect(0, 0, largura - 2 * margemX + 2 * folga, alturaConteudo + 2 * folga);
    chao->endFill();
    rolado->addChild(conteudo);
    conteudo->setPos(folga, folga);
    // The window reaches into the right margin, so the scroll bar stands clear of the content.
    r.rolagem = new Rolagem(rolado, largura - margemX + folga - Medidas::pxf(1), janela, moldura);
    r.rolagem->setLinhas(linhas);
    r.rolagem->sinalizar(Medidas::cor(Medidas::CARTAO, 0.94));
    Node* mais = r.rolagem->indicadorMais();
    const double lado = Medidas::pxf(14);
    r.cartao->miolo()->addChild(mais);
    mais->setPos(std::round((largura - lado) / 2 - margemX), std::round(janela - folga + (margemY - lado) / 2));
    return r;
}
