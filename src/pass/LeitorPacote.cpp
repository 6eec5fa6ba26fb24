/*
 * Reads typed values from a packet object by invoking its reader methods by name, checking before
 * and after the call. precisa compares the bytes left with the least the field can take; conferir
 * then checks that the call happened and that the packet still reports success. Reads advance the
 * packet, so callers must ask for fields in the order they were written.
 */
#include "LeitorPacote.h"
#include "ProtocoloPasse.h"
#include <QMetaObject>
#include <QObject>

LeitorPacote::LeitorPacote(QObject* pacote) : p_(pacote)
{
    if (!p_)
        throw ErroPasse(QStringLiteral("sem pacote"));
}

int LeitorPacote::restam() const
{
    // p_ turns null if the packet is destroyed; that counts as nothing left, so the next read
    // throws.
    return p_ ? p_->property("bytesAvailable").toInt() : 0;
}

void LeitorPacote::precisa(int bytes, const char* campo) const
{
    if (restam() < bytes)
        throw ErroPasse(QStringLiteral("o pacote acabou antes de %1").arg(QLatin1String(campo)));
}

void LeitorPacote::conferir(bool chamou, const char* campo) const
{
    if (!chamou || !p_)
        throw ErroPasse(QStringLiteral("o pacote nao leu %1").arg(QLatin1String(campo)));
    // The game's reader answers a zero past the end and turns `ok` off.
    const QVariant ok = p_->property("ok");
    // A packet without an `ok` property is accepted on the byte count alone.
    if (ok.isValid() && !ok.toBool()) {
        const QString porque = p_->property("error").toString();
        throw ErroPasse(QStringLiteral("o pacote acabou antes de %1%2")
                            .arg(QLatin1String(campo), porque.isEmpty() ? QString() : QStringLiteral(" (") + porque + ')'));
    }
}

int LeitorPacote::byteSemSinal(const char* campo)
{
    precisa(1, campo);
    int v = 0;
    conferir(QMetaObject::invokeMethod(p_, "readUnsignedByte", Qt::DirectConnection, Q_RETURN_ARG(int, v)), campo);
    return v;
}

int LeitorPacote::inteiro(const char* campo)
{
    precisa(4, campo);
    int v = 0;
    conferir(QMetaObject::invokeMethod(p_, "readInt", Qt::DirectConnection, Q_RETURN_ARG(int, v)), campo);
    return v;
}

bool LeitorPacote::booleano(const char* campo)
{
    precisa(1, campo);
    bool v = false;
    conferir(QMetaObject::invokeMethod(p_, "readBoolean", Qt::DirectConnection, Q_RETURN_ARG(bool, v)), campo);
    return v;
}

QString LeitorPacote::texto(const char* campo)
{
    // Two bytes is only a minimum; text that runs past the end is left for conferir to catch.
    precisa(2, campo);
    QString v;
    conferir(QMetaObject::invokeMethod(p_, "readUTF", Qt::DirectConnection, Q_RETURN_ARG(QString, v)), campo);
    return v;
}

QDateTime LeitorPacote::data(const char* campo)
{
    precisa(1, campo);
    QDateTime v;
    conferir(QMetaObject::invokeMethod(p_, "readDate", Qt::DirectConnection, Q_RETURN_ARG(QDateTime, v)), campo);
    return v;
}

int LeitorPacote::tamanho(const char* campo, int minimo)
{
    const int n = inteiro(campo);
    if (n < 0 || n > ProtocoloPasse::LISTA_MAX)
        throw ErroPasse(QStringLiteral("lista com tamanho invalido (%1)").arg(n));
    // The length itself is already consumed here. With 40 bytes left and minimo 12, 3 items pass
    // (36) and 4 are refused (48); the 64-bit product cannot overflow.
    if (qint64(n) * minimo > restam())
        throw ErroPasse(QStringLiteral("lista de %1 maior que o pacote (%2 bytes)").arg(n).arg(restam()));
    return n;
}
