#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// The one account an earlier app of the game left in private storage:
// a 16-bit big-endian byte length, then that many UTF-8 bytes holding
// pieces joined by ":" (unused, user, password...).
struct UserdataAntigo {
    static const char* const ARQUIVO;

    QString usuario;
    QString senha;  // the third and later pieces joined again by ":"
    bool completo = false;  // at least three pieces, user and password not empty

    // None, with the reason in `erro`, when the bytes cannot be read.
    static std::optional<UserdataAntigo> ler(const QByteArray& bytes, QString* erro);
};
