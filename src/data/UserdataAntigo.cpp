/*
 * Decodes the length-prefixed account record into user and password, checking the length and the
 * UTF-8 before splitting.
 */
#include "data/UserdataAntigo.h"
#include <QStringDecoder>
#include <QStringList>

const char* const UserdataAntigo::ARQUIVO = "userdata";

std::optional<UserdataAntigo> UserdataAntigo::ler(const QByteArray& bytes, QString* erro)
{
    auto falha = [erro](const char* motivo) {
        if (erro)
            *erro = QString::fromLatin1(motivo);
        return std::nullopt;
    };
    if (bytes.size() < 2)
        return falha("sem o tamanho");
    // Bytes 0x01 0x2C give 300; anything after that many bytes is ignored.
    const int tamanho = (quint8(bytes[0]) << 8) | quint8(bytes[1]);
    if (bytes.size() - 2 < tamanho)
        return falha("texto cortado");
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString texto = utf8(bytes.mid(2, tamanho));
    if (utf8.hasError())
        return falha("texto nao e UTF-8");

    UserdataAntigo u;
    const QStringList pedacos = texto.split(QLatin1Char(':'));
    // Fewer pieces still return a record, with completo false. "x:ana:a:b" gives user "ana" and
    // password "a:b".
    if (pedacos.size() >= 3) {
        u.usuario = pedacos.at(1);
        u.senha = pedacos.mid(2).join(QLatin1Char(':'));
        u.completo = !u.usuario.isEmpty() && !u.senha.isEmpty();
    }
    return u;
}
