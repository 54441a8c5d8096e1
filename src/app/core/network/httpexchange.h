#pragma once

#include "cancellationtoken.h"
#include "httpclient.h"
#include "httperror.h"
#include "httpresponseparser.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

class QTcpSocket;

namespace quorvel {

/// Per-request time-outs. `send` covers connecting and writing a request that has a body; `receive`
/// is the longest wait for the response head after the request was sent (for a request without a
/// body: after it was started) and the longest silence between body chunks. `errorBody` is the
/// whole time an error answer's body may take, however steadily its bytes arrive.
struct HttpTimeouts {
    std::chrono::milliseconds send {60000};
    std::chrono::milliseconds receive {120000};
    std::chrono::milliseconds errorBody {30000};
};

/// @brief What HttpExchange sends.
struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    HttpTimeouts timeouts;
    /// Text that must never reach an error message (the API key); every occurrence in what the
    /// server says is replaced by "***" (keys of at least 8 characters).
    QString secret;
    /// Off for every request that carries a key or a prompt: a redirect then fails the request and
    /// nothing is sent to another origin. On, redirects go only to http or https and never from
    /// https to http.
    bool followRedirects = false;
    CancellationToken cancellation;
};

/// @brief One HTTP/1.1 request on a connection of its own, whose response body is read chunk by
/// chunk from a coroutine.
///
/// It owns the socket (TLS with full certificate checks for https), enforces the time-outs with its
/// own timer, bounds what a server can make it hold (HttpResponseParser, and a reader that stops
/// reading while the coroutine has not caught up), turns a status outside 200–299 into an
/// HttpError that carries the server's error message, fails on any framing error, and closes the
/// connection at once on cancellation. The coroutine is resumed from the event loop only, never
/// from inside a socket's signal.
class HttpExchange : public QObject {
    Q_OBJECT
public:
    /// Closes the connection and lets the event loop delete the exchange.
    struct Closer {
        void operator()(HttpExchange *exchange) const;
    };
    using Handle = std::unique_ptr<HttpExchange, Closer>;

    /// Awaitable result of nextChunk().
    class ChunkAwaiter {
    public:
        explicit ChunkAwaiter(HttpExchange *exchange)
            : exchange_(exchange)
        { }
        [[nodiscard]] bool await_ready() const { return exchange_->hasEvent(); }
        void await_suspend(std::coroutine_handle<> waiter) { exchange_->waiter_ = waiter; }
        QByteArray await_resume() { return exchange_->takeEvent(); }

    private:
        HttpExchange *exchange_;
    };

    /// Sends the request (nothing is sent when the token is already cancelled).
    [[nodiscard]] static Handle start(HttpClient &client, HttpRequest request);

    /// The next bytes of the response body; empty at the end of the body or after cancellation.
    /// Throws HttpError on connection failures, time-outs, statuses outside 200–299, a response
    /// past its limits and a broken body framing, after the body bytes received before the failure
    /// were handed out.
    [[nodiscard]] ChunkAwaiter nextChunk() { return ChunkAwaiter {this}; }

    /// The response's status code; 0 before the head arrived.
    [[nodiscard]] int statusCode() const { return statusCode_; }
    [[nodiscard]] bool isCancelled() const { return cancelled_; }

    /// Aborts the request and closes the connection; later chunks are empty.
    void close();

private:
    enum class Phase { Sending, AwaitingHead, Body, ErrorBody, Done };

    HttpExchange(HttpClient &client, HttpRequest request);
    void connectToServer();
    [[nodiscard]] QByteArray requestBytes() const;

    [[nodiscard]] bool hasEvent() const;
    [[nodiscard]] QByteArray takeEvent();

    void onBytesWritten();
    void onReadyRead();
    void readSome();
    void onHead();
    void onSocketError();
    void onDeadline();
    void onErrorBodyDeadline();
    void onCancelled();

    /// Follows the redirect of the current head; false when it is not one to follow.
    bool followRedirect();
    void fail(HttpError error);
    void finish();
    /// Stops the deadline and the connection and wakes the reader: nothing more arrives.
    void end();
    void arm(std::chrono::milliseconds timeout);
    void releaseSocket();
    void wake();
    void resumeWaiter();

    [[nodiscard]] QString host() const;
    /// Whether the peer reset the connection instead of closing it.
    [[nodiscard]] bool peerReset() const;
    void takeResetProbe();
    void releaseResetProbe();
    /// `text` (said by the server) with every echo of the key replaced by "***" (keys shorter than
    /// this stay) and every NUL by U+FFFD.
    static constexpr qsizetype minimumMaskedKeyLength = 8;
    [[nodiscard]] QString redacted(QString text) const;
    /// `note`, when given, says why the error body was not read to its end.
    [[nodiscard]] HttpError statusError(const QString &note = {}) const;
    [[nodiscard]] HttpError socketError() const;
    [[nodiscard]] HttpError parserError() const;

    QPointer<HttpClient> client_;
    HttpRequest request_;
    QPointer<QTcpSocket> socket_;
    HttpResponseParser parser_;
    QTimer deadline_;
    QTimer errorBodyDeadline_;
    /// A second descriptor of the connection: it outlives the socket's own, which is closed
    /// at the end of the stream, so the kind of that end can still be asked for (-1: none).
    qintptr resetProbe_ = -1;
    Phase phase_ = Phase::Sending;
    int statusCode_ = 0;
    int redirects_ = 0;
    bool redirected_ = false;
    bool peerClosed_ = false;
    bool readQueued_ = false;
    QByteArray readBuffer_;
    QByteArray pending_;
    QByteArray errorBody_;
    std::optional<HttpError> failure_;
    bool cancelled_ = false;
    bool wakeQueued_ = false;
    std::coroutine_handle<> waiter_;
};

} // namespace quorvel
