// The embedded pictures: every version is in the resources, at its width,
// half the one before, in the proportions of the largest, with the right
// kind of background.
#include "TestRuntime.h"
#include <QImage>
#include <QImageReader>
#include <QtTest>
#include <memory>

class TstFiguras : public QObject {
    Q_OBJECT
private slots:
    void init() { rt = std::make_unique<TestRuntime>(); }
    void cleanup() { rt.reset(); }

    void versions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<bool>("overlaid"); // drawn over other things: needs a clear background
        QTest::newRow("marca") << "marca" << QList<int>{656, 328, 164} << true;
        // Halving drops the fraction: 762 gives 381, and 381 gives 190. A new picture has to
        // follow the same integer division or the check on neighbouring widths fails.
        QTest::newRow("logo") << "logo" << QList<int>{762, 381, 190} << true;
        QTest::newRow("escudo") << "escudo" << QList<int>{512, 256, 128} << true;
        QTest::newRow("avatar") << "avatar" << QList<int>{300, 150, 75} << true;
        QTest::newRow("heroi") << "heroi" << QList<int>{1168, 584} << false;
        QTest::newRow("menino") << "menino" << QList<int>{337, 168, 84} << true;
        QTest::newRow("menina") << "menina" << QList<int>{333, 166, 83} << true;
    }
    void versions()
    {
        QFETCH(QString, name);
        QFETCH(QList<int>, widths);
        QFETCH(bool, overlaid);
        QSize largest;
        for (int i = 0; i < widths.size(); ++i) {
            // The name carries the width, as in ":/pictures/logo-381.png", so a file that is
            // missing or named after another width is caught here.
            const QString path = QStringLiteral(":/pictures/%1-%2.%3").arg(name).arg(widths[i]).arg(overlaid ? "png" : "jpg");
            QImageReader reader(path);
            // The file ends in .jpg but Qt calls the format "jpeg".
            QCOMPARE(reader.format(), overlaid ? QByteArray("png") : QByteArray("jpeg"));
            const QImage image = reader.read();
            QVERIFY2(!image.isNull(), qPrintable(path + ": " + reader.errorString()));
            QCOMPARE(image.width(), widths[i]);
            if (i == 0) {
                largest = image.size();
            } else {
                QCOMPARE(widths[i], widths[i - 1] / 2);
                // The height is scaled from the largest version, not from the one before, so
                // rounding does not add up from step to step. One pixel is allowed because heights
                // are whole numbers.
                const double expected = double(largest.height()) * widths[i] / largest.width();
                QVERIFY2(qAbs(image.height() - expected) <= 1.0, qPrintable(path));
            }
            // The centre has to be solid in both kinds. For overlaid pictures the top corners must
            // also be fully clear, since an alpha channel alone could still hold an opaque
            // background.
            const QRgb centre = image.pixel(image.width() / 2, image.height() / 2);
            QCOMPARE(qAlpha(centre), 255);
            if (overlaid) {
                QVERIFY(image.hasAlphaChannel());
                QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
                QCOMPARE(qAlpha(image.pixel(image.width() - 1, 0)), 0);
            } else {
                QVERIFY(!image.hasAlphaChannel());
            }
        }
    }

private:
    std::unique_ptr<TestRuntime> rt;
};

QTEST_MAIN(TstFiguras)
#include "tst_figuras.moc"
