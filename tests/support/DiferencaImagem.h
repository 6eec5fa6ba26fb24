#pragma once
#include <QImage>
#include <algorithm>
#include <cstdlib>

// Largest difference of any colour channel over two images of one size (256 when the sizes differ).
inline int diferencaImagem(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    if (x.size() != y.size())
        return 256;
    int pior = 0;
    for (int l = 0; l < x.height(); ++l) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(l));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(l));
        for (int c = 0; c < x.width(); ++c) {
            pior = std::max({pior, std::abs(qRed(p[c]) - qRed(q[c])), std::abs(qGreen(p[c]) - qGreen(q[c])),
                             std::abs(qBlue(p[c]) - qBlue(q[c]))});
        }
    }
    return pior;
}
