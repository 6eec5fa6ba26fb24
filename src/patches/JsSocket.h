#pragma once
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include "runtime/ModuleServices.h"
class QTcpSocket;

// Class-level state of the app's "quarzel.comm.JsSocket", one per session's
// class space: where every connection is redirected, how many were made,
// and the notice of a socket closed from the far end (the session listens
// to fechadoPeloServidor as its reserve timer).
class JsSocketClasse : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString destino READ destino)
    Q_PROPERTY(int conexoes READ conexoes)
    Q_PROPERTY(QString hostDesvio READ hostDesvio)
    Q_PROPERTY(int portaDesvio READ portaDesvio)
public:
    explicit JsSocketClasse(ModuleServices* services) : services_(services) {}

    Q_INVOKABLE void desviarPara(const QString& host, int porta);
    Q_INVOKABLE bool temPonte() const { return false; }
    QString destino() const;
    int conexoes() const { return conexoes_; }
    QString hostDesvio() const { return host_; }
    int portaDesvio() const { return porta_; }

    // For instances: counts a connection and says where it goes.
    int contar() { return ++conexoes_; }
    void log(const QString& linha) const;

signals:
    void fechadoPeloServidor();

private:
    QPointer<ModuleServices> services_;
    QString host_;
    int porta_ = 0;
    int conexoes_ = 0;
};

// The app's version of the game's byte socket: the same members as the
// game's own, but every connection goes where the class-level redirect says
// (the local bridge during a session, port 1 after it).
class JsSocket : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "quarzel.comm.JsSocket")
    Q_PROPERTY(bool connected READ isConnected)
public:
    JsSocket(ModuleServices* services, JsSocketClasse* classe, QObject* parent = nullptr);
    ~JsSocket() override;

    bool isConnected() const;
    Q_INVOKABLE void connect(const QString& host, int port);
    Q_INVOKABLE void close();
    Q_INVOKABLE void writeBytes(const QByteArray& bytes);
    Q_INVOKABLE void flush();
    Q_INVOKABLE QByteArray readAll();

signals:
    void connected();
    void closed();
    void readyRead();
    void ioError(const QString& why);

private:
    void fechadoDeLa();

    QPointer<ModuleServices> services_;
    QPointer<JsSocketClasse> classe_;
    QPointer<QTcpSocket> socket_;
    bool fechando_ = false;
};
