#pragma once

class Capturas;

// The reference game's battle screen, played against a demo site started
// for the capture: "jogo-batalha".
void registrarCapturasBatalha(Capturas& c);
