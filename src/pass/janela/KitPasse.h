#pragma once

class ArtePasse;
class Passe;

// The pass's art and sound kit, one per controller (made on first use).
ArtePasse& kitDoPasse(Passe& passe);
// Hands the controller the window and the art it shows.
void instalarJanelaPasse(Passe& passe);
