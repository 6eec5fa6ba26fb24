#pragma once

class ClassSpace;
class GameContext;

// Defines the game's battle minimap "game.view.smallMap.SmallMapView".
void definirMinimapa(ClassSpace& space, GameContext* ctx);
