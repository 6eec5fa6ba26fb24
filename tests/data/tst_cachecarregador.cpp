#include "TestRuntime.h"
#include "data/CacheCarregador.h"
#include <QDir>
#include <QFile>
#include <QtTest>

// The kept copy of the game loader module and its header record.
class TstCacheCarregador : public QObject {
    Q_OBJECT
    std::unique_ptr<TestRuntime> rt;

    // Builds a fake module of exactly tamanho bytes. marca must have three letters, since it
    // replaces three bytes and another length would shift the total; tamanho must be at least 4
    // for the byte set after it.
    static QByteArray modulo(const char* marca, int tamanho)
    {
        QByteArray b(tamanho, '\x07');
        b.replace(0, 3, marca);
        b[3] = 10;
        return b;
    }
    // Makes the parent folder first, because QFile creates none. A failed QVERIFY here leaves only
    // this helper, and the file is flushed and closed when f goes out of scope, before ler opens
    // it.
    static void escrever(const QString& caminho, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(caminho).path());
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QString cab() { return CacheCarregador::caminho(CacheCarregador::CABECALHO); }
    static QString mod() { return CacheCarregador::caminho(CacheCarregador::MODULO); }

private slots:
    // Runs before each data row too, so a row that expects a missing file does not find the one an
    // earlier row wrote.
    void init() { rt = std::make_unique<TestRuntime>(); }
    void cleanup() { rt.reset(); }

    void validade_data()
    {
        QTest::addColumn<QByteArray>("cabecalho");  // null: no header file
        QTest::addColumn<QByteArray>("bytes");      // null: no module file
        QTest::addColumn<bool>("valida");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("linha");  // what the log says of a copy turned down; "" for nothing
        const QByteArray f = modulo("FWS", 1500);
        const QString cab = "carregador guardado: descartado (cabecalho nao confere com o arquivo)";
        const QString ass = "carregador guardado: descartado (assinatura invalida)";
        QTest::newRow("FWS") << QByteArray("Tue, 01 Jul 2025 10:00:00 GMT\n1500\n") << f << true
                             << "Tue, 01 Jul 2025 10:00:00 GMT" << "";
        QTest::newRow("CWS") << QByteArray("d\n1001\n") << modulo("CWS", 1001) << true << "d" << "";
        QTest::newRow("ZWS") << QByteArray("d\n2000\n") << modulo("ZWS", 2000) << true << "d" << "";
        QTest::newRow("data com brancos e CR") << QByteArray("  Tue, 01 Jul 2025 \r\n1500\n") << f << true
                                               << "Tue, 01 Jul 2025" << "";
        QTest::newRow("sem cabecalho") << QByteArray() << f << false << "" << "";
        QTest::newRow("sem modulo") << QByteArray("d\n1500\n") << QByteArray() << false << "" << "";
        QTest::newRow("sem linha 2") << QByteArray("d\n") << f << false << "" << cab;
        QTest::newRow("linha 2 nao e numero") << QByteArray("d\nmil\n") << f << false << "" << cab;
        QTest::newRow("tamanho diferente") << QByteArray("d\n1499\n") << f << false << "" << cab;
        QTest::newRow("1000 bytes exatos") << QByteArray("d\n1000\n") << modulo("FWS", 1000) << false << "" << cab;
        QTest::newRow("data vazia") << QByteArray(" \n1500\n") << f << false << "" << cab;
        QTest::newRow("assinatura ruim") << QByteArray("d\n1500\n") << modulo("FWX", 1500) << false << "" << ass;
        QTest::newRow("marca desconhecida") << QByteArray("d\n1500\n") << modulo("AWS", 1500) << false << "" << ass;
    }
    void validade()
    {
        QFETCH(QByteArray, cabecalho);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valida);
        if (!cabecalho.isNull())
            escrever(cab(), cabecalho);
        if (!bytes.isNull())
            escrever(mod(), bytes);
        const auto copia = CacheCarregador::ler();
        QCOMPARE(copia.has_value(), valida);
        QFETCH(QString, linha);
        const QStringList linhas = Log::ultimas().filter("carregador guardado");
        QCOMPARE(linhas.size(), linha.isEmpty() ? 0 : 1);
        if (!linha.isEmpty())
            QVERIFY2(linhas.first().endsWith(linha), qPrintable(linhas.first()));
        if (valida) {
            QCOMPARE(copia->dados, bytes);
            QTEST(copia->data, "data");
        }
        // Reading never touches what is on disk.
        QCOMPARE(QFile::exists(cab()), !cabecalho.isNull());
        QCOMPARE(QFile::exists(mod()), !bytes.isNull());
    }

    void gravaELe()
    {
        const QByteArray bytes = modulo("CWS", 4096);
        CacheCarregador::gravar(bytes, "Wed, 02 Jul 2025 08:00:00 GMT");
        QFile f(cab());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("Wed, 02 Jul 2025 08:00:00 GMT\n4096\n"));
        QVERIFY(!QFile::exists(mod() + ".novo"));
        const auto copia = CacheCarregador::ler();
        QVERIFY(copia);
        QCOMPARE(copia->dados, bytes);

        // A newer copy replaces it whole.
        const QByteArray outro = modulo("ZWS", 3000);
        // 3000 bytes over 4096: a tail left from the longer module would make the sizes disagree.
        CacheCarregador::gravar(outro, "Thu, 03 Jul 2025 08:00:00 GMT");
        QCOMPARE(CacheCarregador::ler()->dados, outro);
    }

    void gravarMilBytesNaoServeParaLer()
    {
        // gravar accepts 1000 bytes while the row with 999 below is refused, and ler wants more
        // than 1000.
        CacheCarregador::gravar(modulo("FWS", 1000), "d");
        QVERIFY(QFile::exists(cab()));
        QVERIFY(QFile::exists(mod()));
        QVERIFY(!CacheCarregador::ler());
    }

    void recusaEApagaOAntigo_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("data");
        QTest::newRow("sem assinatura") << QByteArray(5000, 'x') << "d";
        QTest::newRow("curto") << modulo("FWS", 999) << "d";
        QTest::newRow("sem Last-Modified") << modulo("FWS", 5000) << "";
        // Written as is, this date would put 9999 on the second line, where ler expects the size.
        QTest::newRow("data com quebra de linha") << modulo("FWS", 5000) << "d\n9999";
    }
    void recusaEApagaOAntigo()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, data);
        CacheCarregador::gravar(modulo("FWS", 2000), "antes");
        // Proves an old copy was there, so its absence later comes from the refused gravar.
        QVERIFY(CacheCarregador::ler());
        CacheCarregador::gravar(bytes, data);
        QVERIFY(!QFile::exists(cab()));
        QVERIFY(!QFile::exists(mod()));
    }

    void escritaInterrompida()
    {
        CacheCarregador::gravar(modulo("FWS", 2000), "antes");
        // The temporary file cannot be made: the write stops after the header went.
        QVERIFY(QDir().mkpath(mod() + ".novo"));
        CacheCarregador::gravar(modulo("CWS", 3000), "depois");
        QVERIFY(!CacheCarregador::ler());
        QVERIFY(!QFile::exists(cab()));
        QVERIFY(!QFile::exists(mod()));
        QVERIFY(Log::ultimas().join('\n').contains("carregador guardado: nao deu para gravar ("));
    }

    void cabecalho_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("valor");  // null: none
        QTest::newRow("mesma caixa") << "Last-Modified" << "A";
        QTest::newRow("outra caixa, o primeiro vale") << "last-modified" << "A";
        QTest::newRow("ausente") << "ETag" << QString();
    }
    void cabecalho()
    {
        QFETCH(QString, nome);
        QFETCH(QString, valor);
        // Asking for Last-Modified must give A, though B has the exact spelling: case is ignored
        // and the first match in list order wins.
        const CacheCarregador::Cabecalhos lista = {{"Content-Length", "9"}, {"LAST-MODIFIED", "A"}, {"Last-Modified", "B"}};
        const auto achado = CacheCarregador::cabecalho(&lista, nome);
        QCOMPARE(achado.has_value(), !valor.isNull());
        if (achado)
            QCOMPARE(*achado, valor);
        QVERIFY(!CacheCarregador::cabecalho(nullptr, nome));
    }
};

QTEST_GUILESS_MAIN(TstCacheCarregador)
#include "tst_cachecarregador.moc"
