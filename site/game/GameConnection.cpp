/*
 * Serves one game client over its socket. readAvailable() gathers bytes in buffer_, cuts out whole
 * packets and passes each to handle(), which picks the service by code; replies leave through
 * send(). Until login() succeeds only logins and heartbeats are answered. Reading pauses while too
 * many reply bytes wait, and written() resumes it. Each ending passes through close(), which drops
 * the battle, and then finish(), which emits finished() once.
 */
#include "game/GameConnection.h"
#include "game/HallService.h"
#include "game/PassService.h"
#include "game/SalaService.h"
#include "game/VipService.h"
#include "store/SiteContext.h"
#include "store/VipStore.h"
#include "protocol/HallCodes.h"
#include "protocol/PacketCodes.h"
#include "protocol/PacketHeader.h"
#include "protocol/PacketReader.h"
#include "protocol/PacketWriter.h"

namespace {
constexpr qint64 READ_BUFFER = 64 * 1024;  // what the socket holds unread before TCP slows the client
constexpr int CLOSE_WAIT_MS = 5000;
}

GameConnection::GameConnection(QTcpSocket* socket, int clientId, SiteContext& ctx, const GameLimits& limits,
                               QObject* parent)
    : QObject(parent), socket_(socket), clientId_(clientId), ctx_(ctx), limits_(limits)
{
    socket_->setParent(this);
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket_->setReadBufferSize(READ_BUFFER);
    connectedAt_ = refilledAt_ = ctx_.now();
    tokens_ = limits_.packetsPerSecond;
    connect(socket_, &QTcpSocket::readyRead, this, &GameConnection::readAvailable);
    connect(socket_, &QTcpSocket::bytesWritten, this, &GameConnection::written);
    // If the client left by itself, close() records it. If this side closed first, close() returns
    // at once and finish() completes the shutdown.
    connect(socket_, &QTcpSocket::disconnected, this, [this] {
        close(QStringLiteral("o cliente saiu"));
        finish();
    });
}

GameConnection::~GameConnection() = default;

void GameConnection::close(const QString& reason)
{
    if (closed_)
        return;
    // Set before the socket is touched, because disconnecting can emit disconnected() at once and
    // come back into close().
    closed_ = true;
    if (battle_)
        battle_->drop(reason);
    ctx_.log(QStringLiteral("jogo #%1 fechado (%2)").arg(clientId_).arg(reason));
    // What was written last (a refusal) still goes out before the socket closes,
    // unless the client stops taking bytes.
    socket_->disconnectFromHost();
    SiteTimer::singleShot(ctx_.timers, CLOSE_WAIT_MS, this, [this] {
        socket_->abort();
        finish();
    });
    // A socket that is already unconnected will send no further disconnected(), so the end is
    // announced here.
    if (socket_->state() == QAbstractSocket::UnconnectedState)
        finish();
}

// The signal, the timeout and the state check in close() can each get here; the flag keeps
// finished() to a single emission.
void GameConnection::finish()
{
    if (finished_)
        return;
    finished_ = true;
    emit finished();
}

// Counts the bytes held for this client in three places: received but not yet handled, still
// unread in the socket, and written but not yet sent.
qint64 GameConnection::buffered() const
{
    return buffer_.size() + socket_->bytesAvailable() + socket_->bytesToWrite();
}

void GameConnection::checkDeadline(qint64 now)
{
    if (!closed_ && !loggedIn_ && now - connectedAt_ >= limits_.loginMs)
        close(QStringLiteral("sem login em %1 s").arg(limits_.loginMs / 1000));
    // closed_ is tested again because the login check may just have closed the connection, and
    // close() leaves battle_ in place.
    if (!closed_ && battle_)
        battle_->tick(now);
}

void GameConnection::written()
{
    // Waiting for half the bound keeps reading from stopping and starting around the limit. The
    // direct call is needed because bytes that have already arrived may bring no new readyRead.
    if (paused_ && socket_->bytesToWrite() <= limits_.sendBound / 2) {
        paused_ = false;
        readAvailable();
    }
}

bool GameConnection::spend()
{
    // A bucket of packets refilled at the budget's rate, holding one second's worth.
    const qint64 now = ctx_.now();
    if (now > refilledAt_) {
        // With a limit of 20 packets per second, 50 ms gives back one token, and a client that has
        // been quiet may send 20 at once.
        tokens_ = qMin<double>(limits_.packetsPerSecond, tokens_ + double(now - refilledAt_) * limits_.packetsPerSecond / 1000.0);
        refilledAt_ = now;
    }
    if (tokens_ < 1)
        return false;
    tokens_ -= 1;
    return true;
}

void GameConnection::readAvailable()
{
    while (!closed_) {
        // Replies not being taken: the rest waits in the client's TCP window.
        if (socket_->bytesToWrite() > limits_.sendBound) {
            paused_ = true;
            return;
        }
        PacketHeader h;
        QString why;
        PacketHeader::Parse p = PacketHeader::read(buffer_, h, &why);
        // Checked as soon as the header is readable, so a huge announced length closes the
        // connection instead of filling buffer_ while the body arrives.
        if (p == PacketHeader::Parse::Ok && h.length > limits_.maxPacket) {
            p = PacketHeader::Parse::Malformed;
            why = QStringLiteral("pacote de %1 B passa do limite de %2 B").arg(h.length).arg(limits_.maxPacket);
        }
        if (p == PacketHeader::Parse::Malformed) {
            close(QStringLiteral("cabecalho invalido: ") + why);
            return;
        }
        // Either the header or the body is still short. New bytes are added and the header is
        // parsed again from the start; with nothing to add, the partial packet stays in buffer_
        // for the next readyRead.
        if (p == PacketHeader::Parse::Incomplete || buffer_.size() < qsizetype(h.length)) {
            if (socket_->bytesAvailable() == 0)
                return;
            buffer_.append(socket_->readAll());
            continue;
        }
        // A token is spent per complete packet, however many reads it took to arrive, and before
        // the checksum and the handler do their work.
        if (!spend()) {
            close(QStringLiteral("pacotes demais: mais de %1 por segundo").arg(limits_.packetsPerSecond));
            return;
        }
        const QByteArray packet = buffer_.left(h.length);
        // Removed before the packet is handled, so buffer_ already starts at the next header;
        // packet is a separate copy and stays valid.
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
        // The order of these branches matters: those above the login test work for anyone, those
        // below it rely on the character that login() sets.
        heartbeat(in);
    } else if (!loggedIn_) {
        ctx_.log(QStringLiteral("jogo #%1: pacote %2 antes do login (ignorado)").arg(clientId_).arg(h.code));
    } else if (h.code == PacketCode::PASS) {
        // The pass, sala and VIP branches run inside followMoney(), so a change they make to the
        // coupons reaches the client after their reply.
        followMoney([&] { pass(in); });
    } else if (SalaService::handles(h.code)) {
        followMoney([&] {
            if (sala_)
                if (const auto body = sala_->handle(h.code, in))
                    send(h.code, *body);
        });
    } else if (VipService::handles(h.code)) {
        followMoney([&] {
            VipService vip(ctx_, characterId_, nickname_, QStringLiteral("jogo #%1").arg(clientId_));
            for (const auto& [code, body] : vip.handle(h.code, in))
                send(code, body);
        });
    } else if (BattleService::handles(h.code)) {
        // Made at the first battle packet and then kept, so the shot budget and the refusal count
        // carry over from one battle to the next.
        if (!battle_)
            battle_ = std::make_unique<BattleService>(ctx_, characterId_, nickname_, QStringLiteral("jogo #%1").arg(clientId_),
                                                      clientId_, [this](quint16 code, const QByteArray& body) { send(code, body); });
        battle_->handle(h.code, in);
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
    // Tested before takeKey(), so a repeated login neither uses the store nor changes the
    // character in play.
    if (loggedIn_) {
        ctx_.log(QStringLiteral("jogo #%1: segundo login (ignorado)").arg(clientId_));
        return;
    }
    // The key is passed on as a digest, not as the client sent it. Without a grant the client gets
    // a refusal and the connection closes.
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
    // The first character listed for this user and area is the one played. These fields are set
    // before the services below are built from them.
    loggedIn_ = true;
    nickname_ = chars.first().nickname;
    areaId_ = grant->areaId;
    characterId_ = chars.first().id;
    sala_ = std::make_unique<SalaService>(ctx_, characterId_, QStringLiteral("jogo #%1").arg(clientId_));
    ctx_.log(QStringLiteral("jogo #%1: login de %2 na area %3").arg(clientId_).arg(nickname_, areaId_));
    // Success and refusal share their first two fields, a boolean and a message, and the message
    // is empty here. The hall and pass packets follow, so the client learns of its login first.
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

// Returns the client's number with the server's time in UTC. It works before login but does not
// count as one, so the login deadline keeps running.
void GameConnection::heartbeat(PacketReader& in)
{
    const qint32 seq = in.readInt();
    if (!in.ok()) {
        ctx_.log(QStringLiteral("jogo #%1: heartbeat ilegivel (ignorado)").arg(clientId_));
        return;
    }
    send(PacketCode::HEARTBEAT,
         PacketWriter().writeInt(seq).writeDate(QDateTime::fromMSecsSinceEpoch(ctx_.now(), Qt::UTC)).body());
}

void GameConnection::followMoney(const std::function<void()>& answer)
{
    const auto before = ctx_.vip->coupons(characterId_);
    answer();
    const auto after = ctx_.vip->coupons(characterId_);
    // Nothing is sent if the coupons cannot be read afterwards. If only the first reading failed,
    // the two differ and the balance is sent.
    if (after && after != before) {
        // The packet carries 32 bits, so a balance of 3000000000 is shown as 2147483647 and a
        // negative one as 0.
        const qint32 c = qint32(qBound<qint64>(0, *after, qint64(INT32_MAX)));
        send(HallCode::MONEY, PacketWriter().writeInt(c).writeInt(c).body());
    }
}

void GameConnection::send(quint16 code, const QByteArray& body)
{
    // write() queues the bytes, and they count in bytesToWrite(), which readAvailable() holds
    // against sendBound.
    socket_->write(PacketHeader::frame(code, body, clientId_));
}
