/*
 * Runs a loopback HTTP server that answers each connection's single request with a scripted
 * response and records what it received. HttpScript's builder methods only append steps or set
 * flags. Once a request's head and body have arrived, onData picks a script, adds the status line
 * and headers as a first write step, and play walks the steps. Pauses, floods and trickles
 * continue from timers or bytesWritten signals, each carrying its own copy of the script and its
 * step index. Dynamic properties on each socket hold its buffer and whether it was answered or
 * closed by the server.
 */
#include "fakehttpserver.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <memory>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

namespace quorvel::test {

QByteArray RecordedRequest::header(const QByteArray &name) const
{
    // When the same name was sent twice, the first matching header wins.
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

HttpScript::HttpScript(int status, QByteArray reason)
    : status_(status)
    , reason_(std::move(reason))
{ }

HttpScript &HttpScript::header(QByteArray name, QByteArray value)
{
    headers_.append({std::move(name), std::move(value)});
    return *this;
}

HttpScript &HttpScript::chunk(QByteArray bytes)
{
    // Frames the bytes as one chunk with its size in hex, so 26 bytes become "1a\r\n", the bytes,
    // then "\r\n".
    steps_.append({Step::Write, QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n"});
    return *this;
}

HttpScript &HttpScript::body(QByteArray bytes)
{
    // Clearing chunked_ keeps the Transfer-Encoding header out of the head and the closing
    // zero-size chunk off the end.
    chunked_ = false;
    header("Content-Length", QByteArray::number(bytes.size()));
    steps_.append({Step::Write, std::move(bytes)});
    return *this;
}

HttpScript &HttpScript::pause(int milliseconds)
{
    steps_.append({Step::Pause, {}, milliseconds});
    return *this;
}

HttpScript &HttpScript::stall()
{
    steps_.append(Step {Step::Stall, {}});
    return *this;
}

HttpScript &HttpScript::abort()
{
    steps_.append(Step {Step::Abort, {}});
    return *this;
}

HttpScript &HttpScript::reset()
{
    steps_.append(Step {Step::Reset, {}});
    return *this;
}

HttpScript &HttpScript::untilClose()
{
    // With chunked_ off and no Content-Length header, the head declares no length and play writes
    // no closing zero-size chunk.
    chunked_ = false;
    return *this;
}

HttpScript &HttpScript::trickle(QByteArray unit, int intervalMs)
{
    steps_.append({Step::Trickle, std::move(unit), intervalMs});
    return *this;
}

HttpScript &HttpScript::delayHead(int milliseconds)
{
    headDelay_ = milliseconds;
    return *this;
}

HttpScript &HttpScript::raw(QByteArray bytes)
{
    steps_.append({Step::Write, std::move(bytes)});
    return *this;
}

HttpScript &HttpScript::flood(QByteArray unit, qint64 total)
{
    // The framing copies chunked_ as it stands now, so a later body() or untilClose() does not
    // change how this flood is framed.
    steps_.append({Step::Flood, std::move(unit), 0, total, chunked_});
    return *this;
}

HttpScript &HttpScript::floodHead(QByteArray unit, qint64 total)
{
    // With headEnds_ off, the blank line after the headers is never written, so the flooded units
    // land inside the head.
    headEnds_ = false;
    steps_.append({Step::Flood, std::move(unit), 0, total, false});
    return *this;
}

HttpScript &HttpScript::trickleHead(QByteArray unit, int intervalMs)
{
    headEnds_ = false;
    steps_.append({Step::Trickle, std::move(unit), intervalMs});
    return *this;
}

QByteArray contentEvent(const QString &piece)
{
    const QJsonObject delta {{QStringLiteral("content"), piece}};
    const QJsonObject choice {{QStringLiteral("index"), 0}, {QStringLiteral("delta"), delta}};
    const QJsonObject chunk {{QStringLiteral("choices"), QJsonArray {choice}}};
    return "data: " + QJsonDocument(chunk).toJson(QJsonDocument::Compact) + "\n\n";
}

HttpScript HttpScript::events(const QList<QByteArray> &chunks, int pauseMs)
{
    HttpScript script;
    script.header("Content-Type", "text/event-stream");
    for (qsizetype i = 0; i < chunks.size(); ++i) {
        // Pauses go only between chunks: three chunks get two pauses, and there are none when
        // pauseMs is zero.
        if (i > 0 && pauseMs > 0)
            script.pause(pauseMs);
        script.chunk(chunks[i]);
    }
    return script;
}

HttpScript HttpScript::json(int status, QByteArray reason, QByteArray body)
{
    HttpScript script(status, std::move(reason));
    script.header("Content-Type", "application/json");
    script.body(std::move(body));
    return script;
}

FakeHttpServer::FakeHttpServer(QObject *parent)
    : QObject(parent)
{
    connect(&server_, &QTcpServer::newConnection, this, &FakeHttpServer::onConnection);
    server_.listen(QHostAddress::LocalHost, 0);
}

QUrl FakeHttpServer::url(const QString &path) const
{
    return QUrl(host() + path);
}

QString FakeHttpServer::host() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void FakeHttpServer::enqueue(HttpScript script)
{
    scripts_.append(std::move(script));
}

void FakeHttpServer::onConnection()
{
    while (QTcpSocket *socket = server_.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onData(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            socket->deleteLater();
            // Only closes started by the client are counted, since every close made by play sets
            // closedByServer first.
            if (socket->property("closedByServer").toBool())
                return;
            ++disconnects_;
            emit clientDisconnected();
        });
    }
}

void FakeHttpServer::onData(QTcpSocket *socket)
{
    // A connection carries one request; its bytes are kept on the socket until complete.
    if (socket->property("answered").toBool()) {
        socket->readAll();
        return;
    }
    // Bytes gather in the socket's "buffer" property across readyRead signals until both the head
    // and its body are complete.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    socket->setProperty("buffer", buffer);
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    RecordedRequest request;
    // Lines are split on LF alone and each one is trimmed, so the CR at the end of a line drops
    // off.
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.path = requestLine.value(1);
    qsizetype length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon < 0)
            continue;
        request.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
        // A missing Content-Length means there is no body; if the header appears twice, the last
        // value counts.
        if (request.headers.last().first.compare("Content-Length", Qt::CaseInsensitive) == 0)
            length = request.headers.last().second.toLongLong();
    }
    // For example, a head ending at offset 100 with Content-Length 20 needs 124 bytes, counting
    // the four bytes of the blank line.
    if (buffer.size() < headEnd + 4 + length)
        return;
    request.body = buffer.mid(headEnd + 4, length);
    socket->setProperty("answered", true);
    requests_.append(request);

    // An empty queue answers 404 with "{}". Several queued scripts are taken one per request. A
    // single remaining script is copied rather than removed, so it answers every later request.
    HttpScript script = scripts_.isEmpty() ? HttpScript::json(404, "Not Found", "{}")
                                           : (scripts_.size() > 1 ? scripts_.takeFirst() : scripts_.first());
    QByteArray head = "HTTP/1.1 " + QByteArray::number(script.status_) + ' ' + script.reason_ + "\r\n";
    for (const auto &[name, value] : std::as_const(script.headers_))
        head += name + ": " + value + "\r\n";
    if (script.chunked_)
        head += "Transfer-Encoding: chunked\r\n";
    head += "Connection: close\r\n";
    if (script.headEnds_)
        head += "\r\n";
    // The head becomes the first write step. A head delay is prepended after it, so its pause runs
    // before the head is written.
    script.steps_.prepend({HttpScript::Step::Write, head});
    if (script.headDelay_ > 0)
        script.steps_.prepend({HttpScript::Step::Pause, {}, script.headDelay_});
    emit requestReceived();
    play(socket, script, 0);
}

void FakeHttpServer::play(QTcpSocket *socket, const HttpScript &script, qsizetype step)
{
    // Write steps run straight through, while every other step returns. A pause resumes at step +
    // 1 from a timer owned by the socket, so the timer goes away with the socket.
    for (; step < script.steps_.size(); ++step) {
        const auto &current = script.steps_[step];
        switch (current.kind) {
        case HttpScript::Step::Write:
            socket->write(current.bytes);
            socket->flush();
            break;
        case HttpScript::Step::Pause:
            QTimer::singleShot(current.milliseconds, socket,
                [this, socket, script, step] { play(socket, script, step + 1); });
            return;
        case HttpScript::Step::Stall:
            return;
        case HttpScript::Step::Abort:
            socket->setProperty("closedByServer", true);
            socket->abort();
            return;
        case HttpScript::Step::Reset: {
            // Lingering for no time makes the close a reset.
            const linger now {1, 0};
            ::setsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER,
                reinterpret_cast<const char *>(&now), sizeof now);
            socket->setProperty("closedByServer", true);
            socket->abort();
            return;
        }
        case HttpScript::Step::Flood:
            flood(socket, script, step);
            return;
        case HttpScript::Step::Trickle: {
            // The timer is a child of the socket, so it stops when the socket is deleted. Nothing
            // else ends a trickle, so steps after it never play.
            auto *timer = new QTimer(socket);
            connect(timer, &QTimer::timeout, socket, [socket, unit = current.bytes] {
                socket->write(unit);
                socket->flush();
            });
            timer->start(current.milliseconds);
            return;
        }
        }
    }
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    if (script.chunked_)
        socket->write("0\r\n\r\n");
    socket->setProperty("closedByServer", true);
    socket->disconnectFromHost();
}

void FakeHttpServer::flood(QTcpSocket *socket, const HttpScript &script, qsizetype step)
{
    const HttpScript::Step &current = script.steps_[step];
    // About 256 KiB per write; the next write waits until the client took most of it.
    QByteArray block = current.bytes.repeated(std::max<qsizetype>(1, 256 * 1024 / current.bytes.size()));
    // A 10-byte unit gives 26214 copies, or 262140 bytes, per block. When framed, the whole block
    // becomes one chunk with its hex size.
    if (current.framed)
        block = QByteArray::number(block.size(), 16) + "\r\n" + block + "\r\n";
    // Every run of pump shares these values: sent counts this flood's bytes, and refill holds the
    // connection so pump can detach itself.
    auto sent = std::make_shared<qint64>(0);
    auto refill = std::make_shared<QMetaObject::Connection>();
    auto pump = [this, socket, script, step, block, sent, refill, total = current.total] {
        // Keeps less than 512 KiB queued on the socket. The total is reached in whole blocks, so
        // the bytes sent can exceed it by less than one block.
        while (socket->bytesToWrite() < 512 * 1024) {
            if (*sent >= total || socket->state() != QAbstractSocket::ConnectedState) {
                QObject::disconnect(*refill);
                // Once the flood is done, the next step runs on a later event-loop turn, and only
                // if the client is still connected.
                if (socket->state() == QAbstractSocket::ConnectedState)
                    QTimer::singleShot(
                        0, socket, [this, socket, script, step] { play(socket, script, step + 1); });
                return;
            }
            socket->write(block);
            *sent += block.size();
            flooded_ += block.size();
            emit flooded(flooded_);
        }
    };
    *refill = connect(socket, &QTcpSocket::bytesWritten, socket, pump);
    // This first run starts the writing; later runs come from bytesWritten as the client drains
    // the socket.
    pump();
}

} // namespace quorvel::test
