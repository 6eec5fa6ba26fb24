#pragma once
#include <QHostAddress>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <memory>

// A hand-driven HTTP client: exact bytes out, everything that comes back kept.
class RawHttp {
public:
    explicit RawHttp(quint16 port, const QHostAddress& from = QHostAddress::LocalHost)
    {
        socket = std::make_unique<QTcpSocket>();
        QObject::connect(socket.get(), &QIODevice::readyRead, [this] { received += socket->readAll(); });
        socket->bind(from);
        socket->connectToHost(QHostAddress::LocalHost, port);
        connected = socket->waitForConnected(10000);
    }

    void send(const QByteArray& bytes)
    {
        socket->write(bytes);
        socket->flush();
    }

    // Waits for the site to close the connection.
    bool waitClosed(int ms = 15000)
    {
        if (socket->state() == QAbstractSocket::UnconnectedState)
            return true;
        return QTest::qWaitFor([&] { return socket->state() == QAbstractSocket::UnconnectedState; }, ms);
    }

    // Waits until `n` answers have started arriving.
    bool waitAnswers(int n, int ms = 15000)
    {
        static_cast<void>(QTest::qWaitFor([&] { return answers() >= n || socket->state() == QAbstractSocket::UnconnectedState; }, ms));
        return answers() >= n;
    }

    int answers() const { return int(received.count("HTTP/1.1 ")) - int(received.count("HTTP/1.1 100 ")); }
    // The status of the first answer; 0 without one.
    int status() const { return received.startsWith("HTTP/1.1 ") ? received.mid(9, 3).toInt() : 0; }

    // The bodies of the whole answers in `bytes`, framed by their Content-Length.
    static QList<QByteArray> bodies(const QByteArray& bytes)
    {
        QList<QByteArray> out;
        qint64 at = 0;
        for (;;) {
            const qint64 end = bytes.indexOf("\r\n\r\n", at);
            if (end < 0)
                return out;
            const QByteArray head = bytes.mid(at, end - at).toLower() + "\r\n";
            const qint64 field = head.indexOf("\r\ncontent-length:");
            if (field < 0)
                return out;
            const qint64 from = field + 17;
            const qint64 length = head.mid(from, head.indexOf("\r\n", from) - from).trimmed().toLongLong();
            if (bytes.size() < end + 4 + length)
                return out;
            out.append(bytes.mid(end + 4, length));
            at = end + 4 + length;
        }
    }

    std::unique_ptr<QTcpSocket> socket;
    QByteArray received;
    bool connected = false;
};
