/*
 * Turns a password into hex text by exclusive-or with a repeating key, and back again. chave()
 * supplies the key: it is read from the file on first use, or drawn at random and stored there.
 * Text written under one key reads back only under that same key, so the key has to stay the same
 * between runs.
 */
#include "data/CifraLocal.h"
#include "base/Log.h"
#include "data/Privado.h"
#include "runtime/Random.h"
#include <QDir>
#include <QFile>
#include <QSaveFile>

const char* const CifraLocal::ARQUIVO = "vornak-chave.bin";

namespace {
// Value of one hex digit in either case, or -1 for other characters.
int digito(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}
}  // namespace

CifraLocal::CifraLocal(const QString& pasta) : pasta_(pasta) {}

QByteArray CifraLocal::chave()
{
    if (pronta_)
        return chave_;
    // Set before the outcome is known: a failed read or write is not tried again, and this object
    // keeps one key for its lifetime.
    pronta_ = true;
    const QString caminho = QDir(pasta_).filePath(QString::fromLatin1(ARQUIVO));
    QFile f(caminho);
    bool existe = f.exists();
    if (existe && f.open(QIODevice::ReadOnly)) {
        chave_ = f.readAll();
        f.close();
        if (chave_.size() >= TAMANHO_CHAVE) {
            Privado::restringir(caminho, QStringLiteral("chave local"));
            return chave_;
        }
        existe = false;  // too short to be ours: replace it
    }
    chave_ = Random::bytes(TAMANHO_CHAVE);
    if (existe) {
        // Present but unreadable: overwriting it would lose every password
        // enciphered with it, so this run keeps its key in memory only.
        Log::info(QStringLiteral("dados: chave local ilegivel (") + f.errorString() + QStringLiteral("); usando uma so nesta vez"));
        return chave_;
    }
    QSaveFile out(caminho);
    if (out.open(QIODevice::WriteOnly)) {
        // The permissions are narrowed before the key bytes are written.
        out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        out.write(chave_);
        if (out.commit())
            return chave_;
    }
    Log::info(QStringLiteral("dados: nao consegui gravar a chave local (") + out.errorString() + QStringLiteral(")"));
    return chave_;
}

QString CifraLocal::cifrarCom(const QString& senha, const QByteArray& chave)
{
    QByteArray bytes = senha.toUtf8();
    if (chave.isEmpty())
        return QString();
    // The key repeats when the password is longer. 'A' (0x41) with key byte 0x0F gives 0x4E,
    // written "4e".
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(bytes[i] ^ chave[i % chave.size()]);
    return QString::fromLatin1(bytes.toHex());
}

std::optional<QString> CifraLocal::decifrarCom(const QString& hex, const QByteArray& chave)
{
    if (chave.isEmpty())
        return std::nullopt;
    const int pares = hex.size() / 2;
    QByteArray bytes(pares, Qt::Uninitialized);
    for (int i = 0; i < pares; ++i) {
        const int alto = digito(hex.at(i * 2));
        const int baixo = digito(hex.at(i * 2 + 1));
        if (alto < 0 || baixo < 0)
            return std::nullopt;
        // Joins two digits and undoes the exclusive-or: "4e" is 0x4E, and with 0x0F gives back
        // 0x41.
        bytes[i] = char((alto << 4 | baixo) ^ quint8(chave[i % chave.size()]));
    }
    return QString::fromUtf8(bytes);
}
