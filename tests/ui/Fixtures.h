#pragma once
#include <QImage>
#include <QMap>
#include <QString>

// Stand-in art for the picture table: small files under tests/fixtures/ui,
// one per embedded version the tests use; every other version is missing.
inline QImage carregarFixture(const QString& recurso)
{
    static const QMap<QString, QString> mapa = {
        {":/pictures/avatar-300.png", "avatar-40.png"}, {":/pictures/avatar-150.png", "avatar-20.png"},
        {":/pictures/avatar-75.png", "avatar-10.png"},  {":/pictures/logo-762.png", "logo-64.png"},
        {":/pictures/logo-381.png", "logo-32.png"},     {":/pictures/logo-190.png", "logo-16.png"},
        {":/pictures/heroi-1168.jpg", "heroi-40.jpg"},
    };
    const QString f = mapa.value(recurso);
    return f.isEmpty() ? QImage() : QImage(QStringLiteral(VORNAK_TEST_FIXTURES "/ui/") + f);
}

// An opaque backdrop of stripes: a pixel left stale by a repaint shows against it.
inline QImage listras(QSize s)
{
    QImage img(s, QImage::Format_RGB32);
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            img.setPixel(x, y, (x / 4 + y / 6) % 2 ? 0xFF283868 : 0xFF402018);
    return img;
}
