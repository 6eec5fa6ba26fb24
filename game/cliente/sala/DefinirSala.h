#pragma once

class ClassSpace;
class GameContext;

// Defines the rooms, the treasure box, the speech balloons and the results
// view in the game's space (after the socket and the managers they use).
void definirSala(ClassSpace& space, GameContext* ctx);
