#pragma once
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

// A remembered account: one object of the settings file's "contas" list.
struct Conta {
    QString usuario;      // as typed when first recorded; matched ignoring case
    QString nome;         // display name
    qint64 ultimo = 0;    // last login, ms since the epoch (UTC)
    bool lembrar = false; // the password is remembered
    std::optional<QString> s;        // enciphered password, only when the secure store failed
    std::optional<QString> apelido;  // character nickname; none is stored as null
    int nivel = 0;
    QJsonObject outras;   // keys this app does not know, written back unchanged

    // None when the value is not an object with a non-empty text "usuario".
    // Fields of the wrong type fall back to their defaults.
    static std::optional<Conta> deJson(const QJsonValue& valor);
    QJsonObject paraJson() const;

    bool mesmoUsuario(const QString& outro) const { return usuario.compare(outro, Qt::CaseInsensitive) == 0; }
};
