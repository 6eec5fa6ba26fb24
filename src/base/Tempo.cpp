/*
 * Scales frame counts written for 25 fps to the current stage's rate; without a stage, counts stay
 * at that base.
 */
#include "base/Tempo.h"
#include "runtime/Stage.h"
#include <cmath>

namespace {
Stage*& palcoAtual()
{
    static Stage* p = nullptr;
    return p;
}
}  // namespace

Stage* Tempo::palco() { return palcoAtual(); }
void Tempo::usarPalco(Stage* palco) { palcoAtual() = palco; }

double Tempo::atual()
{
    Stage* p = palcoAtual();
    if (p && p->frameRate() > 0)
        return p->frameRate();
    return BASE;
}

// At 60 fps, 10 becomes 24; the result is never below 1.
int Tempo::quadros(double n) { return std::max(1, int(std::floor(n * atual() / BASE + 0.5))); }
