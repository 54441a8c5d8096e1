#include "httpexchange.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace quorvel {

namespace {

// A server's error body is only read for its message; anything beyond this is dropped.
constexpr qsizetype maxErrorBody = 64 * 1024;
// Body bytes are handed out in slices of at most this size: buffers stay small and reused even
// when much arrived at once.
constexpr qsizetype maxChunk = 64 * 1024;
// What the reply may hold unread: past it Qt stops reading the socket until the reader catches
// up, so a server faster than the reader cannot fill the memory.
constexpr qint64 maxUnread = 1024 * 1024;

} // namespace

void HttpExchange::Closer::operator()(HttpExchange *exchange) const
{
    exchange->close();
    exchange->deleteLater();
}

HttpExchange::HttpExchange(HttpRequest request)
    : request_(std::move(request))
{
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, &HttpExchange::onDeadline);
}

HttpExchange::Handle HttpExchange::start(QNetworkAccessManager &network, HttpRequest request)
{
    Handle exchange(new HttpExchange(std::move(request)));
    exchange->send(network);
    return exchange;
}

void HttpExchange::send(QNetworkAccessManager &network)
{
    if (request_.cancellation.isCancelled()) {
        cancelled_ = true;
        phase_ = Phase::Done;
        return;
    }
    connect(request_.cancellation.state(), &CancellationState::cancelled, this, &HttpExchange::onCancelled);

    QNetworkRequest networkRequest(request_.url);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
        request_.followRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy
                                 : QNetworkRequest::ManualRedirectPolicy);
    for (const auto &[name, value] : std::as_const(request_.headers))
        networkRequest.setRawHeader(name, value);
    reply_ = network.sendCustomRequest(networkRequest, request_.method, request_.body);
    // The request counts as sent once its whole body went out; the client's requestSent() comes
    // right after the header already.
    connect(reply_, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
        if (total > 0 && sent >= total)
            onRequestSent();
    });
    connect(reply_, &QNetworkReply::metaDataChanged, this, &HttpExchange::onHead);
    connect(reply_, &QNetworkReply::readyRead, this, &HttpExchange::onReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &HttpExchange::onFinished);
    // Without a body there is nothing to send that the client reports on: the whole wait until
    // the head counts as waiting for the response.
    if (request_.body.isEmpty()) {
        phase_ = Phase::AwaitingHead;
        arm(request_.timeouts.receive);
    } else {
        arm(request_.timeouts.send);
    }
}

void HttpExchange::close()
{
    waiter_ = {};
    deadline_.stop();
    disconnect(request_.cancellation.state(), nullptr, this, nullptr);
    releaseReply();
    phase_ = Phase::Done;
}

bool HttpExchange::bodyAvailable() const
{
    return reply_ && phase_ == Phase::Body && reply_->bytesAvailable() > 0;
}

bool HttpExchange::hasEvent() const
{
    return cancelled_ || !pending_.isEmpty() || bodyAvailable() || failure_ || finished_
        || phase_ == Phase::Done;
}

QByteArray HttpExchange::takeEvent()
{
    if (cancelled_)
        return {};
    if (!pending_.isEmpty())
        return std::exchange(pending_, {});
    if (bodyAvailable())
        return reply_->bytesAvailable() <= maxChunk ? reply_->readAll() : reply_->read(maxChunk);
    if (failure_)
        throw *failure_;
    return {};
}

void HttpExchange::onRequestSent()
{
    if (phase_ != Phase::Sending)
        return;
    phase_ = Phase::AwaitingHead;
    arm(request_.timeouts.receive);
}

void HttpExchange::onHead()
{
    if (!reply_ || (phase_ != Phase::Sending && phase_ != Phase::AwaitingHead))
        return;
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return;
    statusCode_ = status.toInt();
    const bool redirect = statusCode_ >= 300 && statusCode_ < 400;
    // A redirect that is being followed reports its own head before the final one.
    if (redirect && request_.followRedirects && !reply_->isFinished())
        return;
    redirected_ = redirect && !request_.followRedirects;
    phase_ = statusCode_ >= 200 && statusCode_ < 300 ? Phase::Body : Phase::ErrorBody;
    // Only here, once the reply's network side exists: set earlier, the limit does not reach it.
    reply_->setReadBufferSize(maxUnread);
    arm(request_.timeouts.receive);
}

void HttpExchange::onReadyRead()
{
    onHead();
    if (phase_ == Phase::ErrorBody) {
        collectErrorBody();
        arm(request_.timeouts.receive);
    } else if (phase_ == Phase::Body) {
        arm(request_.timeouts.receive);
        wake();
    }
}

void HttpExchange::onFinished()
{
    deadline_.stop();
    onHead();
    if (phase_ == Phase::ErrorBody) {
        collectErrorBody();
        failure_ = statusError();
    } else if (reply_->error() != QNetworkReply::NoError) {
        failure_ = networkError();
    } else if (phase_ != Phase::Body) {
        failure_ = HttpError(HttpError::Kind::Response, QStringLiteral("No response stream received"));
    }
    finished_ = true;
    wake();
}

void HttpExchange::onDeadline()
{
    const QString limit = durationText(deadline_.interval());
    QString message;
    switch (phase_) {
    case Phase::Sending:
        message = QStringLiteral("Timed out after %1 sending the request to %2").arg(limit, host());
        break;
    case Phase::AwaitingHead:
        message
            = QStringLiteral("Timed out after %1 waiting for the response head from %2").arg(limit, host());
        break;
    default:
        message = QStringLiteral("Timed out after %1 waiting between chunks of the response from %2")
                      .arg(limit, host());
        break;
    }
    // What already arrived is still handed out before the failure.
    if (bodyAvailable())
        pending_ += reply_->readAll();
    failure_ = HttpError(HttpError::Kind::Timeout, message, statusCode_);
    finished_ = true;
    releaseReply();
    wake();
}

void HttpExchange::onCancelled()
{
    cancelled_ = true;
    deadline_.stop();
    releaseReply();
    wake();
}

void HttpExchange::arm(std::chrono::milliseconds timeout)
{
    deadline_.start(timeout);
}

void HttpExchange::collectErrorBody()
{
    const qsizetype room = maxErrorBody - errorBody_.size();
    if (room > 0)
        errorBody_ += reply_->read(room);
    reply_->skip(reply_->bytesAvailable());
}

void HttpExchange::releaseReply()
{
    if (!reply_)
        return;
    QNetworkReply *reply = reply_;
    reply_ = nullptr;
    // Disconnect first: abort() would report itself as an ordinary failure.
    disconnect(reply, nullptr, this, nullptr);
    if (reply->isRunning())
        reply->abort();
    reply->deleteLater();
}

void HttpExchange::wake()
{
    if (!waiter_ || wakeQueued_)
        return;
    wakeQueued_ = true;
    QMetaObject::invokeMethod(this, &HttpExchange::resumeWaiter, Qt::QueuedConnection);
}

void HttpExchange::resumeWaiter()
{
    wakeQueued_ = false;
    if (const auto waiter = std::exchange(waiter_, {}))
        waiter.resume();
}

QString HttpExchange::host() const
{
    const QString name = request_.url.host();
    if (name.isEmpty())
        return request_.url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
    return request_.url.port() < 0 ? name : name + u':' + QString::number(request_.url.port());
}

namespace {

// Characters a key is made of: an echo of the key stands between other characters.
bool isKeyCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.';
}

} // namespace

QString HttpExchange::redacted(QString text) const
{
    const QString &key = request_.secret;
    // Masking a short key would say more about it than it hides (and mangle ordinary words).
    if (key.size() < minimumMaskedKeyLength)
        return text;
    qsizetype from = 0;
    while ((from = text.indexOf(key, from)) >= 0) {
        const qsizetype end = from + key.size();
        const bool whole = (from == 0 || !isKeyCharacter(text[from - 1]))
            && (end == text.size() || !isKeyCharacter(text[end]));
        if (whole) {
            text.replace(from, key.size(), QStringLiteral("***"));
            from += 3;
        } else {
            from = end;
        }
    }
    return text;
}

HttpError HttpExchange::statusError() const
{
    QString message = QStringLiteral("HTTP %1").arg(statusCode_);
    const QString reason = reply_
        ? QString::fromUtf8(reply_->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray())
        : QString();
    if (!reason.isEmpty())
        message += u' ' + reason;
    message += QStringLiteral(" from ") + host();
    if (redirected_)
        return HttpError(
            HttpError::Kind::Status, message + QStringLiteral(": redirects are not followed"), statusCode_);
    // Only what the server said can echo the key; the configured host stays as it is.
    const QString detail = errorMessageFromBody(errorBody_);
    if (!detail.isEmpty())
        message += QStringLiteral(": ") + redacted(detail);
    return HttpError(HttpError::Kind::Status, message, statusCode_);
}

HttpError HttpExchange::networkError() const
{
    const auto code = reply_->error();
    const QString where = host();
    QString message;
    switch (code) {
    case QNetworkReply::ConnectionRefusedError:
        message = QStringLiteral("Could not connect to %1: connection refused").arg(where);
        break;
    case QNetworkReply::HostNotFoundError:
        message = QStringLiteral("Could not find the host %1").arg(where);
        break;
    case QNetworkReply::RemoteHostClosedError:
        message = phase_ == Phase::Body
            ? QStringLiteral("The connection to %1 closed before the response was complete").arg(where)
            : QStringLiteral("%1 closed the connection without answering").arg(where);
        break;
    case QNetworkReply::TimeoutError:
        message = QStringLiteral("The connection to %1 timed out").arg(where);
        break;
    case QNetworkReply::SslHandshakeFailedError:
        message = QStringLiteral("Secure connection to %1 failed: %2")
                      .arg(where, redacted(reply_->errorString()));
        break;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        message = QStringLiteral("The network is unavailable; could not reach %1").arg(where);
        break;
    default:
        message = QStringLiteral("Request to %1 failed: %2").arg(where, redacted(reply_->errorString()));
        break;
    }
    return HttpError(HttpError::Kind::Connection, message, statusCode_);
}

} // namespace quorvel
