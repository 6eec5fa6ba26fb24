/*
 * Tests the settings window against the JSON file behind it: a tap must reach the file at once,
 * come back after a restart, and bad contents must fall back to defaults. Each test builds its own
 * Cena, some with a callback that puts a settings file in the new data folder before the app reads
 * it. The window is opened by abrir, operated by tocarEscolha and arrastar at pixel positions, and
 * read back through the values of its controls. What a control shows and what Dados holds are
 * compared separately, since they may differ.
 */
#include "Cena.h"
#include "app/screens/JanelaConfig.h"
#include "ui/Botao.h"
#include "ui/Controles.h"
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {
using M = Medidas;

// Replaces the whole file. It is flushed and closed when `f` goes out of scope, before the caller
// continues.
void escrever(const QString& pasta, const QByteArray& json)
{
    QFile f(pasta + QStringLiteral("/vornak-app.json"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(json);
}

QJsonObject arquivo(const QString& pasta)
{
    QFile f(pasta + QStringLiteral("/vornak-app.json"));
    // A missing file reads as an empty object, so a setting that was never saved shows up as a
    // failed comparison.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}
}  // namespace

class TstConfig : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { cena.reset(); }

    void eachChangeIsSavedAndSurvivesARestart_data()
    {
        QTest::addColumn<int>("linha");
        // The value column holds what is stored and this one what is tapped: segment 2 of the
        // quality row is stored as "high".
        QTest::addColumn<int>("escolha");  // segment index; -1 flips the switch
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QVariant>("valor");
        QTest::newRow("sound off") << int(JanelaConfig::Som) << -1 << "som" << QVariant(false);
        QTest::newRow("quality high") << int(JanelaConfig::Qualidade) << 2 << "qualidade" << QVariant("high");
        QTest::newRow("quality low") << int(JanelaConfig::Qualidade) << 0 << "qualidade" << QVariant("low");
        QTest::newRow("original proportion") << int(JanelaConfig::TelaJogo) << 1 << "telaJogo" << QVariant("original");
        QTest::newRow("50 fps") << int(JanelaConfig::Fps) << 2 << "fps" << QVariant(50);
        QTest::newRow("60 fps") << int(JanelaConfig::Fps) << 3 << "fps" << QVariant(60);
    }
    void eachChangeIsSavedAndSurvivesARestart()
    {
        QFETCH(int, linha);
        QFETCH(int, escolha);
        QFETCH(QString, chave);
        QFETCH(QVariant, valor);
        cena = std::make_unique<Cena>();
        JanelaConfig* j = abrir();
        tocarEscolha(j, JanelaConfig::Linha(linha), escolha);

        // Saved at once, before the window closes.
        QCOMPARE(arquivo(cena->rt.dir.path()).value(chave).toVariant(), valor);
        QVERIFY(Log::ultimas().last().contains(QStringLiteral("] configuracoes: som ")));
        // Turning the sound off must also silence the device, not just change the file.
        if (linha == JanelaConfig::Som)
            QCOMPARE(cena->rt.device.volume(), 0.0);

        // A restart reads it back and the new window shows it.
        const QString pasta = cena->rt.dir.path();
        // A folder outside both fixtures carries the file over, so it does not depend on the first
        // one's teardown.
        QTemporaryDir copia;
        QVERIFY(QFile::copy(pasta + "/vornak-app.json", copia.filePath("vornak-app.json")));
        // The old app is gone before the new one starts, so the value can only come back through
        // the file.
        cena.reset();
        cena = std::make_unique<Cena>(QSize(1280, 720), [&](const QString& nova) {
            QFile::copy(copia.filePath("vornak-app.json"), nova + "/vornak-app.json");
        });
        JanelaConfig* k = abrir();
        const QVariant mostrado = Controles::valor(k->controle(JanelaConfig::Linha(linha)));
        // A switch reports its boolean, but a row of segments reports an index, so that is
        // compared with the tapped index and not with the stored value.
        if (escolha < 0)
            QCOMPARE(mostrado, valor);
        else
            QCOMPARE(mostrado.toInt(), escolha);
    }

    void badStoredValueShowsTheDefault_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("fpsGuardado");
        QTest::newRow("unknown quality") << QByteArray(R"({"qualidade":"ultra"})") << 30;
        QTest::newRow("unknown screen mode") << QByteArray(R"({"telaJogo":"esticar"})") << 30;
        QTest::newRow("fps not a number") << QByteArray(R"({"fps":"abc"})") << 30;
        // A proper number that is not among the choices stays at 45 in Dados while the window
        // shows the first segment; the other rows fall back to 30.
        QTest::newRow("fps off the choices") << QByteArray(R"({"fps":45})") << 45;
        QTest::newRow("every value of a wrong type")
            << QByteArray(R"({"som":[],"qualidade":7,"telaJogo":{},"fps":null,"contas":"x"})") << 30;
        QTest::newRow("not JSON") << QByteArray("{{{ nada") << 30;
        QTest::newRow("not an object") << QByteArray("[1, 2, 3]") << 30;
    }
    void badStoredValueShowsTheDefault()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, fpsGuardado);
        cena = std::make_unique<Cena>(QSize(1280, 720), [&](const QString& pasta) { escrever(pasta, json); });
        JanelaConfig* j = abrir();
        QVERIFY(j->aberta());
        QCOMPARE(Controles::valor(j->controle(JanelaConfig::Som)).toBool(), true);
        // The default quality is chosen by the app at run time, so the expected index is looked up
        // and not written as a number.
        QCOMPARE(Controles::valor(j->controle(JanelaConfig::Qualidade)).toInt(),
                 int(JanelaConfig::QUALIDADES().indexOf(Dados::qualidadeAutomatica())));
        QCOMPARE(Controles::valor(j->controle(JanelaConfig::TelaJogo)).toInt(), 0);
        QCOMPARE(Controles::valor(j->controle(JanelaConfig::Fps)).toInt(), 0);
        // Shown as "30", kept as stored until a segment is tapped.
        QCOMPARE(Dados::fps(), fpsGuardado);
        // Segment 1 is 40. The tap must replace the odd stored value, 45 included.
        tocarEscolha(j, JanelaConfig::Fps, 1);
        QCOMPARE(Dados::fps(), 40);
    }

    void aResizeKeepsTheScrollAndTheValues()
    {
        // A short screen: the rows are tighter and the body scrolls inside the card.
        cena = std::make_unique<Cena>(QSize(1280, 280));
        JanelaConfig* j = abrir();
        QVERIFY(j->apertada());
        QVERIFY(j->rolagem());
        QVERIFY(j->rolagem()->excesso() > 0);
        // Flipped before the resize, so the last check can tell a kept value from a default
        // restored by the rebuild.
        tocarEscolha(j, JanelaConfig::Som, -1);
        arrastar(j->rolagem(), -M::px(60));
        // Scrolling down moves the content up to a negative y, so the sign is turned to get a
        // positive distance.
        const double rolado = -j->rolagem()->conteudo()->y();
        QVERIFY(rolado > 0);

        cena->stage->resize(QSize(1300, 300));
        cena->rt.clock.frames(1);
        QVERIFY(j->aberta());
        QCOMPARE(j->larguraPx(), 1300.0);
        QVERIFY(j->rolagem());
        // A taller stage can leave less to scroll, so the old distance is limited to the new
        // excess: 60 px scrolled with 50 left is expected at 50.
        QCOMPARE(-j->rolagem()->conteudo()->y(), qMin(rolado, j->rolagem()->excesso()));
        QCOMPARE(Controles::valor(j->controle(JanelaConfig::Som)).toBool(), false);
    }

    void versionLineNamesTheHostAndCloseButtonCloses()
    {
        cena = std::make_unique<Cena>();
        // The base has a scheme, a port and a path, and the version line is expected to drop all
        // three.
        Api::usarBase(QStringLiteral("https://jogo.exemplo.com.br:8443/vk"));
        JanelaConfig* j = abrir();
        QCOMPARE(j->textoVersao(), QStringLiteral("Vornak 5.5 · app ") + VornakCelular::versao() + " · jogo.exemplo.com.br");
        QVERIFY(!j->rolagem());  // all of it fits at 480 dp
        QVERIFY(j->botaoFechar());
        cena->tocar(j->botaoFechar());
        // No time passes after the tap, so the window is checked for having begun to close, not
        // for being gone.
        QVERIFY(j->fechando());
    }

private:
    // Half a second passes before returning, so that taps meet the window at rest and not on its
    // way in.
    JanelaConfig* abrir()
    {
        auto* j = new JanelaConfig(cena->app.get());
        cena->app->abrirJanela(j);
        cena->esperar(500);
        return j;
    }
    void tocarEscolha(JanelaConfig* j, JanelaConfig::Linha linha, int k)
    {
        Controle* c = j->controle(linha);
        QVERIFY(c);
        if (k < 0) {
            cena->tocar(c);
            return;
        }
        // The number of segments comes from the same lists the window offers, so a new choice does
        // not shift the tap points.
        const int n = linha == JanelaConfig::Qualidade ? JanelaConfig::QUALIDADES().size()
                      : linha == JanelaConfig::TelaJogo ? JanelaConfig::TELAS().size()
                                                        : JanelaConfig::FPS().size();
        const QRectF r = c->childrenBoundingRect();
        // A margin of 3 dp on each side is taken off before the split. With 306 px, a 6 px total
        // margin and four segments, each is 75 px wide.
        const double parte = (r.width() - M::px(6)) / n;
        // The half aims at the middle of the segment: index 2 in that example is tapped at 3 + 75
        // * 2.5 = 190.5 px.
        cena->tocar(c, QPointF(M::px(3) + parte * (k + 0.5), r.height() / 2));
    }
    void arrastar(Node* n, double dy)
    {
        const QPointF de = n->toStage(n->boundingRect().center());
        cena->stage->pointer(PointerType::Down, de);
        // Moves in six steps 16 ms apart, as a finger would: a `dy` of -60 goes through -10, -20
        // and so on to -60.
        for (int i = 1; i <= 6; ++i) {
            cena->rt.clock.advance(16);
            cena->stage->pointer(PointerType::Move, de + QPointF(0, dy * i / 6));
        }
        cena->stage->pointer(PointerType::Up, de + QPointF(0, dy));
        // Leaves time for any movement after the release to die out, so the offset read next is
        // final.
        cena->esperar(3000);
    }

    std::unique_ptr<Cena> cena;
};

QTEST_MAIN(TstConfig)
#include "tst_config.moc"
