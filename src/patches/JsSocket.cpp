#include "JsSocket.h"
#include "runtime/ModuleServices.h"
#include <QTcpSocket>

void JsSocketClasse::desviarPara(const QString& host, int porta)
{
    host_ = host;
    porta_ = porta;
}

QString JsSocketClasse::destino() const
{
    // Only a redirect that connect() applies is a destination.
    return porta_ > 0 && !host_.isEmpty() ? host_ + QLatin1Char(':') + QString::number(porta_) : QString();
}

void JsSocketClasse::log(const QString& linha) const
{
    if (services_)
        services_->log(linha);
}

JsSocket::JsSocket(ModuleServices* services, JsSocketClasse* classe, QObject* parent)
    : QObject(parent), services_(services), classe_(classe)
{
}

JsSocket::~JsSocket() { close(); }

bool JsSocket::isConnected() const { return socket_ && socket_->state() == QAbstractSocket::ConnectedState; }

void JsSocket::connect(const QString& host, int port)
{
    close();
    fechando_ = false;
    QString destinoHost = host;
    int destinoPorta = port;
    if (classe_) {
        const int n = classe_->contar();
        if (!classe_->hostDesvio().isEmpty() && classe_->portaDesvio() > 0) {
            destinoHost = classe_->hostDesvio();
            destinoPorta = classe_->portaDesvio();
            classe_->log(QStringLiteral("socket do jogo #%1: %2:%3 -> %4:%5")
                             .arg(n).arg(host).arg(port).arg(destinoHost).arg(destinoPorta));
        } else {
            classe_->log(QStringLiteral("socket do jogo #%1: direto para %2:%3").arg(n).arg(host).arg(port));
        }
    }
    if (!services_ || !(socket_ = services_->createSocket())) {
        emit ioError(QStringLiteral("sem socket"));
        return;
    }
    QTcpSocket* s = socket_;
    s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    QObject::connect(s, &QTcpSocket::connected, this, &JsSocket::connected);
    QObject::connect(s, &QTcpSocket::readyRead, this, &JsSocket::readyRead);
    QObject::connect(s, &QTcpSocket::disconnected, this, [this] {
        if (!fechando_)
            fechadoDeLa();
    });
    QObject::connect(s, &QTcpSocket::errorOccurred, this, [this, s](QAbstractSocket::SocketError e) {
        if (e != QAbstractSocket::RemoteHostClosedError && !fechando_)
            emit ioError(s->errorString());
    });
    s->connectToHost(destinoHost, quint16(qBound(0, destinoPorta, 65535)));
}

void JsSocket::fechadoDeLa()
{
    if (classe_) {
        classe_->log(QStringLiteral("socket do jogo fechado pelo servidor"));
        emit classe_->fechadoPeloServidor();
    }
    emit closed();
}

void JsSocket::close()
{
    fechando_ = true;
    if (QTcpSocket* s = socket_) {
        socket_ = nullptr;
        s->disconnect(this);
        s->abort();
        s->deleteLater();
    }
}

void JsSocket::writeBytes(const QByteArray& bytes)
{
    if (isConnected())
        socket_->write(bytes);
}

void JsSocket::flush()
{
    if (socket_)
        socket_->flush();
}

QByteArray JsSocket::readAll() { return socket_ ? socket_->readAll() : QByteArray(); }
