#include "SalaModulos.h"
#include "runtime/Text.h"

// The boss balloon: the app's version always ends fully shown, even when
// its typing timer gets no ticks, with one completion notice per text.
class TstSalaBalao : public QObject {
    Q_OBJECT

    static QString texto(int n)
    {
        QString s;
        while (s.size() < n)
            s += QStringLiteral("Vocês não passam! ");
        return s.left(n);
    }

private slots:
    void reservaMostraTudoQuandoADigitacaoPara_data()
    {
        QTest::addColumn<int>("comprimento");
        QTest::addColumn<int>("parado");  // ms the loop is stalled, from the start
        QTest::newRow("curto, parado de vez") << 12 << 5000;
        QTest::newRow("longo, parado de vez") << 140 << 9000;
        QTest::newRow("parado no meio") << 80 << 2000;
    }
    void reservaMostraTudoQuandoADigitacaoPara()
    {
        QFETCH(int, comprimento);
        QFETCH(int, parado);
        SalaModulos m(true);
        QObject* b = m.criar(GameName::ChatBallTextAreaBoss);
        QVERIFY(b);
        QSignalSpy pronto(b, SIGNAL(complete()));
        const QString t = texto(comprimento);
        b->setProperty("text", t);
        QVERIFY(b->property("typing").toBool());
        QVERIFY(b->property("imageShown").toBool());
        const qint64 reserva = 30LL * comprimento + 1000;
        m.relogio().advance(60);  // a couple of characters typed
        const int antes = b->property("shownChars").toInt();
        QVERIFY(antes > 0 && antes < comprimento);
        // The loop is too busy for repeating timers: no typing tick arrives.
        m.relogio().stall(qMin<qint64>(parado, reserva - 60 - 1));
        QCOMPARE(pronto.count(), 0);
        m.relogio().stall(parado);
        QCOMPARE(pronto.count(), 1);
        QVERIFY(!b->property("typing").toBool());
        QVERIFY(!b->property("imageShown").toBool());
        QVERIFY(!b->property("reserveActive").toBool());
        QCOMPARE(b->property("text").toString(), t);
        // Nothing more comes for this text, whatever time passes.
        m.relogio().advance(10000);
        QCOMPARE(pronto.count(), 1);
    }

    void oDoJogoFicaPelaMetade()
    {
        SalaModulos m(false);
        QObject* b = m.criar(GameName::ChatBallTextAreaBoss);
        QVERIFY(b && !b->property("reserveActive").isValid());
        QSignalSpy pronto(b, SIGNAL(complete()));
        b->setProperty("text", texto(40));
        m.relogio().advance(60);
        m.relogio().stall(30 * 40 + 2000);
        QCOMPARE(pronto.count(), 0);  // the game's own balloon waits for ticks that never came
        QVERIFY(b->property("typing").toBool());
    }

    // The colour classes of a balloon's markup stay as colours of their
    // stretch (nested elements inherit them), in the typed copy too.
    void classesDeCorFicamComoCores_data()
    {
        QTest::addColumn<QString>("classe");  // balloon class
        QTest::addColumn<QString>("marcado");
        QTest::addColumn<QString>("trecho");  // the coloured stretch of the plain text
        QTest::addColumn<QColor>("cor");
        const QString chefe = QString::fromLatin1(GameName::ChatBallTextAreaBoss);
        const QString npc = QString::fromLatin1(GameName::ChatBallTextAreaNPC);
        QTest::newRow("boss, red font") << chefe << "<p>Eu sou <font class='red'>o rei</font> deste lugar!</p>" << "o rei"
                                        << QColor(0xFF0000);
        QTest::newRow("boss, nested in blue") << chefe << "<p>Fuja <span class=\"blue\">do <b>mar</b></span> já</p>"
                                              << "do mar" << QColor(0x0000FF);
        QTest::newRow("npc, green after an entity") << npc << "A&amp;B <font class=green>verde</font>" << "verde"
                                                    << QColor(0x00FF00);
    }
    void classesDeCorFicamComoCores()
    {
        QFETCH(QString, classe);
        QFETCH(QString, marcado);
        QFETCH(QString, trecho);
        QFETCH(QColor, cor);
        SalaModulos m(true);
        QObject* b = m.criar(classe.toLatin1().constData());
        QVERIFY(b);
        b->setProperty("text", marcado);
        QList<Text*> campos;
        for (Node* n : qobject_cast<Node*>(b)->childNodes())
            if (auto* t = qobject_cast<Text*>(n))
                campos << t;
        QVERIFY(!campos.isEmpty());
        for (Text* t : campos) {
            if (t->text().isEmpty())
                continue;
            const int em = int(t->text().indexOf(trecho));
            QVERIFY2(em > 0, qPrintable(t->text()));
            QCOMPARE(t->colorAt(em), cor);
            QCOMPARE(t->colorAt(em + int(trecho.size()) - 1), cor);
            QCOMPARE(t->colorAt(0), t->color());  // the rest keeps the balloon's ink
            QCOMPARE(t->colorAt(em + int(trecho.size())), t->color());
        }
        m.relogio().advance(5000);
    }

    void digitacaoNormalAnunciaUmaVez()
    {
        SalaModulos m(true);
        QObject* b = m.criar(GameName::ChatBallTextAreaBoss);
        QSignalSpy pronto(b, SIGNAL(complete()));
        b->setProperty("text", QStringLiteral("<p>Eu sou <font class='red'>o rei</font> deste lugar!</p>"));
        QCOMPARE(b->property("text").toString(), QStringLiteral("Eu sou o rei deste lugar!"));
        m.relogio().advance(30 * 27);
        QCOMPARE(pronto.count(), 1);
        QVERIFY(!b->property("imageShown").toBool());
        m.relogio().advance(5000);  // the reserve, stopped by the end of typing, adds nothing
        QCOMPARE(pronto.count(), 1);
        // The typing sound plays on the first 15 ticks only.
        QCOMPARE(m.sons().count(QStringLiteral("120")), 15);
    }

    void semAnimacaoMostraNaHora_data()
    {
        QTest::addColumn<bool>("injecao");
        QTest::newRow("do app") << true;
        QTest::newRow("do jogo") << false;
    }
    void semAnimacaoMostraNaHora()
    {
        QFETCH(bool, injecao);
        SalaModulos m(injecao);
        QObject* b = m.criar(GameName::ChatBallTextAreaBoss);
        QSignalSpy pronto(b, SIGNAL(complete()));
        b->setProperty("animation", false);
        b->setProperty("text", texto(50));
        QCOMPARE(pronto.count(), 1);
        QVERIFY(!b->property("typing").toBool());
        QCOMPARE(m.sons(), QStringList{QStringLiteral("008")});
        m.relogio().advance(5000);
        QCOMPARE(pronto.count(), 1);
    }

    void novoTextoRecomecaEDisposePara()
    {
        SalaModulos m(true);
        QObject* b = m.criar(GameName::ChatBallTextAreaBoss);
        QSignalSpy pronto(b, SIGNAL(complete()));
        b->setProperty("text", texto(100));
        m.relogio().advance(300);
        b->setProperty("text", texto(20));  // replaces the first before it ended
        QCOMPARE(b->property("shownChars").toInt(), 0);
        m.relogio().advance(30 * 21);
        QCOMPARE(pronto.count(), 1);
        b->setProperty("text", texto(60));
        QVERIFY(GameSpace::invoke(b, "dispose"));
        m.relogio().advance(10000);  // late ticks and the reserve find an ended balloon
        QCOMPARE(pronto.count(), 1);
    }
};

QTEST_MAIN(TstSalaBalao)
#include "tst_sala_balao.moc"
