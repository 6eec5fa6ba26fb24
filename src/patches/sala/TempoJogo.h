#pragma once
#include "runtime/ClassSpace.h"
#include "sdk/GameSpace.h"
#include <cmath>

// The app's Tempo, reached through the class space (the session's space
// resolves "vornak.base.Tempo" in the app's). Without it, frame counts stay
// as written for 25 frames per second and seconds are seconds.
namespace TempoJogo {
constexpr const char* NOME = "vornak.base.Tempo";

inline QObject* classe(const ClassSpace* espaco)
{
    return espaco ? espaco->classObject(QString::fromLatin1(NOME)) : nullptr;
}
inline int quadros(const ClassSpace* espaco, double n)
{
    const int sem = std::max(1, int(std::floor(n + 0.5)));
    return std::max(1, GameSpace::call<int>(classe(espaco), "quadros", sem, n));
}
inline double segundos(const ClassSpace* espaco, double s)
{
    return GameSpace::call<double>(classe(espaco), "segundos", s, s);
}
}  // namespace TempoJogo
