/*
 * Judges names in two stages and builds the keys that find lookalikes. characterFault goes over
 * the code points; only when it finds nothing does scriptFault ask ICU's checker about mixed
 * scripts and digits, for a whole name or for each part of an e-mail. nameKeys applies
 * compatibility form, case folding and skeleton in a fixed order. The checker is set up in the
 * constructor and only read afterwards; if ICU cannot open it, script checks pass and the skeleton
 * is the text itself.
 */
#include "names/NameCheck.h"
#include <QStringList>
#include <unicode/uchar.h>
#include <unicode/uvernum.h>
#include <unicode/uset.h>
#include <unicode/uspoof.h>
#include <unicode/ustring.h>

namespace {
// Borrows the string's own buffer, so the pointer holds only while `s` lives unchanged.
const UChar* u16(const QString& s)
{
    return reinterpret_cast<const UChar*>(s.utf16());
}

// Runs an ICU call that writes UTF-16 into a buffer, growing it once when asked.
template<class Call>
QString filled(qsizetype guess, Call call)
{
    QString out(qMax<qsizetype>(guess, 16), Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = call(reinterpret_cast<UChar*>(out.data()), int32_t(out.size()), &status);
    // ICU reports the length it needs on overflow, so the second run fits: a guess of 20 for a
    // result of 30 resizes to 30. The call may therefore run twice and must start afresh each
    // time.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.resize(n);
        status = U_ZERO_ERROR;
        n = call(reinterpret_cast<UChar*>(out.data()), int32_t(out.size()), &status);
    }
    // A failure gives a null string, which callers test for: folded then uses Qt's own folding,
    // and skeleton the text unchanged.
    if (U_FAILURE(status))
        return {};
    out.truncate(n);
    return out;
}

QString folded(const QString& s)
{
    const QString f = filled(s.size() + 8, [&](UChar* dest, int32_t cap, UErrorCode* status) {
        return u_strFoldCase(dest, cap, u16(s), int32_t(s.size()), U_FOLD_CASE_DEFAULT, status);
    });
    return f.isNull() ? s.toCaseFolded() : f;
}

// Code points as written, a lone surrogate as -1.
template<class Each>
void eachCodePoint(const QString& s, Each each)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            each(UChar32(QChar::surrogateToUcs4(c, s.at(i + 1))));
            // Steps over the low half just joined: D83D DE00 makes one call with U+1F600, not
            // another with -1.
            ++i;
        } else {
            each(c.isSurrogate() ? UChar32(-1) : UChar32(c.unicode()));
        }
    }
}

bool invisible(UChar32 c)
{
    if (c == U' ')
        return false;  // between words; the ends are trimmed before any check
    // Properties catch blanks that the category below would miss: U+3164, the Hangul filler,
    // counts as a letter there, and U+00A0 as a space separator.
    if (u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) || u_isUWhiteSpace(c))
        return true;
    switch (u_charType(c)) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
        return true;
    default:
        // A symbol drawn as nothing: the Braille pattern without dots.
        return c == 0x2800;
    }
}

bool unusable(UChar32 c)
{
    // A lone surrogate arrives from eachCodePoint as -1, so it ends here as unusable.
    if (c < 0 || u_hasBinaryProperty(c, UCHAR_NONCHARACTER_CODE_POINT))
        return true;
    const int8_t type = u_charType(c);
    return type == U_UNASSIGNED || type == U_PRIVATE_USE_CHAR || type == U_SURROGATE;
}

bool letterOrMark(UChar32 c)
{
    return (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_M_MASK)) != 0;
}
}

NameCheck::NameCheck()
{
    UErrorCode status = U_ZERO_ERROR;
    checker_ = uspoof_open(&status);
    if (U_FAILURE(status)) {
        uspoof_close(checker_);
        checker_ = nullptr;
        return;
    }
    // This level lets Latin stand beside Japanese, Chinese or Korean writing, but not beside
    // Cyrillic or Greek.
    uspoof_setRestrictionLevel(checker_, USPOOF_HIGHLY_RESTRICTIVE);
    uspoof_setChecks(checker_, USPOOF_RESTRICTION_LEVEL | USPOOF_MIXED_NUMBERS | USPOOF_INVISIBLE, &status);
}

NameCheck::~NameCheck()
{
    uspoof_close(checker_);
}

NameCheck::Fault NameCheck::characterFault(const QString& text) const
{
    // Both flags are gathered over the whole text, so the answer does not depend on which
    // character comes first: an invisible one wins over an unusable one.
    bool hidden = false;
    bool broken = false;
    eachCodePoint(text, [&](UChar32 c) {
        if (c >= 0 && invisible(c))
            hidden = true;
        else if (unusable(c))
            broken = true;
    });
    if (hidden)
        return Fault::Invisible;
    if (broken)
        return Fault::Unusable;
    // Letters are judged in their compatibility form, so a full-width letter is its
    // plain self; one that stays outside the identifier profile (a small capital,
    // the Latin alpha) is a technical or historic letter a name has no use for.
    UErrorCode status = U_ZERO_ERROR;
    const USet* recommended = uspoof_getRecommendedSet(&status);
    const USet* inclusion = uspoof_getInclusionSet(&status);
    // Without ICU's sets the letters cannot be judged, and the name passes this step.
    if (U_FAILURE(status))
        return Fault::None;
    bool outside = false;
    eachCodePoint(text.normalized(QString::NormalizationForm_KC), [&](UChar32 c) {
        // Only letters and marks are held to the sets; digits, punctuation and symbols pass here.
        if (letterOrMark(c) && !uset_contains(recommended, c) && !uset_contains(inclusion, c))
            outside = true;
    });
    return outside ? Fault::Unusable : Fault::None;
}

NameCheck::Fault NameCheck::scriptFault(const QString& part) const
{
    if (!checker_ || part.isEmpty())
        return Fault::None;
    // The same compatibility form as in characterFault, so full-width Latin is judged as plain
    // Latin.
    const QString form = part.normalized(QString::NormalizationForm_KC);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t found = uspoof_check2(checker_, u16(form), int32_t(form.size()), nullptr, &status);
    if (U_FAILURE(status))
        return Fault::None;
    if (found & USPOOF_INVISIBLE)
        return Fault::Invisible;  // the same mark twice over one letter
    if (found & (USPOOF_RESTRICTION_LEVEL | USPOOF_MIXED_NUMBERS))
        return Fault::MixedScripts;
    return Fault::None;
}

NameCheck::Fault NameCheck::nameFault(const QString& name) const
{
    const Fault f = characterFault(name);
    return f != Fault::None ? f : scriptFault(name);
}

NameCheck::Fault NameCheck::emailFault(const QString& email) const
{
    const Fault f = characterFault(email);
    if (f != Fault::None)
        return f;
    QString mailbox = email;
    mailbox.replace(QLatin1Char('@'), QLatin1Char('.'));
    for (const QString& part : mailbox.split(QLatin1Char('.'), Qt::SkipEmptyParts)) {
        if (const Fault p = scriptFault(part); p != Fault::None)
            return p;
    }
    return Fault::None;
}

QString NameCheck::skeleton(const QString& text) const
{
    if (!checker_)
        return text;
    // A skeleton can be longer than its text, as "m" becomes "rn", so the first guess leaves
    // double the room.
    const QString s = filled(text.size() * 2 + 8, [&](UChar* dest, int32_t cap, UErrorCode* status) {
        return uspoof_getSkeleton(checker_, 0, u16(text), int32_t(text.size()), dest, cap, status);
    });
    return s.isNull() ? text : s;
}

NameCheck::Keys NameCheck::nameKeys(const QString& name) const
{
    // The skeleton keeps case ("m" is "rn", "M" stays), so each key is folded
    // after it too: "0" becomes "O", which must meet "o".
    const QString form = name.normalized(QString::NormalizationForm_KC);
    // "I" gives the keys "i" and "l", while "l" gives "l" and "l": the two meet by the cased key
    // alone. "0" gives "o" for both and meets "O" either way.
    return {folded(skeleton(folded(form))), folded(skeleton(form))};
}

QString NameCheck::emailKey(const QString& email) const
{
    // Addresses are compared by the folded key alone, so a pair that meets only by the cased key,
    // such as "I" and "l", stays apart.
    return nameKeys(email).folded;
}

// A change to the steps in nameKeys needs a new leading number here; building with another ICU
// version changes the text by itself.
QString NameCheck::version()
{
    // The recipe's own number, then the confusable data's.
    return QStringLiteral("2 icu ") + QString::fromLatin1(U_ICU_VERSION);
}

QString NameCheck::message(Fault fault, Subject subject)
{
    const QString who = subject == Subject::Name    ? QStringLiteral("O nome")
                        : subject == Subject::Email ? QStringLiteral("O e-mail")
                                                    : QStringLiteral("O apelido");
    switch (fault) {
    case Fault::None:
        return {};
    case Fault::Invisible:
        return who + QStringLiteral(" não pode ter caracteres invisíveis.");
    case Fault::Unusable:
        return who + QStringLiteral(" tem caracteres que não podem ser usados.");
    case Fault::MixedScripts:
        return who + QStringLiteral(" não pode misturar letras de alfabetos diferentes.");
    }
    return {};
}
