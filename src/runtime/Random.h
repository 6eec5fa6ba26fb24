#pragma once
#include <QByteArray>

// Randomness: bytes from the system source (keys); below and unit from the
// device's chance source, which a capture or test may pin to a seed.
class Random {
public:
    static QByteArray bytes(int count);
    static quint32 below(quint32 bound);  // uniform in [0, bound)
    static double unit();                 // uniform in [0, 1)
};
