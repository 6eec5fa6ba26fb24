/*
 * Drives the box button through GameSpace::invoke and reads the result back from its properties
 * and child nodes. SalaModulos(true) supplies the app's class and SalaModulos(false) the game's
 * own. Each test creates the button, calls build with one of the CaixaTempo points and only then
 * updateTime or showType. The checks cover the countdown text, its centring, the parts visible for
 * each display type and a tap on the open box.
 */
#include "SalaModulos.h"
#include "runtime/Text.h"
#include "sdk/sala/CaixaTempo.h"

// The treasure box button: the app's version centres its countdown under
// the box after every time update; the game's own leaves it where it was.
class TstSalaCaixa : public QObject {
    Q_OBJECT

    static Node* no(QObject* b, const char* p) { return qobject_cast<Node*>(b->property(p).value<QObject*>()); }
    // The box's centre and the countdown's background and text, in the countdown's coordinates.
    static void medir(QObject* b, double& caixa, double& fundo, double& texto, double& largura)
    {
        Node* c = no(b, "countdown");
        Node* box = no(b, "closeBox");
        Node* f = no(b, "background");
        auto* t = qobject_cast<Text*>(no(b, "timeField"));
        QVERIFY(c && box && f && t);
        // The box is mapped into the countdown's coordinates because the background and the text
        // are placed there; the raw x values would not be comparable.
        caixa = box->mapRectToItem(c, box->boundingRect()).center().x();
        fundo = f->x() + f->width() / 2;
        // Uses the width of the text itself: x 10 and a text width of 60 give a centre of 40.
        texto = t->x() + t->textWidth() / 2;
        largura = f->width();
    }

private slots:
    void contagemComDoisDigitos_data()
    {
        QTest::addColumn<int>("segundos");
        QTest::addColumn<QString>("texto");
        // 65 s is 1 x 60 + 5. Both parts are padded to two digits.
        QTest::newRow("65 s") << 65 << QStringLiteral("01min05s");
        QTest::newRow("abaixo de um minuto") << 9 << QStringLiteral("00min09s");
        QTest::newRow("dez minutos") << 600 << QStringLiteral("10min00s");
        // Minutes do not roll over into hours: 5400 / 60 stays 90.
        QTest::newRow("uma hora e meia") << 5400 << QStringLiteral("90min00s");
        QTest::newRow("negativo vira zero") << -3 << QStringLiteral("00min00s");
    }
    void contagemComDoisDigitos()
    {
        QFETCH(int, segundos);
        QFETCH(QString, texto);
        SalaModulos m(true);
        QObject* b = m.criar(GameName::SmallBoxButton);
        QVERIFY(b);
        QVERIFY(GameSpace::invoke(b, "build", CaixaTempo::PVE_ROOM_POINT));
        QVERIFY(GameSpace::invoke(b, "updateTime", segundos));
        QCOMPARE(b->property("timeText").toString(), texto);
        // The minute and second words are the game's texts.
        QObject* lang = m.sessao->classObject(QString::fromLatin1(GameName::LanguageMgr));
        const QString min = GameSpace::call<QString>(lang, "GetTranslation", QString(),
                                                     QStringLiteral("church.weddingRoom.frame.AddWeddingRoomFrame.minute"));
        // The data rows spell the minute word out; this ties it to what GetTranslation returns for
        // the key.
        QVERIFY(texto.contains(min));
    }

    void centraDepoisDeCadaAtualizacao()
    {
        SalaModulos m(true);
        QObject* b = m.criar(GameName::SmallBoxButton);
        QVERIFY(GameSpace::invoke(b, "build", CaixaTempo::HALL_POINT));
        // One button takes all four values in turn, so the text grows and shrinks between updates:
        // 59min59s, then 00min05s, then 600min00s with three minute digits. A centre left over
        // from an earlier width would show.
        for (int s : {65, 3599, 5, 36000}) {
            QVERIFY(GameSpace::invoke(b, "updateTime", s));
            double caixa = 0, fundo = 0, texto = 0, largura = 0;
            medir(b, caixa, fundo, texto, largura);
            // One unit of tolerance leaves room for rounding to whole positions.
            QVERIFY2(qAbs(fundo - caixa) <= 1, qPrintable(QStringLiteral("%1: fundo %2, caixa %3").arg(s).arg(fundo).arg(caixa)));
            // The text belongs 2 units left of the background's centre. With the background
            // centred at 50, text centres from 47 to 49 pass.
            QVERIFY2(qAbs(texto + 2 - fundo) <= 1, qPrintable(QStringLiteral("%1: texto %2").arg(s).arg(texto)));
        }
        // Built at the hall's point, with the hall's tip gap.
        QCOMPARE(qobject_cast<Node*>(b)->pos(),
                 GameSpace::call<QVariant>(m.inst(GameName::ComponentFactory), "creatCustomObject", QVariant(),
                                           QStringLiteral("smallBoxbutton.point0"))
                     .toPointF());
    }

    void oDoJogoNaoCentra()
    {
        SalaModulos m(false);
        QObject* b = m.criar(GameName::SmallBoxButton);
        // An invalid property means the class does not declare it, which tells the two versions
        // apart. For the same reason medir cannot measure this button, and the check below is on
        // the time text.
        QVERIFY(b && !b->property("background").isValid());  // the game's own class
        QVERIFY(GameSpace::invoke(b, "build", CaixaTempo::HALL_POINT));
        QVERIFY(GameSpace::invoke(b, "updateTime", 65));
        QCOMPARE(b->property("timeText").toString(), QStringLiteral("01min05s"));
    }

    void tiposDeExibicao_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("botao");
        QTest::addColumn<bool>("fechada");
        QTest::addColumn<bool>("aberta");
        QTest::newRow("espera") << CaixaTempo::showTypeWait << true << true << false;
        QTest::newRow("contagem") << CaixaTempo::showTypeCountDown << true << true << false;
        QTest::newRow("abrir") << CaixaTempo::showTypeOpenbox << true << false << true;
        // When the whole button is hidden its parts are not examined, so the last two values of
        // this row are not read.
        QTest::newRow("oculto") << CaixaTempo::showTypeHide << false << true << false;
    }
    void tiposDeExibicao()
    {
        QFETCH(int, tipo);
        QFETCH(bool, botao);
        QFETCH(bool, fechada);
        QFETCH(bool, aberta);
        SalaModulos m(true);
        Node* b = m.criar(GameName::SmallBoxButton);
        QVERIFY(GameSpace::invoke(b, "build", CaixaTempo::PVE_ROOMLIST_POINT));
        QVERIFY(GameSpace::invoke(b, "showType", tipo));
        QCOMPARE(b->isVisible(), botao);
        if (botao) {
            QCOMPARE(no(b, "closeBox")->isVisible(), fechada);
            QCOMPARE(no(b, "countdown")->isVisible(), fechada);
        }
        // A tap on the open box plays "008" and asks the box manager to open it.
        if (aberta) {
            // The point is given in the button's coordinates and converted, because the stage
            // takes pointer events in its own. Down and up at the same place make a tap.
            const QPointF at = b->toStage(QPointF(30, 30));
            m.stage->pointer(PointerType::Down, at);
            m.stage->pointer(PointerType::Up, at);
            QVERIFY(m.sons().contains(QStringLiteral("008")));
        }
    }
};

QTEST_MAIN(TstSalaCaixa)
#include "tst_sala_caixa.moc"
