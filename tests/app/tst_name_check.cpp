/*
 * Checks the rules that refuse misleading names and e-mail addresses and the keys that find
 * look-alikes. The two work apart: a fault judges one text alone, while keys are compared between
 * two texts, so a name may pass the first and still collide in the second. One NameCheck object
 * serves the tables, and the last test covers the messages shown for a fault.
 */
#include "names/NameCheck.h"
#include <QTest>

using Fault = NameCheck::Fault;
// Lets a Fault be stored in the test tables and fetched by QFETCH, which carry values as meta
// types.
Q_DECLARE_METATYPE(NameCheck::Fault)

namespace {
// Takes UTF-16 literals so that letters of any script reach the check unchanged. It reads up to
// the first zero, so a NUL can't be passed through it.
QString u(const char16_t* s)
{
    return QString::fromUtf16(s);
}

bool alike(const NameCheck& check, const QString& a, const QString& b)
{
    // Two names are alike when either key matches. A single key could not do it: if case is
    // ignored, Iula equals iula, and as Iula must equal lula, iula would equal lula too, which the
    // table forbids.
    const NameCheck::Keys x = check.nameKeys(a);
    const NameCheck::Keys y = check.nameKeys(b);
    return x.folded == y.folded || x.cased == y.cased;
}
}

// The checks the app's forms make before sending and the site makes again.
class NameCheckTest : public QObject {
    Q_OBJECT
    NameCheck check;

private slots:
    void faults_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Fault>("fault");
        QTest::newRow("plain") << u(u"demo") << Fault::None;
        QTest::newRow("accents and a space") << u(u"João Silva") << Fault::None;
        QTest::newRow("Cyrillic alone") << u(u"Дмитрий") << Fault::None;
        // Mixing scripts is not a fault in itself: Latin and Han letters are hard to confuse,
        // unlike the Cyrillic, Greek and Armenian ones in the rows below.
        QTest::newRow("Latin with Han") << u(u"Li小龙") << Fault::None;
        QTest::newRow("emoji") << u(u"😀😀😀") << Fault::None;
        // Full-width letters are still Latin, so they raise no fault; the look-alike table ties
        // them to the plain spelling.
        QTest::newRow("full-width Latin") << u(u"Ｍａｒｔａ") << Fault::None;
        // The second letter is the Cyrillic one, drawn like the Latin a.
        QTest::newRow("Cyrillic a among Latin") << u(u"Mаrta") << Fault::MixedScripts;
        QTest::newRow("Greek capitals among Latin") << u(u"ΜΑRTA") << Fault::MixedScripts;
        QTest::newRow("Armenian o among Latin") << u(u"demօ") << Fault::MixedScripts;
        QTest::newRow("Armenian h among Latin") << u(u"հelena") << Fault::MixedScripts;
        // Digits count as well: an ASCII 1 next to an Arabic-Indic 2 is a mix, though the letters
        // are Latin throughout.
        QTest::newRow("digits of two systems") << u(u"demo1٢") << Fault::MixedScripts;
        QTest::newRow("combining grapheme joiner") << u(u"de\u034Fmo") << Fault::Invisible;
        QTest::newRow("variation selector") << u(u"demo\uFE00") << Fault::Invisible;
        // The selector is refused although emoji are accepted, because it changes nothing visible
        // after a letter.
        QTest::newRow("emoji variation selector") << u(u"demo\uFE0F") << Fault::Invisible;
        QTest::newRow("variation selector outside the basic plane") << u(u"demo\U000E0100") << Fault::Invisible;
        QTest::newRow("Hangul filler") << u(u"\u3164demo") << Fault::Invisible;
        QTest::newRow("half-width Hangul filler") << u(u"\uFFA0demo") << Fault::Invisible;
        QTest::newRow("Braille blank") << u(u"\u2800demo") << Fault::Invisible;
        QTest::newRow("only Braille blanks") << u(u"\u2800\u2800\u2800") << Fault::Invisible;
        QTest::newRow("zero-width space") << u(u"de\u200Bmo") << Fault::Invisible;
        QTest::newRow("zero-width joiner") << u(u"de\u200Dmo") << Fault::Invisible;
        QTest::newRow("right-to-left override") << u(u"de\u202Emo") << Fault::Invisible;
        QTest::newRow("right-to-left mark") << u(u"demo\u200F") << Fault::Invisible;
        QTest::newRow("no-break space") << u(u"de\u00A0mo") << Fault::Invisible;
        QTest::newRow("ideographic space") << u(u"de\u3000mo") << Fault::Invisible;
        QTest::newRow("soft hyphen") << u(u"de\u00ADmo") << Fault::Invisible;
        QTest::newRow("tag character") << u(u"demo\U000E0020") << Fault::Invisible;
        QTest::newRow("control") << u(u"de\u0007mo") << Fault::Invisible;
        QTest::newRow("line separator") << u(u"nov\u2028ato") << Fault::Invisible;
        // The second accent falls on top of the first and can't be seen, so it is treated like an
        // invisible character. A single accent is fine.
        QTest::newRow("the same accent twice") << u(u"de\u0301\u0301mo") << Fault::Invisible;
        QTest::newRow("private use") << u(u"novato\uE000") << Fault::Unusable;
        QTest::newRow("unassigned") << u(u"novato\u0378") << Fault::Unusable;
        QTest::newRow("non-character") << u(u"novato\uFFFE") << Fault::Unusable;
        // A lone surrogate can't be written as an escape in a literal, so it is put in as a QChar
        // between two halves.
        QTest::newRow("lone high surrogate") << (u(u"nov") + QChar(0xD800) + u(u"ato")) << Fault::Unusable;
        QTest::newRow("lone low surrogate") << (u(u"nov") + QChar(0xDC00) + u(u"ato")) << Fault::Unusable;
        QTest::newRow("small capitals") << u(u"ᴅᴇᴍᴏ") << Fault::Unusable;
        QTest::newRow("one small capital") << u(u"deᴍo") << Fault::Unusable;
        // This alpha belongs to the Latin script, so the mixing rule would miss it; it is refused
        // as a letter not usable in names.
        QTest::newRow("Latin alpha") << u(u"dɑmo") << Fault::Unusable;
    }
    void faults()
    {
        QFETCH(QString, name);
        QFETCH(Fault, fault);
        QCOMPARE(check.nameFault(name), fault);
    }

    void lookAlikes_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        // A look-alike may differ in length: the pair rn has to give the same key as the single m.
        QTest::newRow("rn for m") << u(u"demo") << u(u"derno") << true;
        QTest::newRow("1 for l") << u(u"lula") << u(u"1ula") << true;
        QTest::newRow("I for l") << u(u"lula") << u(u"Iula") << true;
        QTest::newRow("0 for o") << u(u"demo") << u(u"dem0") << true;
        QTest::newRow("0 for O") << u(u"DEMO") << u(u"DEM0") << true;
        QTest::newRow("case") << u(u"Marta") << u(u"marta") << true;
        QTest::newRow("capitals") << u(u"Marta") << u(u"MARTA") << true;
        QTest::newRow("full-width") << u(u"Marta") << u(u"Ｍａｒｔａ") << true;
        QTest::newRow("NFD") << u(u"José") << u(u"Jose\u0301") << true;
        QTest::newRow("Cyrillic a") << u(u"Marta") << u(u"Mаrta") << true;
        // The second name is wholly Cyrillic and so mixes nothing; only the keys can link it to
        // the Latin one.
        QTest::newRow("Cyrillic word for a Latin one") << u(u"Pepe") << u(u"Рере") << true;
        QTest::newRow("Armenian o") << u(u"demo") << u(u"demօ") << true;
        QTest::newRow("Latin alpha") << u(u"marta") << u(u"mɑrtɑ") << true;
        QTest::newRow("another letter") << u(u"demo") << u(u"deno") << false;
        QTest::newRow("another name") << u(u"Marta") << u(u"Maria") << false;
        QTest::newRow("i is not l") << u(u"lula") << u(u"iula") << false;
        // Accents stay in the keys, so José and Jose can belong to two people, while the NFD row
        // shows that the way an accent is encoded doesn't matter.
        QTest::newRow("accent counts") << u(u"José") << u(u"Jose") << false;
    }
    void lookAlikes()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(alike(check, a, b), same);
        QCOMPARE(alike(check, b, a), same);
    }

    void emails_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<bool>("likeJoao");  // collides with joao@exemplo.com
        QTest::newRow("itself") << u(u"joao@exemplo.com") << Fault::None << true;
        QTest::newRow("capitals") << u(u"JOAO@Exemplo.COM") << Fault::None << true;
        // Fault and key are independent here: the address is refused for its mix, and its key
        // still equals the plain one.
        QTest::newRow("Cyrillic e in the domain") << u(u"joao@exеmplo.com") << Fault::MixedScripts << true;
        QTest::newRow("Cyrillic o in the mailbox") << u(u"jоao@exemplo.com") << Fault::MixedScripts << true;
        QTest::newRow("Cyrillic address") << u(u"иван@почта.рф") << Fault::None << false;
        // Mailbox and domain are judged separately, so a Latin mailbox at a Cyrillic domain is no
        // mix.
        QTest::newRow("Latin mailbox, Cyrillic domain") << u(u"joao@почта.рф") << Fault::None << false;
        // The key doesn't drop the invisible character, so this address doesn't collide; it is the
        // fault that stops it.
        QTest::newRow("zero-width space") << u(u"jo\u200Bao@exemplo.com") << Fault::Invisible << false;
        // The NUL is added as a QChar because u() would end the text there.
        QTest::newRow("NUL") << (u(u"jo") + QChar(0) + u(u"ao@exemplo.com")) << Fault::Invisible << false;
        QTest::newRow("another mailbox") << u(u"joana@exemplo.com") << Fault::None << false;
    }
    void emails()
    {
        QFETCH(QString, email);
        QFETCH(Fault, fault);
        QFETCH(bool, likeJoao);
        QCOMPARE(check.emailFault(email), fault);
        QCOMPARE(check.emailKey(email) == check.emailKey(u(u"joao@exemplo.com")), likeJoao);
    }

    void messagesSayWhatIsWrong()
    {
        QCOMPARE(NameCheck::message(Fault::Invisible, NameCheck::Subject::Name),
                 QString::fromUtf8("O nome não pode ter caracteres invisíveis."));
        // No fault gives an empty message.
        QCOMPARE(NameCheck::message(Fault::None, NameCheck::Subject::Email), QString());
        // The subject opens the sentence, so one fault gives a different text for a name, a
        // nickname or an e-mail.
        QVERIFY(NameCheck::message(Fault::MixedScripts, NameCheck::Subject::Nickname).startsWith("O apelido "));
    }
};

// The checks need no event loop and no window, so the test runs without an application object.
QTEST_APPLESS_MAIN(NameCheckTest)
#include "tst_name_check.moc"
