#pragma once
#include <QString>

// The built-in server base address, set by the build. It is held masked so
// that it does not stand in the binary as plain text; this is not secrecy.
class Cofre {
public:
    static QString SERVIDOR();
};
