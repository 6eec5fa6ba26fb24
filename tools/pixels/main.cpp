// Build-time tool: turns a picture into the app's raw pixel file, so that the
// app shows it without decoding anything. The file is "VKPX", the width and the
// height (32-bit, native order), then the premultiplied ARGB32 rows.
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "uso: vornak-pixels entrada.png saida.argb\n");
        return 2;
    }
    QImageReader leitor(QString::fromLocal8Bit(argv[1]));
    const QImage img = leitor.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (img.isNull()) {
        std::fprintf(stderr, "vornak-pixels: %s: %s\n", argv[1], qPrintable(leitor.errorString()));
        return 1;
    }
    QFile saida(QString::fromLocal8Bit(argv[2]));
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "vornak-pixels: %s: %s\n", argv[2], qPrintable(saida.errorString()));
        return 1;
    }
    const quint32 cabecalho[2] = {quint32(img.width()), quint32(img.height())};
    saida.write("VKPX", 4);
    saida.write(reinterpret_cast<const char*>(cabecalho), sizeof cabecalho);
    for (int y = 0; y < img.height(); ++y)
        saida.write(reinterpret_cast<const char*>(img.constScanLine(y)), qint64(img.width()) * 4);
    return saida.error() == QFile::NoError ? 0 : 1;
}
