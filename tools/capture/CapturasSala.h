#pragma once

class Capturas;

// The treasure box button, the boss balloon and the results view, each in
// the app's version (default) or the game's own (--arg versao=jogo).
void registrarCapturasSala(Capturas& c);
