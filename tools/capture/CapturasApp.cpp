/*
 * Registers three capture views: an empty stage, a sample of the runtime's drawing nodes, and the
 * app in game mode over a plain test stage. Each is a function that works on the stage of the
 * CapturaContexto it is handed. The game view reads its arguments, stores the screen mode, builds
 * the controller, then slips the test stage beneath the app's nodes before switching to game mode.
 */
#include "CapturasApp.h"
#include "base/Capturas.h"
#include "base/Medidas.h"
#include "app/VornakCelular.h"
#include "data/Dados.h"
#include <memory>
#include "runtime/Node.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "runtime/Text.h"

namespace {
// Every kind of runtime node, to check the drawing layer by eye.
void montarNos(CapturaContexto& ctx)
{
    Node* root = ctx.palco.root();
    auto* card = new Shape;
    card->beginFill(Medidas::cor(Medidas::CARTAO), Medidas::CARTAO_ALFA);
    card->lineStyle(Medidas::linha(), Medidas::cor(Medidas::CARTAO_BORDA), Medidas::CARTAO_BORDA_ALFA);
    card->drawRoundRect(0, 0, Medidas::px(300), Medidas::px(160), Medidas::px(Medidas::RAIO));
    card->setPos(Medidas::px(20), Medidas::px(20));
    card->setFilters({Filter::dropShadow(Medidas::px(4), 90, Qt::black, 0.5, Medidas::px(12), Medidas::px(12))});
    root->addChild(card);

    auto* gold = new Shape;
    // The gradient runs in the shape's own coordinates, from 0 to the plate's height of 44 dp, so
    // both end colours fall on its edges.
    gold->beginGradientFill(Gradient::linear({0, 0}, {0, double(Medidas::px(44))},
                                             {{0, Medidas::cor(Medidas::OURO_TOPO)}, {1, Medidas::cor(Medidas::OURO_2)}}));
    gold->drawRoundRect(0, 0, Medidas::px(200), Medidas::px(44), Medidas::px(Medidas::RAIO_M));
    gold->setPos(Medidas::px(50), Medidas::px(100));
    root->addChild(gold);

    auto* label = new Text(gold);
    label->setFont(QString::fromLatin1(Medidas::INTER_700), Medidas::px(16));
    label->setColor(Medidas::cor(Medidas::OURO_TEXTO));
    label->setText(QStringLiteral("Jogar agora"));
    // Centres the text in the 200 x 44 dp plate. Its size is measured, so font and text have to be
    // set first; the position is relative to gold, its parent.
    label->setPos((Medidas::px(200) - label->textWidth()) / 2, (Medidas::px(44) - label->textHeight()) / 2);

    auto* title = new Text(card);
    title->setFont(QString::fromLatin1(Medidas::CINZEL_900), Medidas::px(28));
    title->setColor(Medidas::cor(Medidas::OURO));
    title->setText(QStringLiteral("VORNAK"));
    title->setPos(Medidas::px(16), Medidas::px(12));
    title->setFilters({Filter::glow(Medidas::cor(Medidas::OURO), 0.6, Medidas::px(8), Medidas::px(8), 1.5)});

    auto* glow = new Shape;
    // The box matches the circle of radius 100 drawn about the shape's origin, so the colour
    // reaches zero alpha at the rim and leaves no visible edge.
    glow->beginGradientFill(Gradient::radial(QRectF(-100, -100, 200, 200),
                                             {{0, Medidas::cor(Medidas::CEU, 0.8)}, {1, Medidas::cor(Medidas::CEU, 0)}}));
    glow->drawCircle(0, 0, 100);
    glow->setPos(Medidas::px(420), Medidas::px(100));
    glow->setBlendAdd(true);
    root->addChild(glow);
}
}  // namespace

// A plain 1000x600 stand-in for the game's stage: a grid and corner marks.
Node* palcoDeTeste()
{
    auto* jogo = new Shape;
    jogo->beginGradientFill(Gradient::linear({0, 0}, {0, 600}, {{0, QColor(0x2E5E8E)}, {1, QColor(0x7FB069)}}));
    jogo->drawRect(0, 0, 1000, 600);
    jogo->endFill();
    jogo->lineStyle(1, Qt::white, 0.35);
    for (int x = 100; x < 1000; x += 100) {
        jogo->moveTo(x, 0);
        jogo->lineTo(x, 600);
    }
    for (int y = 100; y < 600; y += 100) {
        jogo->moveTo(0, y);
        jogo->lineTo(1000, y);
    }
    jogo->lineStyle(4, QColor(0xFF5470));
    // A 4 px line is centred on its path: inset by 2, its outer edge falls exactly on the 1000 x
    // 600 border.
    jogo->drawRect(2, 2, 996, 596);
    auto* t = new Text(jogo);
    t->setFont(QString::fromLatin1(Medidas::INTER_700), 40);
    t->setColor(Qt::white);
    t->setText(QStringLiteral("palco do jogo 1000 × 600"));
    t->setPos((1000 - t->textWidth()) / 2, 270);
    return jogo;
}

void registrarCapturasApp(Capturas& c)
{
    c.adicionar(QStringLiteral("branco"), QStringLiteral("empty stage"), [](CapturaContexto&) {});
    c.adicionar(QStringLiteral("nos"), QStringLiteral("runtime node kinds"), montarNos);
    c.adicionar(QStringLiteral("jogo-teste"), QStringLiteral("game mode with a test stage (arg tela=original)"),
                [](CapturaContexto& ctx) {
                    QString tela = QStringLiteral("preencher");
                    // The last tela= wins; without one the mode is preencher.
                    for (const QString& a : ctx.argumentos) {
                        if (a.startsWith(QLatin1String("tela=")))
                            tela = a.mid(5);
                    }
                    Dados::mudarTelaJogo(tela);
                    auto* app = new VornakCelular(ctx.palco, Ligacoes{});
                    // Nothing else here deletes the controller, so it is tied to the end of the
                    // stage.
                    QObject::connect(&ctx.palco, &QObject::destroyed, [app] { delete app; });
                    // Index 0 puts the test stage beneath the nodes already on the root.
                    ctx.palco.root()->addChildAt(palcoDeTeste(), 0);
                    app->modoJogo(true);
                });
}
