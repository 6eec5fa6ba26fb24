/*
 * Runs the art tool as a separate process in its --check mode and judges it by exit code and
 * standard error. One test points it at the committed folders and wants exit code 0. The other
 * copies the vip set to a temporary folder, confirms that the copy passes, spoils one thing in it
 * and wants exit code 1 with a report on that one picture. Both go through check(), and the
 * committed files are only read.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Every picture rendered from an SVG is committed beside it; a change to the
// SVG without a fresh render leaves the app showing the old picture. The art
// tool renders each set again in memory and compares.
namespace {
const QString ROOT = QStringLiteral(VORNAK_SOURCE_DIR);
const QString FONTS = ROOT + QStringLiteral("/assets/fonts");

struct Check {
    // Stays -1 when the tool did not start, ran too long or crashed, so such a run matches neither
    // the 0 nor the 1 the tests expect.
    int exitCode = -1;
    QString errors;
};

Check check(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(VORNAK_ART_TOOL), QStringList{QStringLiteral("--check")} + args);
    Check c;
    // waitForFinished() is also false when the program could not be started, so a wrong tool path
    // ends here too.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return c;
    c.exitCode = p.exitCode();
    c.errors = QString::fromUtf8(p.readAllStandardError());
    return c;
}

bool copyFolder(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    // Lists only the files directly in the folder; subfolders are left behind. QFile::copy() does
    // not overwrite, so the target must not hold these names yet.
    for (const QString& f : QDir(from).entryList(QDir::Files)) {
        if (!QFile::copy(from + "/" + f, to + "/" + f))
            return false;
    }
    return true;
}
}

class ArteAtualTest : public QObject {
    Q_OBJECT

private slots:
    void committedPicturesMatchTheirArt_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("launcher") << QStringList{ROOT + "/assets/art", ROOT + "/assets/pictures"};
        QTest::newRow("injecao") << QStringList{QStringLiteral("--injecao"), ROOT + "/assets/art/injecao",
                                                ROOT + "/assets/pictures/injecao"};
        // These draw text in the project's fonts.
        for (const char* set : {"jogo", "vip", "passe"})
            QTest::newRow(set) << QStringList{"--" + QString::fromLatin1(set), ROOT + "/assets/art/" + set,
                                              ROOT + "/assets/pictures/" + set, ROOT + "/assets/fonts"};
    }
    void committedPicturesMatchTheirArt()
    {
        QFETCH(QStringList, args);
        const Check c = check(args);
        QVERIFY2(c.exitCode == 0, qPrintable(c.errors));
    }

    // Each way a set goes out of date is caught, naming the file and the command that refreshes it.
    void outOfDatePicturesAreNamed_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("named");  // the picture the report names
        QTest::addColumn<QString>("why");
        QTest::newRow("SVG changed") << "svg" << "selo_12_g.png" << "stale";
        QTest::newRow("picture missing") << "remove" << "premio_14.png" << "missing";
        QTest::newRow("picture without SVG") << "extra" << "selo_16_g.png" << "rendered from no SVG";
    }
    void outOfDatePicturesAreNamed()
    {
        QFETCH(QString, change);
        QFETCH(QString, named);
        QFETCH(QString, why);
        QTemporaryDir dir;
        const QString art = dir.filePath("art"), pictures = dir.filePath("pictures");
        QVERIFY(copyFolder(ROOT + "/assets/art/vip", art));
        QVERIFY(copyFolder(ROOT + "/assets/pictures/vip", pictures));
        // A set that is already stale would fail below for reasons that have nothing to do with
        // the change.
        QVERIFY2(check({"--vip", art, pictures, FONTS}).exitCode == 0, "the copy starts out current");
        if (change == "svg") {
            // The QFile closes, and so flushes, at the end of this block, before the tool reads
            // the SVG.
            QFile svg(art + "/selo_12.svg");
            QVERIFY(svg.open(QIODevice::WriteOnly | QIODevice::Truncate));
            svg.write("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 72 72\">"
                      "<circle cx=\"36\" cy=\"36\" r=\"30\" fill=\"#c03030\"/></svg>");
        } else if (change == "remove") {
            QVERIFY(QFile::remove(pictures + "/" + named));
        } else {
            // A real picture under a name that has no SVG. The copy fails if the set ever gains a
            // selo_16_g.png, and this row then needs another name.
            QVERIFY(QFile::copy(pictures + "/selo_15_g.png", pictures + "/" + named));
        }
        const Check c = check({"--vip", art, pictures, FONTS});
        QCOMPARE(c.exitCode, 1);
        QVERIFY2(c.errors.contains(QDir::cleanPath(pictures + "/" + named) + ": " + why), qPrintable(c.errors));
        QVERIFY2(c.errors.contains("refresh with: tools/art/render --vip"), qPrintable(c.errors));
        // Only the changed picture is reported.
        QCOMPARE(c.errors.count(QStringLiteral(".png: ")), 1);
    }
};

QTEST_GUILESS_MAIN(ArteAtualTest)
#include "tst_arte_atual.moc"
