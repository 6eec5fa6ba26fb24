/*
 * Draws bytes from the system generator, and numbers from the device's chance source.
 */
#include "runtime/Random.h"
#include "runtime/Device.h"
#include "runtime/Runtime.h"
#include <QRandomGenerator>

QByteArray Random::bytes(int count)
{
    // A negative count gives an empty array.
    QByteArray out(qMax(0, count), Qt::Uninitialized);
    for (int i = 0; i < out.size(); ++i)
        out[i] = char(QRandomGenerator::system()->bounded(256));
    return out;
}

// A zero bound returns 0 without drawing.
quint32 Random::below(quint32 bound) { return bound ? Runtime::device().chance().bounded(bound) : 0; }

double Random::unit() { return Runtime::device().chance().generateDouble(); }
