#pragma once
#include <QByteArray>

// Cryptographic-quality randomness from the system source.
class Random {
public:
    static QByteArray bytes(int count);
    static quint32 below(quint32 bound);  // uniform in [0, bound)
    static double unit();                 // uniform in [0, 1)
};
