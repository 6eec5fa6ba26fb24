#pragma once
#include <QString>

// The forms a player's name (account or character) is stored and counted in;
// what it may hold and which names look alike is NameCheck's.
class NameRules {
public:
    // The stored form: NFC.
    static QString stored(const QString& name);
    // Code points, not UTF-16 units.
    static int length(const QString& name);
};
