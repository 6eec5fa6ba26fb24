#include "net/BufferEntrada.h"
#include <QIODevice>
#include <cstring>

void BufferEntrada::abrirEspaco(qsizetype n)
{
    if (!bytes_.isDetached()) {
        // Someone still holds the old block: the unread rest moves to a new one.
        QByteArray novo;
        novo.reserve(qMax(disponivel() + n, qMin(bytes_.capacity(), RETIDO_MAXIMO)));
        novo.append(bytes_.constData() + inicio_, disponivel());
        bytes_ = std::move(novo);
        inicio_ = 0;
        return;
    }
    // Moving the rest to the front costs at most what was taken before it.
    const bool semEspaco = bytes_.size() + n > bytes_.capacity();
    if (inicio_ > 0 && (semEspaco || inicio_ >= disponivel())) {
        const qsizetype resto = disponivel();
        std::memmove(bytes_.data(), bytes_.constData() + inicio_, size_t(resto));
        bytes_.resize(resto);
        inicio_ = 0;
    }
}

qint64 BufferEntrada::lerDe(QIODevice& origem)
{
    const qint64 n = origem.bytesAvailable();
    if (n <= 0)
        return 0;
    abrirEspaco(qsizetype(n));
    const qsizetype antes = bytes_.size();
    bytes_.resize(antes + qsizetype(n));
    const qint64 lidos = origem.read(bytes_.data() + antes, n);
    bytes_.resize(antes + qsizetype(qMax<qint64>(0, lidos)));
    return qMax<qint64>(0, lidos);
}

void BufferEntrada::consumir(qsizetype n)
{
    inicio_ = qMin(inicio_ + n, bytes_.size());
    if (inicio_ < bytes_.size())
        return;
    inicio_ = 0;
    if (bytes_.isDetached() && bytes_.capacity() <= RETIDO_MAXIMO)
        bytes_.resize(0);  // keeps the allocation
    else
        bytes_ = QByteArray();
}

QByteArray BufferEntrada::tomarAteOFim(qsizetype de)
{
    QByteArray tudo = std::move(bytes_);
    bytes_ = QByteArray();
    inicio_ = 0;
    // Dropping the front of an array only moves its start.
    tudo.remove(0, de);
    return tudo;
}

void BufferEntrada::devolver(QByteArray&& usado)
{
    if (!bytes_.isEmpty() || !usado.isDetached() || usado.capacity() > RETIDO_MAXIMO || usado.capacity() <= bytes_.capacity())
        return;
    bytes_ = std::move(usado);
    bytes_.resize(0);
    inicio_ = 0;
}

void BufferEntrada::limpar()
{
    bytes_ = QByteArray();
    inicio_ = 0;
}
