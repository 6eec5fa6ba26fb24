/*
 * Plays the battle results view frame by frame on a manual clock and measures when it announces
 * its end. A fake finished battle is stored as the game manager's current one, then the view is
 * created and shown; its expshowed signal and its properties tell how far it got. The flag given
 * to SalaModulos chooses between the app's view and the game's own. The battle must be in place
 * before show(), and the signal spy attached before it too, since some battles end inside that
 * call.
 */
#include "SalaModulos.h"

// The results view: the app's version takes the same real time at any
// frame rate and paces its blur shake by Tempo.quadros(1) frames.
class TstSalaExp : public QObject {
    Q_OBJECT

    // A finished battle in GameManager.Instance.Current.
    static QObject* partida(SalaModulos& m, int tipo, bool vitoria, bool espectador = false, int tipoSala = 4)
    {
        // The battle belongs to the stage, and the players and results belong to the battle, so
        // the tests delete none of them.
        auto* p = new QObject(m.stage.get());
        p->setProperty("gameMode", 4);
        p->setProperty("roomType", tipoSala);
        auto* eu = new QObject(p);
        eu->setProperty("NickName", QStringLiteral("Demo"));
        eu->setProperty("isWin", vitoria);
        eu->setProperty("isViewer", espectador);
        eu->setProperty("isPlayer", true);
        auto* boss = new QObject(p);
        boss->setProperty("NickName", QStringLiteral("Rei Goblin"));
        boss->setProperty("isPlayer", false);
        p->setProperty("selfGamePlayer", QVariant::fromValue<QObject*>(eu));
        // Both sides are listed, the boss with isPlayer false, which matters for the winners check
        // in the last test.
        p->setProperty("livings", QVariantList{QVariant::fromValue<QObject*>(eu), QVariant::fromValue<QObject*>(boss)});
        auto* r = new QObject(p);
        r->setProperty("gameOverType", tipo);
        // The five parts add up to 240 (100 + 40 + 60 + 30 + 10), while gainedExp below is 150.
        // The two differ so that a test can tell which one the view used.
        r->setProperty("killExp", 100);
        r->setProperty("hurtExp", 40);
        r->setProperty("fightExp", 60);
        r->setProperty("vipExp", 30);
        r->setProperty("luckyExp", 10);
        r->setProperty("fightExploit", 7);
        r->setProperty("luckyExploit", 3);
        r->setProperty("gainedExp", 150);
        p->setProperty("expInfo", QVariant::fromValue<QObject*>(r));
        m.inst(GameName::GameManager)->setProperty("Current", QVariant::fromValue<QObject*>(p));
        return p;
    }
    // Frames until the view announces it is done, and the clock then.
    static qint64 ateOFim(SalaModulos& m, QObject* v, QSignalSpy& fim)
    {
        const qint64 t0 = m.relogio().now();
        // One frame at a time keeps the measured end exact to a frame. The limit of 2000 stops a
        // view that never finishes; the caller's check on the count then fails.
        for (int i = 0; i < 2000 && fim.count() == 0; ++i)
            m.relogio().frames(1);
        Q_UNUSED(v);
        return m.relogio().now() - t0;
    }

private slots:
    void mesmoTempoEmQualquerTaxa_data()
    {
        QTest::addColumn<double>("fps");
        QTest::newRow("30") << 30.0;
        QTest::newRow("45") << 45.0;
        QTest::newRow("60") << 60.0;
    }
    void mesmoTempoEmQualquerTaxa()
    {
        QFETCH(double, fps);
        SalaModulos m(true);
        // The rate is set before the view exists, so its whole life runs at that rate.
        m.fps(fps);
        partida(m, 1, true);
        QObject* v = m.criar(GameName::ExpView);
        QSignalSpy fim(v, SIGNAL(expshowed()));
        QVERIFY(GameSpace::invoke(v, "show"));
        // The allowance is one frame plus 1 ms for rounding: at 30 fps the end may fall between
        // 4600 and about 4634 ms, at 60 fps by about 4617 ms.
        const qint64 ms = ateOFim(m, v, fim);
        QCOMPARE(fim.count(), 1);
        // Veil 0.5 s (the seal overlapping it by 0.4 s), five slides of 0.5 s, 2 s of wait.
        QVERIFY2(ms >= 4600 && ms <= 4600 + 1000 / fps + 1, qPrintable(QString::number(ms)));
        QCOMPARE(v->property("blurSteps").toInt(), 3);
    }

    // The counterpart of the test above: it pins down the rate dependence of the game's own view,
    // which the app's version does away with.
    void oDoJogoEncolheEmTaxaAlta()
    {
        SalaModulos m(false);
        m.fps(60);
        partida(m, 1, true);
        QObject* v = m.criar(GameName::ExpView);
        QSignalSpy fim(v, SIGNAL(expshowed()));
        QVERIFY(GameSpace::invoke(v, "show"));
        // 4600 ms x 25 / 60 is about 1917 ms, hence the limit of 2000.
        const qint64 ms = ateOFim(m, v, fim);
        QCOMPARE(fim.count(), 1);
        // Counted frames of 1/25 s each: at 60 fps the same show lasts 25/60 as long.
        QVERIFY2(ms < 2000, qPrintable(QString::number(ms)));
    }

    void quadrosPorPassoDoTremor_data()
    {
        QTest::addColumn<double>("fps");
        QTest::addColumn<int>("quadros");
        // The expected counts are fps / 25 in whole frames: 60 / 25 = 2.4 gives 2, and 30 / 25 =
        // 1.2 gives 1.
        QTest::newRow("60 fps") << 60.0 << 2;
        QTest::newRow("30 fps") << 30.0 << 1;
        QTest::newRow("25 fps") << 25.0 << 1;
    }
    void quadrosPorPassoDoTremor()
    {
        QFETCH(double, fps);
        QFETCH(int, quadros);
        SalaModulos m(true);
        m.fps(fps);
        // A defeat this time, so the shake is covered for the losing side too.
        partida(m, 1, false);
        QObject* v = m.criar(GameName::ExpView);
        QVERIFY(GameSpace::invoke(v, "show"));
        QList<qint64> passos;  // the frame of each step
        int visto = 0;
        // Stops at the third step, or after 1000 frames if the shake never gets that far; the size
        // check below then reports it.
        for (qint64 f = 0; f < 1000 && visto < 3; ++f) {
            m.relogio().frames(1);
            const int agora = v->property("blurSteps").toInt();
            // Two steps within one frame are recorded as the same frame twice, giving a gap of 0
            // that fails the comparison.
            for (; visto < agora; ++visto)
                passos << f;
        }
        QCOMPARE(passos.size(), 3);
        // Gaps are compared rather than frame numbers, so the length of the effects before the
        // shake does not matter.
        QCOMPARE(passos[1] - passos[0], qint64(quadros));
        QCOMPARE(passos[2] - passos[1], qint64(quadros));
    }

    void espectadorNaoTemEfeitos_data()
    {
        QTest::addColumn<bool>("foraDaPartida");
        QTest::newRow("so assistiu") << false;
        QTest::newRow("nao esta entre os jogadores") << true;
    }
    void espectadorNaoTemEfeitos()
    {
        QFETCH(bool, foraDaPartida);
        SalaModulos m(true);
        QObject* p = partida(m, 1, true, true);
        // The player is a null object here, so the view has no isViewer to read and must still
        // treat the user as a spectator.
        if (foraDaPartida)
            p->setProperty("selfGamePlayer", QVariant::fromValue<QObject*>(nullptr));
        Node* v = m.criar(GameName::ExpView);
        QSignalSpy fim(v, SIGNAL(expshowed()));
        QVERIFY(GameSpace::invoke(v, "show"));
        QCOMPARE(fim.count(), 1);  // at once
        // The view built nothing: no veil, no panels, no button.
        QCOMPARE(v->childCount(), 0);
        QVERIFY(m.sons().isEmpty());
        // Frames go on so that a late second announcement would be counted.
        m.relogio().frames(200);
        QCOMPARE(fim.count(), 1);
    }

    void tiposDeFimDeJogo_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("tipoSala");
        QTest::addColumn<bool>("vitoria");
        QTest::addColumn<QString>("som");
        QTest::addColumn<int>("total");
        // True when expshowed must come inside show(), before the clock moves at all.
        QTest::addColumn<bool>("naHora");
        QTest::newRow("1 vitoria") << 1 << 4 << true << "063" << 100 + 40 + 60 + 10 + 30 << false;
        QTest::newRow("1 derrota") << 1 << 4 << false << "064" << 240 << false;
        QTest::newRow("0 nada") << 0 << 4 << true << "" << 0 << true;
        // Sound and ending are independent: this type plays the victory sound yet ends at once
        // with no total.
        QTest::newRow("3 veu") << 3 << 4 << true << "063" << 0 << true;
        QTest::newRow("5 na sala 5") << 5 << 5 << true << "" << 0 << true;
        QTest::newRow("4 sem facanha") << 4 << 4 << true << "063" << 240 << false;
        // The room type alone changes the outcome: the same type 1 victory runs its full course,
        // but with a total of 0.
        QTest::newRow("futebol so a esquerda") << 1 << 30 << true << "063" << 0 << false;
    }
    void tiposDeFimDeJogo()
    {
        QFETCH(int, tipo);
        QFETCH(int, tipoSala);
        QFETCH(bool, vitoria);
        QFETCH(QString, som);
        QFETCH(int, total);
        QFETCH(bool, naHora);
        SalaModulos m(true);
        partida(m, tipo, vitoria, false, tipoSala);
        QObject* v = m.criar(GameName::ExpView);
        QSignalSpy fim(v, SIGNAL(expshowed()));
        QVERIFY(GameSpace::invoke(v, "show"));
        QCOMPARE(fim.count(), naHora ? 1 : 0);
        QCOMPARE(m.sons(), som.isEmpty() ? QStringList() : QStringList{som});
        QCOMPARE(v->property("totalExp").toInt(), total);
        // 6 s is longer than the 4.6 s show, so the timed rows have finished by now and the
        // immediate ones have had time to repeat themselves wrongly.
        m.relogio().advance(6000);
        QCOMPARE(fim.count(), 1);
        QCOMPARE(m.sons().size(), som.isEmpty() ? 0 : 1);  // once per showing
    }

    void continuarEncerraAntesDoTempo_data()
    {
        QTest::addColumn<bool>("app");
        QTest::addColumn<QString>("como");
        QTest::newRow("do app, toque") << true << "toque";
        QTest::newRow("do app, Return") << true << "return";
        QTest::newRow("do jogo, toque") << false << "toque";
        QTest::newRow("do jogo, Enter") << false << "enter";
    }
    void continuarEncerraAntesDoTempo()
    {
        QFETCH(bool, app);
        QFETCH(QString, como);
        SalaModulos m(app);
        partida(m, 1, true);
        QObject* v = m.criar(GameName::ExpView);
        QSignalSpy fim(v, SIGNAL(expshowed()));
        QVERIFY(GameSpace::invoke(v, "show"));
        // Far enough for the show to be under way, well before its natural end.
        m.relogio().frames(10);
        QCOMPARE(fim.count(), 0);
        Node* botao = qobject_cast<Node*>(v->property("continueButton").value<QObject*>());
        QVERIFY(botao);
        // Inside the view's own left panel, clear of the battle's controls at the foot of the stage.
        auto* vista0 = qobject_cast<Node*>(v);
        const QRectF r = botao->boundsInParent();
        // Both corners go up to stage coordinates and back down into the view's, because the
        // button may sit inside nested nodes with offsets of their own.
        const QRectF naVista(vista0->fromStage(botao->parentNode()->toStage(r.topLeft())),
                             vista0->fromStage(botao->parentNode()->toStage(r.bottomRight())));
        QVERIFY2(QRectF(40, 96, 320, 400).contains(naVista),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(naVista.x()).arg(naVista.y()).arg(naVista.width()).arg(naVista.height())));
        if (como == QLatin1String("toque")) {
            const QPointF em = botao->parentNode()->toStage(botao->boundsInParent().center());
            // Nothing may lie over the button's centre, or the tap below would reach another node.
            QCOMPARE(m.stage->nodeAt(em), botao);
            m.stage->pointer(PointerType::Down, em);
            m.stage->pointer(PointerType::Up, em);
        } else {
            // key() returning true shows that the view took the key.
            QVERIFY(m.stage->key(como == QLatin1String("return") ? Qt::Key_Return : Qt::Key_Enter));
        }
        // The clock has not moved since the tap or key, so this ending can't be the timed one.
        QCOMPARE(fim.count(), 1);
        QVERIFY(v->property("finished").toBool());
        QCOMPARE(v->property("blurSteps").toInt(), 3);  // every effect at its end
        QCOMPARE(v->property("totalExp").toInt(), 240);
        QVERIFY(!v->property("continueButton").value<QObject*>());
        // Nothing more: with no card view to follow, the view is gone and its key let go.
        QPointer<QObject> vista(v);
        // The view is removed by a deferred delete; v must not be used after this line.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!vista);
        // False now: with the view gone, nobody answers Return.
        QVERIFY(!m.stage->key(Qt::Key_Return));
        // Past the full length of the show, the cancelled timing must not announce a second end.
        m.relogio().advance(6000);
        QCOMPARE(fim.count(), 1);
    }

    // The button is an extra way out, not a condition: left alone, the show ends by time and
    // clears the button and key by itself.
    void semToqueOTempoAindaEncerra()
    {
        SalaModulos m(true);
        partida(m, 1, true);
        QObject* v = m.criar(GameName::ExpView);
        QSignalSpy fim(v, SIGNAL(expshowed()));
        QVERIFY(GameSpace::invoke(v, "show"));
        QVERIFY(v->property("continueButton").value<QObject*>());
        ateOFim(m, v, fim);
        QCOMPARE(fim.count(), 1);
        QVERIFY(!v->property("continueButton").value<QObject*>());
        QVERIFY(!m.stage->key(Qt::Key_Return));
    }

    void limiteDeTempoDeJogoCortaOTotal()
    {
        SalaModulos m(true);
        QObject* p = partida(m, 1, true);
        // Set before the view is created, since the totals are read as soon as show() returns.
        p->property("expInfo").value<QObject*>()->setProperty("playTimeLimited", true);
        QObject* v = m.criar(GameName::ExpView);
        QVERIFY(GameSpace::invoke(v, "show"));
        // The limit makes gainedExp the total in place of the 240 from the parts; the exploit
        // total is not cut and stays 7 + 3 = 10.
        QCOMPARE(v->property("totalExp").toInt(), 150);
        QCOMPARE(v->property("totalExploit").toInt(), 10);
        // A living that is no player (the boss): no winners and losers recorded.
        QVERIFY(v->property("winners").toStringList().isEmpty());
    }
};

QTEST_MAIN(TstSalaExp)
#include "tst_sala_exp.moc"
