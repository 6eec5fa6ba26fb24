/*
 * Decodes a CBOR bundle straight into the picture table, where a name added again replaces the
 * earlier picture.
 */
#include "GameArt.h"
#include <QCborMap>
#include <QCborValue>

int GameArt::add(const QByteArray& bundle, QString* why)
{
    QCborParserError err;
    const QCborValue v = QCborValue::fromCbor(bundle, &err);
    if (err.error != QCborError::NoError || !v.isMap()) {
        if (why)
            *why = err.error != QCborError::NoError ? err.errorString() : QStringLiteral("not a map");
        return -1;
    }
    int n = 0;
    const QCborMap map = v.toMap();
    for (auto it = map.begin(); it != map.end(); ++it) {
        QImage img;
        // A bad entry is skipped without failing the rest: three entries with one broken PNG
        // answer 2.
        if (it.key().isString() && it.value().isByteArray() && img.loadFromData(it.value().toByteArray(), "PNG")) {
            images_.insert(it.key().toString(), img);
            ++n;
        }
    }
    return n;
}
