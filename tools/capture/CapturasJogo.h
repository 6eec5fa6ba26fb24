#pragma once

class Capturas;
class Node;
struct CapturaContexto;

// The reference game's views, rendered from its real modules against a demo
// site started for the capture: "jogo-salao" and "jogo-janela".
void registrarCapturasJogo(Capturas& c);

// The game's 1000 x 600 stage, fitted and centred in the capture's stage.
Node* palcoDoJogo(CapturaContexto& ctx);
