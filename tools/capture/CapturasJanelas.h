#pragma once

class Capturas;

// The opening screen and the windows, for vornak-capture.
void registrarCapturasJanelas(Capturas& c);
