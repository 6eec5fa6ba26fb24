/*
 * Checks the decision whether the device has memory for another entry. A fake device supplies the
 * platform, the meminfo text, a failure and the app's own use; OrcamentoMemoria asks for a
 * reading, gets it later through the event loop, and memoriaCheia() weighs it against the cost of
 * a session. The tests therefore ask, deliver the posted events, and only then look at the numbers
 * and at the log lines, whose wording is part of what is checked.
 */
#include "TestRuntime.h"
#include "app/OrcamentoMemoria.h"
#include "base/Log.h"
#include <QtTest>

namespace {
// A phone, a desktop or an iOS device, with its memory as the test says.
class AparelhoFalso : public TestDevice {
public:
    QString plataforma = QStringLiteral("android");
    QByteArray meminfo;
    double appMb = 300;
    // Keeps the base device's data and changes only the platform, which with the reading decides
    // the rule that memoriaCheia() applies.
    DeviceInfo info() const override
    {
        DeviceInfo i = TestDevice::info();
        i.platform = plataforma;
        return i;
    }
    bool isDesktopTestBuild() const override { return plataforma == QLatin1String("desktop"); }
    void readMeminfo(MeminfoDone done) override
    {
        MeminfoReading r;
        r.text = meminfo;
        r.failure = falha;
        r.error = erro;
        // The answer is handed over later, never inside the call, so the code under test has to
        // cope with the wait as on a real device.
        deliverLater(std::move(done), r);
    }
    MeminfoReading::Failure falha = MeminfoReading::Failure::None;
    QString erro;
    // The tests think in MB and the interface in bytes: 300 becomes 300 * 1048576.
    qint64 processMemory() const override { return qint64(appMb * 1048576); }
};

// Builds the text in kB, as Linux writes it. MemFree is a fixed 1234 kB, about 1 MB, so code that
// took it for the available memory would give plainly wrong numbers.
QByteArray meminfo(int totalMb, int livreMb)
{
    return QStringLiteral("MemTotal:       %1 kB\nMemFree:         1234 kB\nMemAvailable:   %2 kB\n")
        .arg(totalMb * 1024)
        .arg(livreMb * 1024)
        .toLatin1();
}
// Reads and lets the reading, which never comes inside the call, arrive.
void ler(OrcamentoMemoria& o)
{
    o.lerMemoriaAparelho();
    // Delivers just the queued calls, which is how the reading reaches the object; without this
    // step the values would still be the old ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}
}  // namespace

class TstOrcamentoMemoria : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        rt = std::make_unique<TestRuntime>();
        // The fake device is one object kept through the whole run, so the values a row may have
        // changed are put back here before the next one starts.
        Runtime::setDevice(&aparelho);
        aparelho.setStorageFolder(rt->dir.path());
        aparelho.plataforma = QStringLiteral("android");
        aparelho.meminfo.clear();
        aparelho.falha = MeminfoReading::Failure::None;
        aparelho.appMb = 300;
    }
    void cleanup() { rt.reset(); }

    // Only 10 MB of 2000 are free, yet the answer is "not full": contarEntrada() has not been
    // called, and before a first entry there is nothing to refuse or to log.
    void firstEntryIsAlwaysAllowedAndSilent()
    {
        aparelho.meminfo = meminfo(2000, 10);
        OrcamentoMemoria o;
        ler(o);
        QVERIFY(!o.memoriaCheia());
        QVERIFY(Log::ultimas().filter("memoria antes de entrar").isEmpty());
    }

    void secondEntry_data()
    {
        QTest::addColumn<QString>("plataforma");
        QTest::addColumn<QByteArray>("leitura");  // meminfo, or the desktop test file
        QTest::addColumn<double>("app");
        QTest::addColumn<double>("custo");  // measured cost of the first session
        QTest::addColumn<bool>("cheia");
        QTest::addColumn<QString>("linha");
        // What is left after an entry must cover the reserve, 12% of the total: 1200 - 550 = 650
        // is under 720, so it doesn't fit. A measured cost of 0 leaves the default of 550 MB in
        // use.
        QTest::newRow("6000 MB, 1200 free: 650 < 720")
            << "android" << meminfo(6000, 1200) << 300.0 << 0.0 << true
            << "memoria antes de entrar: aparelho livre 1200 MB de 6000 MB, custo de uma entrada 550 MB, reserva 720 MB: NAO cabe";
        QTest::newRow("6000 MB, 1400 free") << "android" << meminfo(6000, 1400) << 300.0 << 0.0 << false
                                            << "reserva 720 MB: cabe";
        // 12% of 3000 is 360, so the floor of 400 applies; 960 - 550 = 410 just fits.
        QTest::newRow("3000 MB: the 400 MB floor") << "android" << meminfo(3000, 960) << 300.0 << 0.0 << false
                                                   << "de 3000 MB, custo de uma entrada 550 MB, reserva 400 MB: cabe";
        // A measured cost above 550 takes its place: 1400 - 800 = 600 is under 720, although the
        // same free memory was enough two rows above.
        QTest::newRow("a session that cost 800") << "android" << meminfo(6000, 1400) << 300.0 << 800.0 << true
                                                 << "custo de uma entrada 800 MB, reserva 720 MB: NAO cabe";
        // On the desktop the two numbers in the test file stand for total and free: 1000 - 550 =
        // 450 is under 12% of 4000, which is 480.
        QTest::newRow("PC test file 4000,1000") << "desktop" << QByteArray("4000,1000") << 300.0 << 0.0 << true
                                                << "aparelho livre 1000 MB de 4000 MB, custo de uma entrada 550 MB, reserva 480 MB: NAO cabe";
        // Without the file only the app's present use counts, against 700 MB. The predicted peak
        // of 650 + 550 = 1200 is logged but doesn't decide.
        QTest::newRow("PC without the file, 650 MB") << "desktop" << QByteArray() << 650.0 << 0.0 << false
                                                     << "app 650 MB (PC: limite 700 MB; pico previsto 1200 MB): cabe";
        QTest::newRow("PC without the file, 710 MB") << "desktop" << QByteArray() << 710.0 << 0.0 << true
                                                     << "(PC: limite 700 MB; pico previsto 1260 MB): NAO cabe";
        // With no reading from the device the app's use plus the cost is held against 950 MB: 300
        // + 550 = 850 fits, and 450 + 550 = 1000 in the next row does not.
        QTest::newRow("no reading, 300 MB") << "ios" << QByteArray() << 300.0 << 0.0 << false
                                            << "app 300 MB + custo de uma entrada 550 MB (pico maximo 950 MB): cabe";
        QTest::newRow("no reading, 450 MB") << "ios" << QByteArray() << 450.0 << 0.0 << true
                                            << "app 450 MB + custo de uma entrada 550 MB (pico maximo 950 MB): NAO cabe";
        QTest::newRow("no reading, 710 MB whatever the cost") << "ios" << QByteArray() << 710.0 << 0.0 << true
                                                              << "NAO cabe";
        // A total without the available part is no reading, so the 950 MB rule applies as on a
        // device that gives none.
        QTest::newRow("meminfo without MemAvailable") << "android" << QByteArray("MemTotal: 4096000 kB\n") << 300.0
                                                      << 0.0 << false << "(pico maximo 950 MB): cabe";
    }
    void secondEntry()
    {
        QFETCH(QString, plataforma);
        QFETCH(QByteArray, leitura);
        QFETCH(double, app);
        QFETCH(double, custo);
        QFETCH(bool, cheia);
        QFETCH(QString, linha);
        aparelho.plataforma = plataforma;
        aparelho.appMb = app;
        if (plataforma == "desktop" && !leitura.isEmpty()) {
            // The file object lives only in this block; leaving it closes the file, so the content
            // is on disk before ler() asks for it.
            QFile f(rt->path(OrcamentoMemoria::ARQUIVO_TESTE));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(leitura);
        } else {
            aparelho.meminfo = leitura;
        }
        OrcamentoMemoria o;
        ler(o);
        // Counts a first entry, so that memoriaCheia() below decides about a second one. The cost
        // is set before that question too, as it enters the sum.
        o.contarEntrada();
        o.sessaoCustou(custo);
        // Asked once only: the call writes the log line that is counted next.
        QCOMPARE(o.memoriaCheia(), cheia);
        const QStringList l = Log::ultimas().filter("memoria antes de entrar: ");
        QCOMPARE(l.size(), 1);
        QVERIFY2(l.first().endsWith(linha), qPrintable(l.first()));
        // A refusal adds a line asking to open the app again; an acceptance must not.
        QCOMPARE(Log::ultimas().filter("pedindo para abrir o app de novo").size(), cheia ? 1 : 0);
    }

    void readingsLogAndAFailedOneKeepsTheLast()
    {
        OrcamentoMemoria o;
        aparelho.meminfo = meminfo(6000, 2500);
        ler(o);
        QCOMPARE(o.memoriaTotalMb(), 6000.0);
        QCOMPARE(o.memoriaLivreMb(), 2500.0);
        QCOMPARE(Log::ultimas().filter("memoria do aparelho: livre 2500 MB de 6000 MB (app 300 MB)").size(), 1);
        // Text that can't be read is logged with its length, here 7 characters, and the numbers of
        // the good reading before it stay.
        aparelho.meminfo = "garbage";
        ler(o);
        QCOMPARE(o.memoriaTotalMb(), 6000.0);
        QCOMPARE(Log::ultimas().filter("/proc/meminfo sem MemTotal/MemAvailable (7 caracteres)").size(), 1);
    }

    void readingArrivesLaterAndFailuresSayWhy_data()
    {
        QTest::addColumn<int>("falha");
        QTest::addColumn<QString>("erro");
        QTest::addColumn<QString>("linha");
        QTest::newRow("read failure") << int(MeminfoReading::Failure::Read) << "No such file or directory"
                                      << "memoria do aparelho: sem leitura (No such file or directory)";
        // A security failure is logged with a fixed word and not with the device's error text,
        // unlike the other two kinds.
        QTest::newRow("security") << int(MeminfoReading::Failure::Security) << "Permission denied"
                                  << "memoria do aparelho: sem leitura (seguranca)";
        QTest::newRow("other") << int(MeminfoReading::Failure::Other) << "sem memoria para ler"
                               << "memoria do aparelho: sem leitura (sem memoria para ler)";
    }
    void readingArrivesLaterAndFailuresSayWhy()
    {
        QFETCH(int, falha);
        QFETCH(QString, erro);
        QFETCH(QString, linha);
        OrcamentoMemoria o;
        aparelho.meminfo = meminfo(6000, 2500);
        o.lerMemoriaAparelho();
        // -1 stands for "not read yet", so it can't be mistaken for a device with no memory free.
        QCOMPARE(o.memoriaTotalMb(), -1.0);  // not read while the app waits
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QCOMPARE(o.memoriaTotalMb(), 6000.0);
        aparelho.falha = MeminfoReading::Failure(falha);
        aparelho.erro = erro;
        ler(o);
        QCOMPARE(Log::ultimas().filter(linha).size(), 1);
        QCOMPARE(o.memoriaLivreMb(), 2500.0);  // the last good reading stays
    }

    void readingAfterTheEndIsIgnored()
    {
        aparelho.meminfo = meminfo(6000, 2500);
        {
            OrcamentoMemoria o;
            // The object is destroyed with its reading still on the way. The late answer must
            // neither touch it nor leave a line in the log.
            o.lerMemoriaAparelho();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QVERIFY(Log::ultimas().filter("memoria do aparelho").isEmpty());
    }

    void testFile_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("livre");
        QTest::newRow("good") << QByteArray("4000,1000") << 4000.0 << 1000.0;
        QTest::newRow("blanks and newline") << QByteArray(" 8000 , 3000 \n") << 8000.0 << 3000.0;
        // Both numbers are needed: one alone, or words, leaves total and free at -1 and writes no
        // test line.
        QTest::newRow("one number") << QByteArray("4000") << -1.0 << -1.0;
        QTest::newRow("words") << QByteArray("muito,pouco") << -1.0 << -1.0;
    }
    void testFile()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(double, total);
        QFETCH(double, livre);
        aparelho.plataforma = QStringLiteral("desktop");
        QFile f(rt->path(OrcamentoMemoria::ARQUIVO_TESTE));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        // Closed by hand because f lives until the end of the method, and the text must be written
        // out before ler() reads the file.
        f.close();
        OrcamentoMemoria o;
        ler(o);
        QCOMPARE(o.memoriaTotalMb(), total);
        QCOMPARE(o.memoriaLivreMb(), livre);
        QCOMPARE(Log::ultimas().filter("memoria do aparelho (TESTE no PC)").size(), total > 0 ? 1 : 0);
    }

    // The highest cost seen is kept, so a light session of 300 MB after one of 800 doesn't make
    // the next decision too hopeful.
    void costOnlyGrows()
    {
        OrcamentoMemoria o;
        o.sessaoCustou(800);
        o.sessaoCustou(300);
        QCOMPARE(o.custoSessaoMb(), 800.0);
    }

private:
    std::unique_ptr<TestRuntime> rt;
    AparelhoFalso aparelho;
};

QTEST_MAIN(TstOrcamentoMemoria)
#include "tst_orcamento_memoria.moc"
