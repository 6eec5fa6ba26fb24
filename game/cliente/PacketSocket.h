#pragma once
#include <QByteArray>
#include <QObject>
#include <QPointer>

class GameContext;

// "volo.comm.PacketSocket": the game's packet connection over a byte socket
// made by the space ("quarzel.comm.JsSocket", so a host's version wins).
// Cuts the byte stream into whole packets and announces each as data().
class PacketSocket : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.comm.PacketSocket")
    Q_PROPERTY(bool connected READ connected)
    Q_PROPERTY(QObject* bytes READ bytes)
public:
    explicit PacketSocket(GameContext* ctx, QObject* parent = nullptr);

    bool connected() const;
    QObject* bytes() const { return js_; }
    // False when no byte socket could be made.
    Q_INVOKABLE bool connectTo(const QString& host, int port);
    Q_INVOKABLE void close();
    Q_INVOKABLE void writeBytes(const QByteArray& bytes);

signals:
    void data(QObject* packageIn);
    void connectedToServer();
    void closedByServer();
    void error(const QString& why);

private slots:
    void onConnected();
    void onClosed();
    void onReadyRead();
    void onIoError(const QString& why);

private:
    GameContext* ctx_;
    QPointer<QObject> js_;
    QByteArray buffer_;
    bool closing_ = false;
};
