/*
 * Accepts local game connections and gives each one a PonteConexao, which does the actual
 * carrying. iniciar opens the listener, aoAceitar creates and numbers the connections, and parar
 * or encerrar takes things down. The list holds weak pointers because connections delete
 * themselves when they end. The semTls_ flag is shared: once one connection sets it, urlAtual
 * gives the plain address to those that open later.
 */
#include "net/Ponte.h"
#include "base/Log.h"
#include "net/PonteConexao.h"
#include "runtime/Runtime.h"
#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

const char* const Ponte::HOST_LOCAL = "127.0.0.1";
const char* const Ponte::FACILIDADE = "QTcpServer";

Ponte::Ponte(const QString& gateway, QObject* parent) : QObject(parent), gateway_(gateway) {}

Ponte::~Ponte() { encerrar(); }

bool Ponte::suportada()
{
    // Support is probed by really listening for a moment; port 0 lets the system pick a free one,
    // so a busy port cannot spoil the test.
    QTcpServer teste;
    const bool ok = teste.listen(QHostAddress(QString::fromLatin1(HOST_LOCAL)), 0);
    teste.close();
    return ok;
}

// Not Log::mascarar: that one reads prose, where a blank or a quote ends the
// value; here the text is an address, where everything up to the next "&"
// is the value (a blank in a malformed address must not expose the rest).
// The line is then masked again by the log, which leaves "***" as it is.
QString Ponte::mascarar(const QString& endereco)
{
    static const QRegularExpression acesso(QStringLiteral("(acesso=)[^&]*"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString m = endereco;
    m.replace(acesso, QStringLiteral("\\1***"));
    return m;
}

QString Ponte::urlAtual() const
{
    if (semTls_ && gateway_.startsWith(QLatin1String("wss:"), Qt::CaseInsensitive))
        return QStringLiteral("ws:") + gateway_.mid(4);
    return gateway_;
}

int Ponte::iniciar(int portaPreferida)
{
    if (ouvinte_)
        return porta_;
    if (!suportada()) {
        Log::info(QStringLiteral("ponte: ") + QString::fromLatin1(FACILIDADE) + QStringLiteral(" nao suportado neste aparelho"));
        return -1;
    }
    // The preferred port is tried first, then 0 for any free port. A preferred value outside 0 to
    // 65535 is never passed to listen(), since the quint16 cast would wrap it: 65537 would become
    // 1.
    for (const int tentativa : {portaPreferida, 0}) {
        auto* ouvinte = new QTcpServer(this);
        ouvinte->setListenBacklogSize(1024);  // many games may connect at once
        connect(ouvinte, &QTcpServer::newConnection, this, [this] { Runtime::guard([this] { aoAceitar(); }); });
        const bool ok = tentativa >= 0 && tentativa <= 65535
                        && ouvinte->listen(QHostAddress(QString::fromLatin1(HOST_LOCAL)), quint16(tentativa));
        if (ok) {
            ouvinte_ = ouvinte;
            // Read back from the listener, because after the attempt with 0 the real port is known
            // only there.
            porta_ = ouvinte->serverPort();
            Log::info(QStringLiteral("ponte: ouvindo 127.0.0.1:") + QString::number(porta_) + QStringLiteral(" -> ")
                      + mascarar(gateway_));
            return porta_;
        }
        const QString erro = tentativa < 0 || tentativa > 65535 ? QStringLiteral("porta fora da faixa") : ouvinte->errorString();
        Log::info(QStringLiteral("ponte: porta ") + QString::number(tentativa) + QStringLiteral(" indisponivel (") + erro
                  + QLatin1Char(')'));
        ouvinte->close();
        ouvinte->deleteLater();
    }
    return -1;
}

void Ponte::parar()
{
    if (!ouvinte_)
        return;
    ouvinte_->close();
    ouvinte_->disconnect(this);
    ouvinte_->deleteLater();
    ouvinte_ = nullptr;
}

void Ponte::encerrar()
{
    parar();
    // The loop walks a copy, so the member list can be emptied first and nothing done while a
    // connection ends can disturb the iteration.
    const auto conexoes = conexoes_;
    conexoes_.clear();
    for (const QPointer<PonteConexao>& c : conexoes) {
        if (c) {
            c->encerrar(QStringLiteral("ponte encerrada"));
        }
    }
}

int Ponte::conexoesAbertas() const
{
    int n = 0;
    for (const QPointer<PonteConexao>& c : conexoes_)
        n += c && !c->encerrada();
    return n;
}

void Ponte::aoAceitar()
{
    if (!ouvinte_)
        return;
    // Several clients may be waiting behind one signal, so the queue is drained.
    while (QTcpSocket* socket = ouvinte_->nextPendingConnection()) {
        auto* c = new PonteConexao(*this, ++contador_, socket);  // child of this bridge
        // Connections already deleted show as null pointers and are purged here, which keeps the
        // list from growing with each new game connection.
        conexoes_.removeAll(nullptr);
        conexoes_.append(c);
        c->iniciar();
    }
}

PonteConexao* Ponte::conexao(int numero) const
{
    for (const QPointer<PonteConexao>& c : conexoes_) {
        // An ended connection lives on until its deferred deletion runs, so a non-null pointer
        // alone does not prove that it is open.
        if (c && !c->encerrada() && c->numero() == numero)
            return c;
    }
    return nullptr;
}
