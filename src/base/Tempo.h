#pragma once

class Stage;

// Frame counts written for the game's 25 fps, turned into the current rate.
class Tempo {
public:
    static constexpr int BASE = 25;
    static Stage* palco();
    static void usarPalco(Stage* palco);  // set by the frame-rate governor
    static double atual();
    static int quadros(double n);
    static double segundos(double s) { return s; }
};
