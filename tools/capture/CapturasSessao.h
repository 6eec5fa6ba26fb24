#pragma once
class Capturas;

// The game session's own views: the loading screen.
void registrarCapturasSessao(Capturas& c);
