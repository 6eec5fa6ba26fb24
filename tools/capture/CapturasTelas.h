#pragma once

class Capturas;

// The login, registration, home and character screens for vornak-capture.
void registrarCapturasTelas(Capturas& c);
