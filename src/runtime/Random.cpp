/*
 * Draws bytes, bounded integers and fractions from the operating system's generator through
 * QRandomGenerator::system(), with no seed or state of its own.
 */
#include "runtime/Random.h"
#include <QRandomGenerator>

QByteArray Random::bytes(int count)
{
    // A negative count gives an empty array; the loop overwrites each uninitialised byte.
    QByteArray out(qMax(0, count), Qt::Uninitialized);
    for (int i = 0; i < out.size(); ++i)
        out[i] = char(QRandomGenerator::system()->bounded(256));
    return out;
}

quint32 Random::below(quint32 bound) { return bound ? QRandomGenerator::system()->bounded(bound) : 0; }

double Random::unit() { return QRandomGenerator::system()->generateDouble(); }
