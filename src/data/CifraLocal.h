#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// The fallback for remembered passwords when the secure store cannot be
// used: each UTF-8 byte combined by exclusive-or with a local random key,
// written as lower-case hex. The key lives in "vornak-chave.bin" in private
// storage and is read on first use only.
class CifraLocal {
public:
    static constexpr int TAMANHO_CHAVE = 32;
    static const char* const ARQUIVO;

    explicit CifraLocal(const QString& pasta);

    QByteArray chave();
    QString cifrar(const QString& senha) { return cifrarCom(senha, chave()); }
    std::optional<QString> decifrar(const QString& hex) { return decifrarCom(hex, chave()); }

    static QString cifrarCom(const QString& senha, const QByteArray& chave);
    // None when the text holds anything but hex digits.
    static std::optional<QString> decifrarCom(const QString& hex, const QByteArray& chave);

private:
    QString pasta_;
    QByteArray chave_;
    bool pronta_ = false;
};
