/*
 * Feeds command line arguments to ArgumentosPc::ler and checks what comes back. One table sends a
 * single argument per row and looks only at the notices, since a refused argument shows up as an
 * entry in avisos. A second test passes several arguments together and checks the parsed values,
 * and a third bounds the length of a notice.
 */
#include "app/ArgumentosPc.h"
#include <QtTest>

class TstArgumentos : public QObject {
    Q_OBJECT
private slots:
    // aceito means that ler raised no notice, not that the value came out right. Several refused
    // rows sit close to an accepted one: seguro with three numbers instead of four, recorte with
    // five digits, densidade at zero.
    void ler_data()
    {
        QTest::addColumn<QString>("arg");
        QTest::addColumn<bool>("aceito");
        QTest::newRow("regioes") << "regioes=1" << true;
        QTest::newRow("regioes 2") << "regioes=2" << false;
        QTest::newRow("recorte direita") << "recorte=direita:400" << true;
        QTest::newRow("recorte esquerda") << "recorte=esquerda:90" << true;
        QTest::newRow("recorte five digits") << "recorte=direita:12345" << false;
        QTest::newRow("recorte cima") << "recorte=cima:40" << false;
        QTest::newRow("recorte no digits") << "recorte=direita:" << false;
        QTest::newRow("tamanho") << "tamanho=2340x1080" << true;
        QTest::newRow("tamanho bad") << "tamanho=2340by1080" << false;
        QTest::newRow("tamanho huge") << "tamanho=99999x99999" << false;
        QTest::newRow("tamanho negative") << "tamanho=-5x100" << false;
        QTest::newRow("densidade") << "densidade=2.75" << true;
        QTest::newRow("densidade zero") << "densidade=0" << false;
        QTest::newRow("densidade text") << "densidade=alta" << false;
        QTest::newRow("seguro") << "seguro=90,0,0,24" << true;
        QTest::newRow("seguro three") << "seguro=90,0,0" << false;
        QTest::newRow("dados") << "dados=/tmp/x" << true;
        QTest::newRow("dados empty") << "dados=" << false;
        QTest::newRow("site") << "site=http://127.0.0.1:9000" << true;
        QTest::newRow("site ftp") << "site=ftp://x" << false;
        QTest::newRow("site garbage") << "site=::::" << false;
        QTest::newRow("no equals") << "whatever" << false;
        QTest::newRow("unknown key") << "cor=azul" << false;
        QTest::newRow("quit flag") << "--quit-after-first-frame" << true;
    }
    void ler()
    {
        QFETCH(QString, arg);
        QFETCH(bool, aceito);
        const ArgumentosPc a = ArgumentosPc::ler({arg});
        QCOMPARE(a.avisos.isEmpty(), aceito);
        // avisos cannot be empty here: the comparison above returns from the test when it fails,
        // so first() has an entry to read.
        if (!aceito)
            QVERIFY(a.avisos.first().startsWith("argumento ignorado: "));
    }

    void valores()
    {
        const ArgumentosPc a = ArgumentosPc::ler({"tamanho=2340x1080", "densidade=2.75", "seguro=90,0,0,24",
                                                  "recorte=esquerda:90", "dados=/tmp/x", "site=https://a.b", "lixo"});
        QCOMPARE(*a.tamanho, QSize(2340, 1080));
        QCOMPARE(*a.densidade, 2.75);
        QCOMPARE(*a.seguro, QMargins(90, 0, 0, 24));
        QCOMPARE(a.recorteLado, QStringLiteral("esquerda"));
        QCOMPARE(a.recortePx, 90);
        QCOMPARE(a.dados, QStringLiteral("/tmp/x"));
        QCOMPARE(a.site, QStringLiteral("https://a.b"));
        // The one notice belongs to lixo, which has no equals sign; the six arguments before it
        // keep their values.
        QCOMPARE(a.avisos.size(), 1);
    }

    void longGarbageIsCutInTheLog()
    {
        const ArgumentosPc a = ArgumentosPc::ler({QString(5000, 'z')});
        // The limit covers the whole notice, and its fixed prefix takes 20 characters, so fewer
        // than 100 are left for the argument.
        QVERIFY(a.avisos.first().size() < 120);
    }
};

QTEST_GUILESS_MAIN(TstArgumentos)
#include "tst_argumentos.moc"
