#include "core/GameConnection.h"
#include "core/HallService.h"
#include "core/PassService.h"
#include "core/SiteContext.h"
#include "protocol/PacketCodes.h"
#include "protocol/PacketHeader.h"
#include "protocol/PacketReader.h"
#include "protocol/PacketWriter.h"

GameConnection::GameConnection(QTcpSocket* socket, int clientId, SiteContext& ctx, QObject* parent)
    : QObject(parent), socket_(socket), clientId_(clientId), ctx_(ctx)
{
    socket_->setParent(this);
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(socket_, &QTcpSocket::readyRead, this, &GameConnection::readAvailable);
    connect(socket_, &QTcpSocket::disconnected, this, [this] {
        close(QStringLiteral("o cliente saiu"));
        finish();
    });
}

void GameConnection::close(const QString& reason)
{
    if (closed_)
        return;
    closed_ = true;
    ctx_.log(QStringLiteral("jogo #%1 fechado (%2)").arg(clientId_).arg(reason));
    // What was written last (a refusal) still goes out before the socket closes.
    socket_->disconnectFromHost();
    if (socket_->state() == QAbstractSocket::UnconnectedState)
        finish();
}

void GameConnection::finish()
{
    // The disconnect signal, the timer and close itself can all arrive here, so the flag keeps the
    // signal to one.
    if (finished_)
        return;
    finished_ = true;
    emit finished();
}

void GameConnection::readAvailable()
{
    if (closed_)
        return;
    buffer_.append(socket_->readAll());
    while (!closed_) {
        PacketHeader h;
        QString why;
        const PacketHeader::Parse p = PacketHeader::read(buffer_, h, &why);
        if (p == PacketHeader::Parse::Incomplete)
            return;
        if (p == PacketHeader::Parse::Malformed) {
            close(QStringLiteral("cabecalho invalido: ") + why);
            return;
        }
        if (buffer_.size() < qsizetype(h.length))
            return;
        const QByteArray packet = buffer_.left(h.length);
        buffer_.remove(0, h.length);
        if (!PacketHeader::checksumMatches(packet)) {
            close(QStringLiteral("cabecalho invalido: checksum errado no pacote %1").arg(h.code));
            return;
        }
        handle(h, packet);
    }
}

void GameConnection::handle(const PacketHeader& h, const QByteArray& packet)
{
    PacketReader in(packet, PacketHeader::SIZE);
    if (h.code == PacketCode::LOGIN) {
        login(in);
    } else if (h.code == PacketCode::HEARTBEAT) {
        heartbeat(in);
    } else if (!loggedIn_) {
        ctx_.log(QStringLiteral("jogo #%1: pacote %2 antes do login (ignorado)").arg(clientId_).arg(h.code));
    } else if (h.code == PacketCode::PASS) {
        pass(in);
    } else if (HallService::handles(h.code)) {
        send(h.code, HallService(ctx_, characterId_, nickname_, areaId_).reply(h.code));
    } else {
        ctx_.log(QStringLiteral("jogo #%1: pacote desconhecido %2 (ignorado)").arg(clientId_).arg(h.code));
    }
}

void GameConnection::login(PacketReader& in)
{
    const QString uhash = in.readUTF();
    const QString key = in.readUTF();
    auto refuse = [this](const QString& message) {
        send(PacketCode::LOGIN, PacketWriter().writeBoolean(false).writeUTF(message).body());
        close(QStringLiteral("login recusado"));
    };
    if (!in.ok()) {
        ctx_.log(QStringLiteral("jogo #%1: login ilegivel (%2)").arg(clientId_).arg(in.error()));
        refuse(QStringLiteral("Pedido de entrada inválido."));
        return;
    }
    if (loggedIn_) {
        ctx_.log(QStringLiteral("jogo #%1: segundo login (ignorado)").arg(clientId_));
        return;
    }
    const auto grant = ctx_.db.takeKey(uhash, Secrets::digest(key), ctx_.now());
    if (!grant) {
        refuse(QStringLiteral("A chave de sessão venceu. Entre de novo."));
        return;
    }
    const QList<CharacterRow> chars = ctx_.db.characters(grant->userId, grant->areaId);
    if (chars.isEmpty()) {
        refuse(QStringLiteral("Você ainda não tem personagem neste servidor."));
        return;
    }
    loggedIn_ = true;
    nickname_ = chars.first().nickname;
    areaId_ = grant->areaId;
    characterId_ = chars.first().id;
    ctx_.log(QStringLiteral("jogo #%1: login de %2 na area %3").arg(clientId_).arg(nickname_, areaId_));
    send(PacketCode::LOGIN, PacketWriter()
                                .writeBoolean(true)
                                .writeUTF(QString())
                                .writeInt(clientId_)
                                .writeUTF(nickname_)
                                .writeInt(chars.first().grade)
                                .writeBoolean(chars.first().boy)
                                .writeUTF(areaId_)
                                .body());
    const SiteServer* s = ctx_.server(areaId_);
    send(PacketCode::HALL, PacketWriter()
                               .writeUTF(QStringLiteral("Bem-vindo ao salão, %1!").arg(nickname_))
                               .writeInt(s ? ctx_.onlineNow(*s) : 0)
                               .writeDate(QDateTime::fromMSecsSinceEpoch(ctx_.now(), Qt::UTC))
                               .body());
    for (const QByteArray& body : PassService(ctx_, characterId_, QStringLiteral("jogo #%1").arg(clientId_)).loggedIn())
        send(PacketCode::PASS, body);
}

void GameConnection::pass(PacketReader& in)
{
    for (const QByteArray& body : PassService(ctx_, characterId_, QStringLiteral("jogo #%1").arg(clientId_)).handle(in))
        send(PacketCode::PASS, body);
}

void GameConnection::heartbeat(PacketReader& in)
{
    const qint32 seq = in.readInt();
    // An unreadable heartbeat is logged and gets no reply, but doesn't close the connection. A
    // good one gets its own number back with the server's time in UTC.
    if (!in.ok()) {
        ctx_.log(QStringLiteral("jogo #%1: heartbeat ilegivel (ignorado)").arg(clientId_));
        return;
    }
    send(PacketCode::HEARTBEAT,
         PacketWriter().writeInt(seq).writeDate(QDateTime::fromMSecsSinceEpoch(ctx_.now(), Qt::UTC)).body());
}

void GameConnection::send(quint16 code, const QByteArray& body)
{
    // The write queues what can't go out yet; that queue is what readAvailable measures against
    // the send bound.
    socket_->write(PacketHeader::frame(code, body, clientId_));
}
