#pragma once
#include <QString>

// What a player's name (account or character) may hold, and the form two
// names are compared in: names that look alike are one name.
class NameRules {
public:
    // The stored form: NFC.
    static QString stored(const QString& name);
    // Code points, not UTF-16 units.
    static int length(const QString& name);
    // False for unassigned, control, format, private-use and non-character
    // code points, lone surrogates and line or paragraph separators.
    static bool printable(const QString& text);
    // The comparison form: NFKC, case-folded, with the common Cyrillic and
    // Greek look-alikes of Latin letters replaced by those letters.
    static QString skeleton(const QString& name);
};
