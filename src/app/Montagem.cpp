/*
 * Builds what the first frame shows, in the order prepararPalco, montar, mostrarAbertura: the
 * opening screen is laid out from the safe area that montar measures.
 */
#include "app/Montagem.h"
#include "app/screens/TelaAbertura.h"
#include "base/Medidas.h"
#include "runtime/Stage.h"

// The geometry and the stack take references to the members before them, so the declaration order
// in the class matters.
Montagem::Montagem(Stage& palco, const ArgumentosPc& argumentos)
    : palco_(palco), geometria_(palco, camadas_, argumentos), pilha_(palco, camadas_, geometria_)
{
}

Montagem::~Montagem() = default;

TelaAbertura* Montagem::abertura() const { return abertura_; }

void Montagem::prepararPalco()
{
    // Launcher frame rate, background colour, best quality; a refused setting is ignored.
    palco_.setBackground(Medidas::cor(Medidas::FUNDO));
    palco_.setFrameRate(60);
    palco_.setQuality(QStringLiteral("high"));
    Medidas::registrarFontes();
}

void Montagem::montar()
{
    if (montada_)
        return;
    montada_ = true;
    camadas_.criar();
    palco_.root()->addChild(camadas_.raiz());
    geometria_.aoInvocar();
    geometria_.medirTela();
}

TelaAbertura* Montagem::mostrarAbertura(Aplicativo* app)
{
    auto* abertura = new TelaAbertura(app);
    abertura_ = abertura;
    pilha_.trocarTela(abertura);
    return abertura;
}
