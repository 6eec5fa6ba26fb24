#pragma once

class Capturas;

// The UI toolkit's views for vornak-capture: the widget gallery.
void registrarCapturasUi(Capturas& c);
