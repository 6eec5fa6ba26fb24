#pragma once
#include <QByteArray>
#include <QObject>
#include <QPointer>

class ModuleServices;
class QTcpSocket;

// The game's own "quarzel.comm.JsSocket": a plain TCP socket of the
// module's services that connects where the game asks. A host may define
// its own version first; the game only uses these members by name.
class JsSocket : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "quarzel.comm.JsSocket")
    Q_PROPERTY(bool connected READ isConnected)
public:
    explicit JsSocket(ModuleServices* services, QObject* parent = nullptr);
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
    QPointer<ModuleServices> services_;
    QPointer<QTcpSocket> socket_;
    bool closing_ = false;
};
