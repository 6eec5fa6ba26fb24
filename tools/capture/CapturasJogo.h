#pragma once

class Capturas;

// The reference game's views, rendered from its real modules against a demo
// site started for the capture: "jogo-salao" and "jogo-janela".
void registrarCapturasJogo(Capturas& c);
