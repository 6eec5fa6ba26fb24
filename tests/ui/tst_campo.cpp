/*
 * Drives one text field through its public calls and real key events, then compares its value,
 * counter, error and position. Each test gets a fresh Palco, which holds the stage and a clock
 * that the tests move by hand, so delays and animations are stepped through exactly. novo puts a
 * field on the stage and digitar types into its inner line edit. What is typed and what is set by
 * setValor take different paths, and several tests hold that difference in place.
 */
#include "Palco.h"
#include "runtime/InputField.h"
#include "ui/Campo.h"
#include "ui/Rotulo.h"
#include <QLineEdit>
#include <QtTest>

class TstCampo : public QObject {
    Q_OBJECT
    std::unique_ptr<Palco> p;

    // The field goes to the stage root and the test keeps a plain pointer, valid while p lives.
    // With maximo 14 a counter appears, but with senha set there is none, so callers must not use
    // contador() on a password field.
    Campo* novo(bool senha = false, int maximo = 0)
    {
        auto* c = new Campo(260, "Usuário", "usuario", senha, maximo);
        p->stage->root()->addChild(c);
        c->setPos(40, 40);
        return c;
    }
    static void digitar(Campo* c, const QString& t) { QTest::keyClicks(c->tf()->lineEdit(), t); }

private slots:
    // A new stage and clock for each test, so time advanced or a field left behind by one test
    // cannot reach the next.
    void init() { p = std::make_unique<Palco>(); }
    void cleanup() { p.reset(); }

    void contador()
    {
        Campo* c = novo(false, 14);
        QCOMPARE(c->contador()->text(), QString("0/14"));
        digitar(c, "abc");
        QCOMPARE(c->contador()->text(), QString("3/14"));
        // Right-aligned 10 dp from the right edge.
        const double direita = c->contador()->x() + Rotulo::MARGEM + c->contador()->textWidth();
        // The label's x is the edge of its box, so the margin and the text width are added to
        // reach where the letters end. One pixel of slack absorbs rounding.
        QVERIFY(std::fabs(direita - (c->larguraCampo() - Medidas::px(10))) <= 1);
    }

    void senhaComMaximoSemContador()
    {
        Campo* c = novo(true, 6);
        QVERIFY(!c->contador());
        // Eight keys against a maximum of six: "gh" is dropped, so the limit holds even though no
        // counter shows it.
        digitar(c, "abcdefgh");
        QCOMPARE(c->valor(), QString("abcdef"));
        QVERIFY(c->tf()->password());
    }

    void recusaCaracteres()
    {
        // The last argument lists the refused characters: space, hyphen, closing bracket and
        // backslash. Three of them have a meaning inside a regular expression's brackets, so this
        // shows they are taken literally.
        auto* c = new Campo(200, "Nome", QString(), false, 0, " -]\\");
        p->stage->root()->addChild(c);
        digitar(c, "a b-c]d\\e");
        QCOMPARE(c->valor(), QString("abcde"));
    }

    void maximoLimitaSoADigitacao_data()
    {
        QTest::addColumn<QString>("escrito");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("fica");
        // The columns are the value set, the keys typed after it and what must remain, with a
        // maximum of 6. Ten characters set stay ten, "k" is refused without cutting them, and two
        // backspaces leave eight, still over the maximum. From "abcd" only "e" and "f" fit.
        QTest::newRow("set past the maximum stays whole") << "abcdefghij" << "" << "abcdefghij";
        QTest::newRow("no growth past it") << "abcdefghij" << "k" << "abcdefghij";
        QTest::newRow("shortened by typing") << "abcdefghij" << "\b\b" << "abcdefgh";
        QTest::newRow("typing stops at it") << "abcd" << "efgh" << "abcdef";
        QTest::newRow("set refused characters stay") << "a<b>" << "<" << "a<b>";
    }
    void maximoLimitaSoADigitacao()
    {
        QFETCH(QString, escrito);
        QFETCH(QString, digitado);
        auto* c = new Campo(260, "Apelido", QString(), false, 6, "<>");
        p->stage->root()->addChild(c);
        c->setValor(escrito);
        QCOMPARE(c->valor(), escrito);
        // The counter tells the real length even beyond the maximum, such as "10/6".
        QCOMPARE(c->contador()->text(), QStringLiteral("%1/6").arg(escrito.size()));
        QLineEdit* le = c->tf()->lineEdit();
        // The keys must act on the end of the text; with the cursor elsewhere the backspaces would
        // remove other letters than the "ij" the row expects.
        le->end(false);
        for (const QChar ch : digitado) {  // '\b' stands for the backspace key
            if (ch == QLatin1Char('\b'))
                QTest::keyClick(le, Qt::Key_Backspace);
            else
                QTest::keyClicks(le, QString(ch));
        }
        QTEST(c->valor(), "fica");
    }

    void colarPassandoDoMaximoGuardaOQueCabe()
    {
        Campo* c = novo(false, 6);
        digitar(c, "ab");
        QLineEdit* le = c->tf()->lineEdit();
        // The cursor is after "ab", so four of the six inserted characters fit. Refusing the whole
        // insertion would leave "ab" and fail here.
        le->insert("cdefgh");  // what a paste does
        QCOMPARE(c->valor(), QString("abcdef"));
    }

    void olhoMostraEEsconde()
    {
        Campo* c = novo(true);
        c->setValor("segredo");
        QVERIFY(c->tf()->password());
        // A point 20 dp inside the eye and at half the field's height, turned into stage
        // coordinates because the press is given to the stage.
        const QPointF olho = c->olho()->toStage({double(Medidas::px(20)), c->altura() / 2.0});
        p->apertar(olho);
        p->soltar(olho);
        QVERIFY(c->revelada());
        QVERIFY(!c->tf()->password());
        QVERIFY(!c->focado());  // the eye does not focus the field
        p->apertar(olho);
        p->soltar(olho);
        QVERIFY(c->tf()->password());
    }

    void erroTremeUmaVezEVolta()
    {
        Campo* c = novo();
        const double x0 = c->x();
        c->erro("Usuário não encontrado.");
        QVERIFY(c->temErro());
        // The second error comes 20 into the first one's shake and must not start another. At 50
        // in all the field is still shaking.
        p->rt.clock.advance(20);
        c->erro("Usuário não encontrado.");
        p->rt.clock.advance(30);
        QVERIFY(c->tremendo());
        double menor = x0;
        // The field swings back before the end, so its leftmost place has to be sampled frame by
        // frame. The final x alone would not show that it moved.
        for (int i = 0; i < 30; ++i) {
            p->rt.clock.frames(1);
            menor = std::min(menor, c->x());
        }
        QVERIFY(menor < x0 - 4 * Medidas::u());
        QVERIFY(!c->tremendo());
        QCOMPARE(c->x(), x0);  // a second shake would have started from a moved place
    }

    void digitarLimpaOErro()
    {
        Campo* c = novo();
        int mudancas = 0;
        c->aoMudar = [&] { ++mudancas; };
        c->erro("Preencha o usuário.");
        digitar(c, "x");
        QVERIFY(!c->temErro());
        QVERIFY(!c->rotuloErro()->isVisible());
        QCOMPARE(mudancas, 1);
        c->setValor("outro");
        QCOMPARE(mudancas, 1);  // writing the value is not typing
    }

    void alturaTotalSegueOErro()
    {
        Campo* c = novo();
        QCOMPARE(c->alturaTotal(), double(c->altura()));
        c->erro("Curto.");
        const double uma = c->alturaTotal();
        QVERIFY(uma > c->altura() + Medidas::px(3));
        c->erro("Uma mensagem bem mais longa que certamente precisa de mais de uma linha para caber aqui.");
        QVERIFY(c->alturaTotal() > uma);
        // An empty message clears the error, and the height returns to that of the field alone.
        c->erro(QString());
        QCOMPARE(c->alturaTotal(), double(c->altura()));
    }

    void valorFinalSemFocoNaHora()
    {
        Campo* c = novo();
        c->setValor("ana");
        // The dash marks "not called yet". Without focus the callback runs before valorFinal
        // returns, so no clock step is needed.
        QString lido = "-";
        c->valorFinal([&](const QString& t) { lido = t; });
        QCOMPARE(lido, QString("ana"));
    }

    void valorFinalComFocoDepois()
    {
        // Focus needs a shown window and arrives through the event loop, hence the wait below.
        p->stage->show();
        Campo* c = novo();
        c->focar();
        QTRY_VERIFY_WITH_TIMEOUT(c->tf()->hasFocus(), 5000);
        QVERIFY(c->focado());
        digitar(c, "bia");
        QString lido = "-";
        // Focus is dropped at once but the value is delivered later: 349 on the clock is too
        // early, one more makes 350 and the callback runs.
        c->valorFinal([&](const QString& t) { lido = t; });
        QCOMPARE(lido, QString("-"));
        QVERIFY(!c->tf()->hasFocus());
        p->rt.clock.advance(349);
        QCOMPARE(lido, QString("-"));
        p->rt.clock.advance(1);
        QCOMPARE(lido, QString("bia"));
    }

    void textoSobreviveAReconstrucao()
    {
        Campo* c = novo(false, 14);
        digitar(c, "comandante");
        c->erro("Esse apelido já existe.");
        // Text and error are copied out first, since c must not be touched after destroy().
        const QString valor = c->valor();
        const QString erro = c->textoErro();
        c->destroy();
        // No event loop runs between these lines, so pending deferred deletions are carried out
        // here, before the new field is made.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        Campo* d = novo(false, 14);
        int mudancas = 0;
        d->aoMudar = [&] { ++mudancas; };
        d->setValor(valor);
        d->erro(erro);
        QCOMPARE(d->valor(), QString("comandante"));
        QCOMPARE(d->contador()->text(), QString("10/14"));
        QVERIFY(!d->guia()->isVisible());
        QVERIFY(d->temErro());
        QCOMPARE(d->textoErro(), erro);
        // Restoring the value and the error must not look like typing to whoever listens.
        QCOMPARE(mudancas, 0);
    }

    void encerradoIgnoraAtrasados()
    {
        Campo* c = novo();
        c->erro("x");
        c->encerrar();
        // Taken after encerrar(), so the check is that the shake asked for just before no longer
        // moves the field.
        const double x0 = c->x();
        p->rt.clock.advance(500);
        QCOMPARE(c->x(), x0);
        QVERIFY(!c->tremendo());
    }
};

QTEST_MAIN(TstCampo)
#include "tst_campo.moc"
