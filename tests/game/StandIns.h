#pragma once
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTcpSocket>
#include <QVector>

// What the stand-ins saw, kept by the test (the stand-ins themselves belong
// to the game once it made them).
struct Recorder {
    QStringList connects;       // "host:port" per connect()
    int sockets = 0;            // stand-in sockets made
    QVector<int> progress;      // values written to MainLoading.progress
    int shows = 0, hides = 0, disposes = 0;
    QStringList departures;     // "queda:message" or "login:"
};

// Stand-in for "quarzel.comm.JsSocket": a plain socket that records.
class RecordingSocket : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool connected READ isConnected)
public:
    explicit RecordingSocket(Recorder* r) : r_(r)
    {
        ++r_->sockets;
        QObject::connect(&s_, &QTcpSocket::connected, this, &RecordingSocket::connected);
        QObject::connect(&s_, &QTcpSocket::readyRead, this, &RecordingSocket::readyRead);
        QObject::connect(&s_, &QTcpSocket::disconnected, this, [this] {
            if (!closing_)
                emit closed();
        });
    }
    bool isConnected() const { return s_.state() == QAbstractSocket::ConnectedState; }
    Q_INVOKABLE void connect(const QString& host, int port)
    {
        r_->connects << QStringLiteral("%1:%2").arg(host).arg(port);
        s_.connectToHost(host, quint16(port));
    }
    Q_INVOKABLE void close()
    {
        closing_ = true;
        s_.abort();
    }
    Q_INVOKABLE void writeBytes(const QByteArray& b) { s_.write(b); }
    Q_INVOKABLE void flush() { s_.flush(); }
    Q_INVOKABLE QByteArray readAll() { return s_.readAll(); }

signals:
    void connected();
    void closed();
    void readyRead();
    void ioError(const QString& why);

private:
    Recorder* r_;
    QTcpSocket s_;
    bool closing_ = false;
};

// Stand-in for "volo.manager.LeavePageManager" (its class object).
class RecordingLeave : public QObject {
    Q_OBJECT
public:
    explicit RecordingLeave(Recorder* r) : r_(r) {}
    Q_INVOKABLE void leaveToLoginPath() { r_->departures << QStringLiteral("login:"); }
    Q_INVOKABLE void forcedToLoginPath(const QString& m) { r_->departures << QStringLiteral("queda:") + m; }

private:
    Recorder* r_;
};

// Stand-in for "loading.MainLoading": no display, only the record.
class RecordingLoading : public QObject {
    Q_OBJECT
    Q_PROPERTY(int progress READ progress WRITE setProgress)
public:
    explicit RecordingLoading(Recorder* r) : r_(r) {}
    int progress() const { return r_->progress.isEmpty() ? 0 : r_->progress.last(); }
    void setProgress(int p) { r_->progress << p; }
    Q_INVOKABLE void show() { ++r_->shows; }
    Q_INVOKABLE void hide()
    {
        ++r_->hides;
        emit complete();
    }
    Q_INVOKABLE void dispose() { ++r_->disposes; }

signals:
    void complete();

private:
    Recorder* r_;
};
