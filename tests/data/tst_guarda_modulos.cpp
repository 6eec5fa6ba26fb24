#include "TestRuntime.h"
#include "base/Log.h"
#include "data/CacheCarregador.h"
#include "data/GuardaModulos.h"
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// The record of game modules that ended the app while opening: the marker,
// the count per digest, the cached copy it drops and files it cannot read.
class TstGuardaModulos : public QObject {
    Q_OBJECT
    std::unique_ptr<TestRuntime> rt;

    static QString d(char c) { return QString(64, QLatin1Char(c)); }
    static const QString CARREGADOR;

    static void escrever(const QByteArray& bytes)
    {
        QFile f(GuardaModulos::caminho());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QJsonObject lido()
    {
        QFile f(GuardaModulos::caminho());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }
    static void guardarCopia()
    {
        QByteArray b(1500, '\x07');
        b.replace(0, 3, "FWS");
        CacheCarregador::gravar(b, QStringLiteral("Tue, 01 Jul 2025 10:00:00 GMT"));
        QVERIFY(CacheCarregador::ler().has_value());
    }
    // A run that ends the app while `arquivo` opens, then the next start.
    static std::optional<GuardaModulos::Queda> quedaEInicio(const QString& arquivo, const QString& digesto)
    {
        GuardaModulos::marcar(arquivo, digesto);
        return GuardaModulos::conferirInicio();
    }
    static int linhas(const QString& trecho) { return Log::ultimas().filter(trecho).size(); }

private slots:
    void init() { rt = std::make_unique<TestRuntime>(); }
    void cleanup() { rt.reset(); }

    void cleanRunLeavesNothingToCount()
    {
        QVERIFY(!GuardaModulos::conferirInicio());
        GuardaModulos::marcar(CARREGADOR, d('a'));
        GuardaModulos::limpar();
        QVERIFY(!GuardaModulos::conferirInicio());
        QVERIFY(!GuardaModulos::emQuarentena(CARREGADOR, d('a')));
        QVERIFY(!QFile::exists(GuardaModulos::caminho()));
    }

    void leftoverMarkerDropsTheLoaderCopyAndCounts_data()
    {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<bool>("copiaFica");
        QTest::newRow("the loader") << CARREGADOR << false;
        QTest::newRow("the main module (no copy of its own)") << QStringLiteral("cliente.vmod") << true;
    }
    void leftoverMarkerDropsTheLoaderCopyAndCounts()
    {
        QFETCH(QString, arquivo);
        QFETCH(bool, copiaFica);
        guardarCopia();
        const auto q = quedaEInicio(arquivo, d('b'));
        QVERIFY(q);
        QCOMPARE(q->arquivo, arquivo);
        QCOMPARE(q->vezes, 1);
        QCOMPARE(CacheCarregador::ler().has_value(), copiaFica);
        QCOMPARE(linhas(QStringLiteral("sessao: %1 (bbbbbbbb) fechou o app ao abrir, 1a vez").arg(arquivo)), 1);
        // Counted once: the marker is gone after the start that saw it.
        QVERIFY(!GuardaModulos::conferirInicio());
        QVERIFY(!GuardaModulos::emQuarentena(arquivo, d('b')));
        QVERIFY(!lido().contains(QLatin1String("abrindo")));
    }

    void sameDigestTwiceIsRefusedUntilAnotherComes()
    {
        quedaEInicio(CARREGADOR, d('a'));
        QCOMPARE(quedaEInicio(CARREGADOR, d('a'))->vezes, 2);
        QVERIFY(GuardaModulos::emQuarentena(CARREGADOR, d('a')));
        QVERIFY(!GuardaModulos::emQuarentena(CARREGADOR, d('c')));       // another version opens
        QVERIFY(!GuardaModulos::emQuarentena(QStringLiteral("cliente.vmod"), d('a')));  // per file
        // Another version that also ends the app starts its own count.
        QCOMPARE(quedaEInicio(CARREGADOR, d('c'))->vezes, 1);
        QVERIFY(!GuardaModulos::emQuarentena(CARREGADOR, d('a')));
        QVERIFY(!GuardaModulos::emQuarentena(CARREGADOR, d('c')));
        // Marking another open keeps what was counted.
        quedaEInicio(CARREGADOR, d('c'));
        GuardaModulos::marcar(CARREGADOR, d('c'));
        QVERIFY(GuardaModulos::emQuarentena(CARREGADOR, d('c')));
        GuardaModulos::limpar();
        QVERIFY(GuardaModulos::emQuarentena(CARREGADOR, d('c')));
    }

    void filesCountedAreBounded()
    {
        for (int i = 0; i < GuardaModulos::MAX_ARQUIVOS + 5; ++i)
            quedaEInicio(QStringLiteral("m%1.vmod").arg(i), d('e'));
        const QJsonArray quedas = lido().value(QLatin1String("quedas")).toArray();
        QCOMPARE(quedas.size(), GuardaModulos::MAX_ARQUIVOS);
        QStringList nomes;
        for (const QJsonValue v : quedas)
            nomes << v.toObject().value(QLatin1String("arquivo")).toString();
        QVERIFY(nomes.contains(QStringLiteral("m20.vmod")));  // the latest are kept
        QVERIFY(!nomes.contains(QStringLiteral("m0.vmod")));
    }

    void unreadableFileIsLoggedAndStartsOver_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<bool>("marcaLida");
        const QByteArray digesto = d('a').toLatin1();
        QTest::newRow("not JSON") << QByteArray("\x00\xff{{{", 6) << false;
        QTest::newRow("an array") << QByteArray("[1,2]") << false;
        QTest::newRow("marker of the wrong type") << QByteArray("{\"abrindo\":7}") << false;
        QTest::newRow("marker with a short digest") << QByteArray("{\"abrindo\":{\"arquivo\":\"carregador.vmod\",\"digesto\":\"ab\"}}") << false;
        QTest::newRow("digest in capitals") << "{\"abrindo\":{\"arquivo\":\"carregador.vmod\",\"digesto\":\"" + digesto.toUpper() + "\"}}" << false;
        QTest::newRow("marker without a file") << "{\"abrindo\":{\"digesto\":\"" + digesto + "\"}}" << false;
        QTest::newRow("bad counts beside a good marker")
            << "{\"abrindo\":{\"arquivo\":\"carregador.vmod\",\"digesto\":\"" + digesto + "\"},\"quedas\":[{\"arquivo\":1},{\"vezes\":-3}]}" << true;
        QTest::newRow("too large") << QByteArray(200 * 1024, ' ') << false;
    }
    void unreadableFileIsLoggedAndStartsOver()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(bool, marcaLida);
        escrever(conteudo);
        QVERIFY(!GuardaModulos::emQuarentena(CARREGADOR, d('a')));
        QCOMPARE(GuardaModulos::conferirInicio().has_value(), marcaLida);
        QVERIFY(linhas(QStringLiteral("sessao: guarda de modulos ilegivel (")) >= 1);
        // Written anew as far as it could be read: the next start reads it without complaint.
        const int antes = linhas(QStringLiteral("ilegivel"));
        QVERIFY(!GuardaModulos::conferirInicio());
        QCOMPARE(linhas(QStringLiteral("ilegivel")), antes);
        // And it still counts.
        quedaEInicio(CARREGADOR, d('a'));
        QCOMPARE(GuardaModulos::emQuarentena(CARREGADOR, d('a')), marcaLida);
    }
};

const QString TstGuardaModulos::CARREGADOR = QLatin1String(CacheCarregador::MODULO);

QTEST_MAIN(TstGuardaModulos)
#include "tst_guarda_modulos.moc"
