#include "app/screens/CartaoTela.h"
#include "runtime/Shape.h"
#include "ui/Painel.h"
#include "ui/Rolagem.h"
#include <cmath>

CartaoTela::Resultado CartaoTela::montar(Node* pai, Node* conteudo, double largura, double alturaConteudo,
                                         double alturaMax, double margemX, double margemY)
{
    Resultado r;
    r.cartao = new Painel(pai);
    const double inteira = alturaConteudo + 2 * margemY;
    const double altura = std::floor(std::min(inteira, alturaMax));
    r.cartao->desenhar(largura, altura, margemX, margemY);
    if (inteira <= alturaMax) {
        r.cartao->miolo()->addChild(conteudo);
        return r;
    }
    // The focus ring of a field reaches a little past its box: give the window room for it.
    const double folga = std::min(margemX, margemY) / 2;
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
    r.rolagem = new Rolagem(rolado, largura - 2 * margemX + 2 * folga, altura - 2 * margemY + 2 * folga, moldura);
    return r;
}
