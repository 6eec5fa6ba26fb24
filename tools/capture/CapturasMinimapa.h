#pragma once

class Capturas;

// The battle minimap on a battle-like scene: "batalha" (the app's version
// with its ruler; --arg versao=jogo for the game's own, --arg mapa=WxH).
void registrarCapturasMinimapa(Capturas& c);
