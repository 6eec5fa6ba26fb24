#include "common/NameRules.h"
#include <QList>

namespace {
// Lower-case Cyrillic and Greek letters drawn like a Latin one (in either case).
char32_t latinLookAlike(char32_t c)
{
    switch (c) {
    case 0x0430: return U'a';  // а
    case 0x0432: return U'b';  // в (В)
    case 0x0435: return U'e';  // е
    case 0x043A: return U'k';  // к
    case 0x043C: return U'm';  // м (М)
    case 0x043D: return U'h';  // н (Н)
    case 0x043E: return U'o';  // о
    case 0x0440: return U'p';  // р
    case 0x0441: return U'c';  // с
    case 0x0442: return U't';  // т (Т)
    case 0x0443: return U'y';  // у
    case 0x0445: return U'x';  // х
    case 0x0455: return U's';  // ѕ
    case 0x0456: return U'i';  // і
    case 0x0458: return U'j';  // ј
    case 0x04BB: return U'h';  // һ
    case 0x04CF: return U'l';  // ӏ
    case 0x0501: return U'd';  // ԁ
    case 0x051B: return U'q';  // ԛ
    case 0x051D: return U'w';  // ԝ
    case 0x03B1: return U'a';  // α
    case 0x03B2: return U'b';  // β (Β)
    case 0x03B5: return U'e';  // ε (Ε)
    case 0x03B6: return U'z';  // ζ (Ζ)
    case 0x03B7: return U'h';  // η (Η)
    case 0x03B9: return U'i';  // ι
    case 0x03BA: return U'k';  // κ
    case 0x03BC: return U'm';  // μ (Μ)
    case 0x03BD: return U'n';  // ν (Ν)
    case 0x03BF: return U'o';  // ο
    case 0x03C1: return U'p';  // ρ
    case 0x03C4: return U't';  // τ (Τ)
    case 0x03C5: return U'y';  // υ (Υ)
    case 0x03C7: return U'x';  // χ
    case 0x0131: return U'i';  // ı
    default: return c;
    }
}
}

QString NameRules::stored(const QString& name)
{
    return name.normalized(QString::NormalizationForm_C);
}

int NameRules::length(const QString& name)
{
    int n = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name.at(i).isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate())
            ++i;
        ++n;
    }
    return n;
}

bool NameRules::printable(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        char32_t cp = c.unicode();
        if (c.isHighSurrogate()) {
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate())
                return false;
            cp = QChar::surrogateToUcs4(c, text.at(++i));
        } else if (c.isLowSurrogate()) {
            return false;
        }
        if (QChar::isNonCharacter(cp))
            return false;
        switch (QChar::category(cp)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return false;
        default:
            break;
        }
    }
    return true;
}

QString NameRules::skeleton(const QString& name)
{
    const QList<uint> folded = name.normalized(QString::NormalizationForm_KC).toCaseFolded().toUcs4();
    QString out;
    out.reserve(folded.size());
    for (const uint cp : folded) {
        const char32_t c = latinLookAlike(char32_t(cp));
        out += QString::fromUcs4(&c, 1);
    }
    return out.normalized(QString::NormalizationForm_KC);
}
