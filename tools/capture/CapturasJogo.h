#pragma once
#include <QByteArray>

class Capturas;
struct CapturaContexto;
class Node;

// The reference game's views, rendered from its real modules against a demo
// site started for the capture: "jogo-salao" and "jogo-janela".
void registrarCapturasJogo(Capturas& c);

// The game's 1000 x 600 stage, fitted and centred in the capture's stage
// (clipped to it), over a dark backdrop.
Node* palcoDoJogo(CapturaContexto& ctx);

// The app's injection module as the app carries it, so the app's versions of
// the game's classes are in force; empty when "versao=jogo" asks for the
// game's own.
QByteArray injecaoDaCaptura(const CapturaContexto& ctx);
