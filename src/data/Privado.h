#pragma once
#include <QString>

// Keeps private storage private: a folder or file that others on the
// device could read or change is narrowed to its owner, and that is logged.
class Privado {
public:
    // True when the path is owner-only now (also when it already was).
    static bool restringir(const QString& caminho, const QString& nomeNoLog);
};
