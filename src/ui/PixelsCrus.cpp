/*
 * Reads raw 32-bit pictures behind a 12-byte header, from a Qt resource or from a byte array. Both
 * routes end in lerBytes, whose empty Vista stands for "no picture" and becomes a null QImage or
 * an invalid size.
 */
#include "ui/PixelsCrus.h"
#include <QResource>
#include <cstring>

namespace {
constexpr qint64 CABECALHO = 12;  // "VKPX", width, height

struct Vista {
    const uchar* pixels = nullptr;
    QSize tamanho;
};

Vista lerBytes(const uchar* d, qint64 n)
{
    // The length is tested first, so the header is read only when all of it is there.
    if (!d || n < CABECALHO || std::memcmp(d, "VKPX", 4) != 0)
        return {};
    quint32 w = 0, h = 0;
    std::memcpy(&w, d + 4, 4);
    std::memcpy(&h, d + 8, 4);
    // The length must match exactly: a 2 by 3 picture takes 12 + 2 * 3 * 4 = 36 bytes.
    if (w == 0 || h == 0 || w > 16384 || h > 16384 || n != CABECALHO + qint64(w) * h * 4)
        return {};
    return {d + CABECALHO, QSize(int(w), int(h))};
}

Vista abrir(const QString& recurso)
{
    QResource r(recurso);
    if (!r.isValid() || r.compressionAlgorithm() != QResource::NoCompression)
        return {};
    return lerBytes(r.data(), r.size());
}
}  // namespace

QString PixelsCrus::recurso(const QString& nome, int largura)
{
    return QStringLiteral(":/pixels/%1-%2.argb").arg(nome).arg(largura);
}

QImage PixelsCrus::ler(const QString& recurso)
{
    const Vista v = abrir(recurso);
    if (!v.pixels)
        return QImage();
    const QImage emprestada(v.pixels, v.tamanho.width(), v.tamanho.height(), v.tamanho.width() * 4,
                            QImage::Format_ARGB32_Premultiplied);
    // The resources live as long as the process, so the pixels are used where
    // they lie; rows that are not 4-byte aligned are copied once.
    if (reinterpret_cast<quintptr>(v.pixels) % 4 != 0)
        return emprestada.copy();
    return emprestada;
}

QImage PixelsCrus::copiar(const QByteArray& arquivo)
{
    const Vista v = lerBytes(reinterpret_cast<const uchar*>(arquivo.constData()), arquivo.size());
    if (!v.pixels)
        return QImage();
    // This QImage only points into arquivo; the deep copy lets the result outlive the byte array.
    return QImage(v.pixels, v.tamanho.width(), v.tamanho.height(), v.tamanho.width() * 4,
                  QImage::Format_ARGB32_Premultiplied)
        .copy();
}

QSize PixelsCrus::tamanho(const QString& recurso) { return abrir(recurso).tamanho; }
