#pragma once
class Capturas;

// The controller's views: whole launcher screens as the app stacks them.
void registrarCapturasApp(Capturas& c);
