#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

#include <utility>

class QTcpSocket;

namespace quorvel::test {

/// @brief One request as the fake server received it.
struct RecordedRequest {
    QByteArray method;
    QByteArray path;
    QList<std::pair<QByteArray, QByteArray>> headers; // in the order sent
    QByteArray body;

    /// The value of a header (name compared without case); empty when absent.
    [[nodiscard]] QByteArray header(const QByteArray &name) const;
};

/// @brief A scripted HTTP/1.1 response: status line, headers, then body steps played in order.
///
/// Bodies are sent with chunked transfer encoding (each chunk() a frame of its own) unless body()
/// gives the whole body with a Content-Length. The connection closes after the response.
class HttpScript {
public:
    explicit HttpScript(int status = 200, QByteArray reason = "OK");

    HttpScript &header(QByteArray name, QByteArray value);
    /// Writes one chunk of a chunked body (the same bytes as one TCP write).
    HttpScript &chunk(QByteArray bytes);
    /// Sends the whole body with a Content-Length instead of chunks.
    HttpScript &body(QByteArray bytes);
    /// Waits before the next step.
    HttpScript &pause(int milliseconds);
    /// Writes nothing more but keeps the connection open.
    HttpScript &stall();
    /// Drops the connection at once, in the middle of the response.
    HttpScript &abort();
    /// Resets the connection (a TCP reset, not an orderly close), in the middle of the response.
    HttpScript &reset();
    /// The body has neither a length nor chunks: it ends when the connection does.
    HttpScript &untilClose();
    /// Writes `unit` as body bytes every `intervalMs`, for as long as the client stays.
    HttpScript &trickle(QByteArray unit, int intervalMs);
    /// Delays the response head; body steps follow.
    HttpScript &delayHead(int milliseconds);
    /// Writes bytes as they are, without chunk framing (a malformed frame, say).
    HttpScript &raw(QByteArray bytes);
    /// Writes `unit` again and again, `total` bytes in all, as fast as the client reads: as chunks
    /// of the body, or as header lines (the head then never ends).
    HttpScript &flood(QByteArray unit, qint64 total);
    HttpScript &floodHead(QByteArray unit, qint64 total);
    /// Writes `unit` as a header line every `intervalMs`, for as long as the client stays: a head
    /// that arrives slowly and never ends.
    HttpScript &trickleHead(QByteArray unit, int intervalMs);

    /// An event stream of the given chunks with `pauseMs` between them.
    [[nodiscard]] static HttpScript events(const QList<QByteArray> &chunks, int pauseMs = 0);
    /// A complete JSON response.
    [[nodiscard]] static HttpScript json(int status, QByteArray reason, QByteArray body);

private:
    friend class FakeHttpServer;
    struct Step {
        enum Kind { Write, Pause, Stall, Abort, Reset, Flood, Trickle } kind;
        QByteArray bytes;
        int milliseconds = 0;
        qint64 total = 0;
        bool framed = false;
    };

    int status_;
    QByteArray reason_;
    QList<std::pair<QByteArray, QByteArray>> headers_;
    QList<Step> steps_;
    bool chunked_ = true;
    bool headEnds_ = true;
    int headDelay_ = 0;
};

/// One chat-completion stream event carrying `piece` as the first choice's delta content
/// (JSON-escaped), ending with its blank line.
[[nodiscard]] QByteArray contentEvent(const QString &piece);

/// @brief A local HTTP server on 127.0.0.1 that plays scripted responses and records requests.
class FakeHttpServer : public QObject {
    Q_OBJECT
public:
    explicit FakeHttpServer(QObject *parent = nullptr);

    [[nodiscard]] quint16 port() const { return server_.serverPort(); }
    /// "http://127.0.0.1:<port>" followed by `path`.
    [[nodiscard]] QUrl url(const QString &path = QStringLiteral("/")) const;
    /// Scheme and authority only, as a provider host.
    [[nodiscard]] QString host() const;

    /// The response to the next request; the last script is repeated for later ones.
    void enqueue(HttpScript script);
    /// Forgets the responses not played yet.
    void clearScripts() { scripts_.clear(); }

    [[nodiscard]] const QList<RecordedRequest> &requests() const { return requests_; }
    [[nodiscard]] int disconnects() const { return disconnects_; }

signals:
    void requestReceived();
    /// The client closed or dropped a connection.
    void clientDisconnected();
    /// A flood wrote another block; `total` counts the flood bytes written on all connections.
    void flooded(qint64 total);

private:
    void onConnection();
    void onData(QTcpSocket *socket);
    void play(QTcpSocket *socket, const HttpScript &script, qsizetype step);
    void flood(QTcpSocket *socket, const HttpScript &script, qsizetype step);

    QTcpServer server_;
    QList<HttpScript> scripts_;
    QList<RecordedRequest> requests_;
    int disconnects_ = 0;
    qint64 flooded_ = 0;
};

} // namespace quorvel::test
