#pragma once

#include "cancellationtoken.h"
#include "httperror.h"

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

class QNetworkAccessManager;
class QNetworkReply;

namespace quorvel {

/// Per-request time-outs. `send` covers connecting and writing a request that has a body; `receive`
/// is the longest wait for the response head after the request was sent (for a request without a
/// body: after it was started) and the longest silence between body chunks.
struct HttpTimeouts {
    std::chrono::milliseconds send {60000};
    std::chrono::milliseconds receive {120000};
};

/// @brief What HttpExchange sends.
struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    HttpTimeouts timeouts;
    /// Text that must never reach an error message (the API key); replaced by "***" where it appears.
    QString secret;
    /// Off for every request that carries a key or a prompt: a redirect then fails the request and
    /// nothing is sent to another origin. On, redirects go only to http or https and never from
    /// https to http.
    bool followRedirects = false;
    CancellationToken cancellation;
};

/// @brief One HTTP request whose response body is read chunk by chunk from a coroutine.
///
/// It owns the reply, enforces the time-outs with its own timer (the reply's transfer time-out
/// cannot be told apart from an abort), turns a status outside 200–299 into an HttpError that
/// carries the server's error message, and closes the connection at once on cancellation.
/// The coroutine is resumed from the event loop only, never from inside a reply's signal.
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
    [[nodiscard]] static Handle start(QNetworkAccessManager &network, HttpRequest request);

    /// The next bytes of the response body; empty at the end of the body or after cancellation.
    /// Throws HttpError on connection failures, time-outs and statuses outside 200–299, after the
    /// body bytes received before the failure were handed out.
    [[nodiscard]] ChunkAwaiter nextChunk() { return ChunkAwaiter {this}; }

    /// The response's status code; 0 before the head arrived.
    [[nodiscard]] int statusCode() const { return statusCode_; }
    [[nodiscard]] bool isCancelled() const { return cancelled_; }

    /// Aborts the request and closes the connection; later chunks are empty.
    void close();

private:
    enum class Phase { Sending, AwaitingHead, Body, ErrorBody, Done };

    explicit HttpExchange(HttpRequest request);
    void send(QNetworkAccessManager &network);

    [[nodiscard]] bool hasEvent() const;
    [[nodiscard]] QByteArray takeEvent();
    [[nodiscard]] bool bodyAvailable() const;

    void onRequestSent();
    void onHead();
    void onReadyRead();
    void onFinished();
    void onDeadline();
    void onCancelled();

    void arm(std::chrono::milliseconds timeout);
    void collectErrorBody();
    void releaseReply();
    void wake();
    void resumeWaiter();

    [[nodiscard]] QString host() const;
    /// `text` with every whole echo of the key replaced by "***"; keys shorter than this stay.
    static constexpr qsizetype minimumMaskedKeyLength = 8;
    [[nodiscard]] QString redacted(QString text) const;
    [[nodiscard]] HttpError statusError() const;
    [[nodiscard]] HttpError networkError() const;

    HttpRequest request_;
    QPointer<QNetworkReply> reply_;
    QTimer deadline_;
    Phase phase_ = Phase::Sending;
    int statusCode_ = 0;
    bool redirected_ = false;
    QByteArray pending_;
    QByteArray errorBody_;
    std::optional<HttpError> failure_;
    bool finished_ = false;
    bool cancelled_ = false;
    bool wakeQueued_ = false;
    std::coroutine_handle<> waiter_;
};

} // namespace quorvel
