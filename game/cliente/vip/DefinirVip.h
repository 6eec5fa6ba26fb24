#pragma once

class ClassSpace;
class GameContext;

// Defines the game's VIP classes: the controller and its managers, the VIP
// window and its four views, and the VIP texts.
void definirVip(ClassSpace& space, GameContext* ctx);
