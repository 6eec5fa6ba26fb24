#include "SiteFixture.h"
#include "common/TlsCertificate.h"
#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>

namespace {
// A failed stat gives -1, which equals no expected mode, so a missing file fails the comparison.
// The mask drops the file type: 0100600 becomes 0600.
int modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}
}

class SitePermissionsTest : public QObject {
    Q_OBJECT

    static QStringList ownFiles(const SiteFixture& f)
    {
        const QString db = f.site->databasePath();
        QStringList files{db, db + "-wal", db + "-shm"};
        if (f.tls)
            files << TlsCertificate::path(f.rt.path("site"));
        return files;
    }

    // Call this only while the site is running: it requires the -wal and -shm files to exist, and
    // SQLite may delete them when the last connection closes.
    static void checkOwnerOnly(const SiteFixture& f)
    {
        const QString dir = f.rt.path("site");
        QCOMPARE(modeOf(dir), 0700);
        QCOMPARE(modeOf(QDir(dir).filePath("jogo")), 0700);
        for (const QString& file : ownFiles(f)) {
            QVERIFY2(QFileInfo::exists(file), qPrintable(file));
            QCOMPARE(modeOf(file), 0600);
        }
    }

private slots:
    void dataFolderIsOwnerOnly_data()
    {
        QTest::addColumn<bool>("tls");
        QTest::newRow("plain") << false;
        QTest::newRow("with TLS") << true;
    }
    void dataFolderIsOwnerOnly()
    {
        QFETCH(bool, tls);
        SiteFixture f(SiteFixture::testConfig(), tls);
        // The registration writes to the database before the modes are read, and leaves an account
        // for the login at the end.
        QCOMPARE(f.post("registerMB", QJsonObject{{"username", "novato"}, {"email", "n@exemplo.com"},
                                                  {"password", "segredo123"}})
                     .status,
                 200);
        checkOwnerOnly(f);
        QVERIFY(!f.logLines.join('\n').contains("aberto a outros"));

        // Found wider on the next start (copied around, an old umask): tightened and logged.
        QStringList wide = ownFiles(f);
        f.site->stop();
        const QString dir = f.rt.path("site");
        QVERIFY(::chmod(QFile::encodeName(dir).constData(), 0755) == 0);
        for (const QString& file : wide) {
            QFile touch(file);
            QVERIFY(touch.open(QIODevice::Append));  // the -wal and -shm may have gone at the close
            touch.close();
            QVERIFY(::chmod(QFile::encodeName(file).constData(), 0644) == 0);
        }
        // Cleared so that the messages found below can only come from the second start.
        f.logLines.clear();
        f.start(SiteFixture::testConfig());
        checkOwnerOnly(f);
        const QString log = f.logLines.join('\n');
        QVERIFY(log.contains(dir + " estava aberto a outros (755)"));
        QVERIFY(log.contains(f.site->databasePath() + " estava aberto a outros (644)"));
        // The account made before the stop still logs in, so touching the side files and narrowing
        // the modes cost no data.
        QVERIFY(!f.login("novato", "segredo123").first.isEmpty());
    }
};

QTEST_MAIN(SitePermissionsTest)
#include "tst_site_permissions.moc"
