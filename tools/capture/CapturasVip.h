/*
 * Declares the hook that adds the VIP window to the captures.
 */
#pragma once

class Capturas;
void registrarCapturasVip(Capturas& c);
