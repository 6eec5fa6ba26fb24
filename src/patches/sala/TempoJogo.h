#pragma once
#include "runtime/AppNames.h"
#include "runtime/ClassSpace.h"
#include "sdk/GameSpace.h"
#include <cmath>

// The app's Tempo, reached through the class space (the session's space
// resolves the app's names in the app's space). Without it, frame counts stay
// as written for 25 frames per second and seconds are seconds.
namespace TempoJogo {
constexpr const char* NOME = AppName::Time;

inline QObject* classe(const ClassSpace* espaco)
{
    return espaco ? espaco->classObject(QString::fromLatin1(NOME)) : nullptr;
}
inline int quadros(const ClassSpace* espaco, double n)
{
    const int sem = std::max(1, int(std::floor(n + 0.5)));
    return std::max(1, GameSpace::call<int>(classe(espaco), AppName::TimeFrames, sem, n));
}
inline double segundos(const ClassSpace* espaco, double s)
{
    return GameSpace::call<double>(classe(espaco), AppName::TimeSeconds, s, s);
}
}  // namespace TempoJogo
