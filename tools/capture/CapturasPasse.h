#pragma once

class Capturas;

// The battle pass's window over the game's hall, its model filled by the
// in-process demo server: "passe" (arg aba=niveis|missoes|loja,
// dialogo=premios|ativar|troca, tela=preencher|original).
void registrarCapturasPasse(Capturas& c);
