#pragma once
class ClassSpace;
class GameContext;

// Defines the battle's classes: the controller that plays the battle packets,
// its screen, map and models.
void definirBatalha(ClassSpace& space, GameContext* ctx);
