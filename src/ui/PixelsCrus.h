#pragma once
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// Pictures kept as raw premultiplied pixels in the resources (made at build
// time by tools/pixels): shown straight from the library's memory, with
// nothing decoded. A file that is missing, compressed or malformed reads as
// none, and the caller falls back to the picture's PNG.
class PixelsCrus {
public:
    static QString recurso(const QString& nome, int largura);
    static QImage ler(const QString& recurso);
    static QSize tamanho(const QString& recurso);
    // The same reading of a file's bytes, into pixels of its own.
    static QImage copiar(const QByteArray& arquivo);
};
