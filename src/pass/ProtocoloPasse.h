#pragma once
#include "RegistrosPasse.h"
#include <QList>
#include <QString>
#include <functional>
#include <stdexcept>

class ClassSpace;
class ModeloPasse;
class QObject;

// A request that could not be sent or a reply that could not be read.
class ErroPasse : public std::runtime_error {
public:
    explicit ErroPasse(const QString& mensagem) : std::runtime_error(mensagem.toStdString()) {}
    QString mensagem() const { return QString::fromStdString(what()); }
};

// The pass's packets (code 765) on the game's connection. Stateless: the
// game's own packet classes frame and carry them; this writes and reads
// only the bodies.
class ProtocoloPasse {
public:
    using Log = std::function<void(const QString&)>;

    static constexpr int CODIGO = 765;
    static constexpr int CABECALHO = 20;  // the body starts this far into a received packet

    // Requests.
    static constexpr int PEDIR_ESTADO = 1;
    static constexpr int PEDIR_MISSOES = 2;
    static constexpr int PEGAR_NIVEIS = 4;
    static constexpr int PEGAR_MISSOES = 5;
    static constexpr int ATIVAR_PREMIUM = 6;
    static constexpr int COMPRAR_NIVEL = 7;
    static constexpr int COMPRAR_LOJA = 8;
    static constexpr int PEDIR_LOJA = 9;

    // Replies.
    static constexpr int ABERTO = 1;
    static constexpr int ESTADO = 2;
    static constexpr int MISSOES = 3;
    static constexpr int LOJA = 4;
    static constexpr int CONFIGURACAO = 20;
    static constexpr int RESULTADO = 21;

    // Result codes.
    static constexpr int OK = 0;
    static constexpr int SEM_CUPONS = 4;

    static constexpr int LISTA_MAX = 2000;
    static constexpr int MARCA_VINCULO = 1447644739;  // "VINC"

    // Writes the sub-command byte and each value as a 32-bit int (fraction
    // cut, wrapping at 32 bits) into a game PackageOut of code 765 and sends
    // it through the game's socket manager. Throws ErroPasse when it could
    // not be sent.
    static void enviar(const ClassSpace* espaco, const Log& log, int sub, const QList<double>& valores = {});
    static qint32 paraInt(double v);

    // Reads one received 765 packet (a game PackageIn standing at its body)
    // into `m`, or into `resultado` for kind 21, sends the model's event and
    // answers the kind. A body that ends early or carries a bad list length
    // throws ErroPasse and leaves the model as it was.
    static int ler(QObject* pkg, ModeloPasse& m, ResultadoPasse& resultado, const Log& log);
};
