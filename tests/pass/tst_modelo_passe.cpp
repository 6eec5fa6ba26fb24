/*
 * Checks the answers that ModeloPasse works out from plain fields: which pass is held, what can be
 * claimed, when a week opens, how the season is described and which signals a change sends. The
 * tests build a fresh model on the stack, write its public fields directly and read the results,
 * so no server reply or game object is involved and no test depends on another. Most use a table,
 * where QTEST compares a result with the column it names. The number format of FormatoPasse is
 * checked here as well.
 */
#include "FormatoPasse.h"
#include "ModeloPasse.h"
#include <QSignalSpy>
#include <QtTest>

// The model's derived rules and queries, and its four events.
class TstModeloPasse : public QObject {
    Q_OBJECT

    static MissaoPasse missao(int id, int semana)
    {
        // Week 0 marks a daily mission; weeks from 1 up belong to the season's calendar.
        // Completion is not set here, as it lives in the separate progress records.
        MissaoPasse x;
        x.id = id;
        x.semana = semana;
        x.alvo = 1;
        return x;
    }

private slots:
    void inicial()
    {
        ModeloPasse m;
        // -1 means that the state is not known yet, which is distinct from 0, closed; both count
        // as not open.
        QCOMPARE(m.estado, -1);
        QVERIFY(!m.aberto());
        QCOMPARE(m.pontosPorNivel, 100);
        QCOMPARE(m.nivelMax, 30);
        QCOMPARE(m.semanaAtual, 1);
        QCOMPARE(m.semanas, 4);
        QVERIFY(!m.inicio.isValid());
        // A fresh model has no season to describe; the textoTemporada() test sets temEstado and
        // temporada before it expects a text.
        QCOMPARE(m.textoTemporada(), QString());
        QVERIFY(!m.temNivelParaPegar());
    }

    void passePago_data()
    {
        QTest::addColumn<int>("premium");
        QTest::addColumn<bool>("temPremium");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("bonus");
        QTest::newRow("none") << 0 << false << QStringLiteral("Passe grátis") << 0;
        QTest::newRow("hero") << 1 << true << QStringLiteral("Passe Herói") << 20;
        QTest::newRow("legend") << 2 << true << QStringLiteral("Passe Lenda") << 50;
        // Values outside 0 to 2 fall back to the free pass. A bare test for premium > 0 would take
        // this 3 for a paid one.
        QTest::newRow("3 is unknown") << 3 << false << QStringLiteral("Passe grátis") << 0;
        QTest::newRow("-1 is unknown") << -1 << false << QStringLiteral("Passe grátis") << 0;
    }
    void passePago()
    {
        QFETCH(int, premium);
        ModeloPasse m;
        // Two different bonuses, so that a mix-up between the two passes shows in the result.
        m.bonusHeroi = 20;
        m.bonusLenda = 50;
        m.premium = premium;
        QTEST(m.temPremium(), "temPremium");
        QTEST(m.nomePremium(), "nome");
        QTEST(m.bonusAtivo(), "bonus");
    }

    void estados_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<bool>("aberto");
        QTest::addColumn<bool>("soResgate");
        QTest::newRow("unknown") << -1 << false << false;
        QTest::newRow("closed") << 0 << false << false;
        QTest::newRow("open") << 1 << true << false;
        // State 2 still counts as open, since prizes can be claimed; soResgate() is what tells it
        // apart from 1.
        QTest::newRow("claiming only") << 2 << true << true;
        QTest::newRow("3") << 3 << false << false;
    }
    void estados()
    {
        ModeloPasse m;
        QFETCH(int, estado);
        m.estado = estado;
        QTEST(m.aberto(), "aberto");
        QTEST(m.soResgate(), "soResgate");
    }

    void pendentes_data()
    {
        QTest::addColumn<int>("nivel");
        QTest::addColumn<int>("premium");
        QTest::addColumn<int>("gratis");
        QTest::addColumn<int>("vip");
        QTest::addColumn<int>("pendGratis");
        QTest::addColumn<int>("pendVip");
        // Pending levels are the level reached minus the level claimed, and not below 0: 12 - 8 =
        // 4 here, while 5 - 9 in the next row gives 0.
        QTest::newRow("free behind") << 12 << 0 << 8 << 0 << 4 << 0;
        QTest::newRow("claimed above level") << 5 << 0 << 9 << 0 << 0 << 0;
        QTest::newRow("no pass: vip never pending") << 12 << 0 << 12 << 0 << 0 << 0;
        // Without a known paid pass the second track stays at 0 whatever was claimed; with one it
        // counts from its own claimed level, so 12 - 0 = 12.
        QTest::newRow("hero: vip from 0") << 12 << 1 << 12 << 0 << 0 << 12;
        QTest::newRow("legend, vip above level") << 3 << 2 << 3 << 7 << 0 << 0;
        QTest::newRow("unknown pass: vip never pending") << 12 << 3 << 12 << 0 << 0 << 0;
    }
    void pendentes()
    {
        ModeloPasse m;
        QFETCH(int, nivel);
        QFETCH(int, premium);
        QFETCH(int, gratis);
        QFETCH(int, vip);
        QFETCH(int, pendGratis);
        QFETCH(int, pendVip);
        m.nivel = nivel;
        m.premium = premium;
        m.resgatadoGratis = gratis;
        m.resgatadoPremium = vip;
        QCOMPARE(m.pendentesGratis(), pendGratis);
        QCOMPARE(m.pendentesPremium(), pendVip);
        // The yes or no answer must agree with the two counts: something is pending on either
        // track.
        QCOMPARE(m.temNivelParaPegar(), pendGratis + pendVip > 0);
    }

    void missoesProntas()
    {
        ModeloPasse m;
        m.semanaAtual = 2;
        // Week 2 is current. A mission is ready when it is completed, unclaimed and in an open
        // week, which leaves 1 and 3: 2 is claimed, 4 is in week 3, 5 and 6 are unfinished, and 7
        // has no record.
        m.missoes = {missao(1, 0), missao(2, 1), missao(3, 2), missao(4, 3), missao(5, 3), missao(6, 1), missao(7, 0)};
        m.progresso.insert(1, {1, true, false});
        m.progresso.insert(2, {1, true, true});   // already claimed
        m.progresso.insert(3, {1, true, false});
        m.progresso.insert(4, {1, true, false});  // week 3 not open yet
        m.progresso.insert(5, {0, false, false});
        m.progresso.insert(6, {0, false, false});
        // 7 has no progress record
        QCOMPARE(m.missoesProntas(), (QList<int>{1, 3}));
        QCOMPARE(m.prontasDaSemana(3), 1);  // counted, though the week is locked
        // Week 1 holds 2, already claimed, and 6, unfinished, so it has none ready.
        QCOMPARE(m.prontasDaSemana(1), 0);
        QCOMPARE(m.prontasDaSemana(0), 1);
        QVERIFY(m.temDiarias());
        QCOMPARE(m.missoesDaSemana(3).size(), 2);
        // The order of the mission list is kept: 2 comes before 6.
        QCOMPARE(m.missoesDaSemana(1).first().id, 2);
        QCOMPARE(m.missoesDaSemana(1).last().id, 6);
        // Week 0, the dailies, is open although no calendar week has that number; the others are
        // open up to semanaAtual.
        QVERIFY(m.semanaAberta(0));
        QVERIFY(m.semanaAberta(2));
        QVERIFY(!m.semanaAberta(3));
    }

    void progressoDeNaoAcrescenta()
    {
        ModeloPasse m;
        const ProgressoMissao p = m.progressoDe(42);
        QCOMPARE(p.progresso, 0);
        QVERIFY(!p.concluida);
        QVERIFY(!p.resgatada);
        // Reading must not change the model: a lookup through a non-const operator[] would have
        // added an empty record for 42.
        QVERIFY(m.progresso.isEmpty());
    }

    void aberturaDaSemana_data()
    {
        QTest::addColumn<QDateTime>("inicio");
        QTest::addColumn<int>("semana");
        QTest::addColumn<QDateTime>("abre");
        const QDateTime jan25(QDate(2026, 1, 25), QTime(15, 30), Qt::LocalTime);
        QTest::newRow("week 1 is the start day") << jan25 << 1 << QDateTime(QDate(2026, 1, 25), QTime(0, 0), Qt::LocalTime);
        // A week opens at midnight, 7 * (week - 1) days after the start day: January 25 plus 14
        // days is February 8. The start's time of day, 15:30, is dropped.
        QTest::newRow("week 3 rolls into February") << jan25 << 3 << QDateTime(QDate(2026, 2, 8), QTime(0, 0), Qt::LocalTime);
        QTest::newRow("into the next year")
            << QDateTime(QDate(2026, 12, 20), QTime(23, 59), Qt::LocalTime) << 3
            << QDateTime(QDate(2027, 1, 3), QTime(0, 0), Qt::LocalTime);
        // Without a start there is nothing to count from, and the result is an invalid date.
        QTest::newRow("no start") << QDateTime() << 2 << QDateTime();
    }
    void aberturaDaSemana()
    {
        QFETCH(QDateTime, inicio);
        QFETCH(int, semana);
        ModeloPasse m;
        m.inicio = inicio;
        QTEST(m.aberturaDaSemana(semana), "abre");
    }

    void textoTemporada_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<bool>("datas");
        QTest::addColumn<QString>("texto");
        QTest::newRow("open") << 1 << true << QStringLiteral("Temporada 5 · 05/01/2026 - 09/02/2026");
        // While prizes are being claimed the text shows the end of the claiming period in place of
        // the season's two dates.
        QTest::newRow("claiming") << 2 << true << QStringLiteral("Temporada 5 encerrada · resgate até 16/02/2026");
        QTest::newRow("no dates") << 1 << false << QStringLiteral("Temporada 5 · --/--/---- - --/--/----");
    }
    void textoTemporada()
    {
        QFETCH(int, estado);
        QFETCH(bool, datas);
        ModeloPasse m;
        m.temEstado = true;
        m.temporada = 5;
        m.estado = estado;
        // Without this block the three dates stay invalid and are printed as dashes.
        if (datas) {
            m.inicio = QDateTime(QDate(2026, 1, 5), QTime(12, 0), Qt::LocalTime);
            m.fim = QDateTime(QDate(2026, 2, 9), QTime(12, 0), Qt::LocalTime);
            m.fimResgate = QDateTime(QDate(2026, 2, 16), QTime(12, 0), Qt::LocalTime);
        }
        QTEST(m.textoTemporada(), "texto");
    }

    void milhar_data()
    {
        QTest::addColumn<double>("n");
        QTest::addColumn<QString>("texto");
        QTest::newRow("0") << 0.0 << QStringLiteral("0");
        QTest::newRow("999") << 999.0 << QStringLiteral("999");
        QTest::newRow("1000") << 1000.0 << QStringLiteral("1.000");
        QTest::newRow("1234567") << 1234567.0 << QStringLiteral("1.234.567");
        QTest::newRow("-1500") << -1500.0 << QStringLiteral("-1.500");
        QTest::newRow("-1234.9") << -1234.9 << QStringLiteral("-1.234");
        // The fraction is cut toward zero, and the minus sign must go with it: -0.5 prints as 0,
        // not -0.
        QTest::newRow("-0.5") << -0.5 << QStringLiteral("0");
    }
    void milhar()
    {
        QFETCH(double, n);
        QTEST(FormatoPasse::milhar(n), "texto");
    }

    void eventos_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("qual");
        QTest::newRow("state") << QString::fromLatin1(ModeloPasse::ESTADO) << 0;
        QTest::newRow("config") << QString::fromLatin1(ModeloPasse::CONFIG) << 1;
        QTest::newRow("missions") << QString::fromLatin1(ModeloPasse::MISSOES) << 2;
        QTest::newRow("shop") << QString::fromLatin1(ModeloPasse::LOJA) << 3;
    }
    void eventos()
    {
        QFETCH(QString, tipo);
        QFETCH(int, qual);
        ModeloPasse m;
        // The spies must exist before avisar() runs, since a signal sent earlier would not be
        // recorded.
        QSignalSpy estado(&m, &ModeloPasse::passeEstado), config(&m, &ModeloPasse::passeConfig),
            missoes(&m, &ModeloPasse::passeMissoes), loja(&m, &ModeloPasse::passeLoja), todos(&m, &ModeloPasse::mudou);
        m.avisar(tipo);
        // The order must match the numbers in the "qual" column, which are used as an index into
        // this array.
        const int vistos[] = {int(estado.count()), int(config.count()), int(missoes.count()), int(loja.count())};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(vistos[i], i == qual ? 1 : 0);
        // Besides its own signal, a change sends mudou once, with the type as its argument, so a
        // listener can follow the four kinds through one connection.
        QCOMPARE(todos.count(), 1);
        QCOMPARE(todos.first().first().toString(), tipo);
    }
};

QTEST_MAIN(TstModeloPasse)
#include "tst_modelo_passe.moc"
