#include "httpexchange.h"

#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>

#include <algorithm>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace quorvel {

namespace {

// A server's error body is only read for its message; past this the request fails at once.
constexpr qsizetype maxErrorBody = 64 * 1024;
// Body bytes are handed out in slices of at most this size: buffers stay small and reused even
// when much arrived at once.
constexpr qsizetype maxChunk = 64 * 1024;
// Decoded body bytes the reader has not taken yet: past this no more is read from the socket until
// the reader catches up, so a server faster than the reader cannot fill the memory.
constexpr qsizetype maxPending = 1024 * 1024;
// What the socket itself may hold unread.
constexpr qint64 socketBufferSize = 256 * 1024;
// One read from the socket, and what is read before the event loop gets its turn again (a
// cancellation then takes effect however fast a server sends).
constexpr qsizetype readSlice = 64 * 1024;
constexpr qsizetype readPerTurn = 256 * 1024;
constexpr int maxRedirects = 5;

bool isSupportedScheme(const QString &scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool hasLineBreak(const QByteArray &text)
{
    return text.contains('\r') || text.contains('\n');
}

// Headers this client writes itself: the framing and the connection are its business.
bool isOwnHeader(const QByteArray &name)
{
    for (const char *own : {"Host", "Content-Length", "Connection", "Transfer-Encoding"}) {
        if (name.compare(own, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

void HttpExchange::Closer::operator()(HttpExchange *exchange) const
{
    exchange->close();
    exchange->deleteLater();
}

HttpExchange::HttpExchange(HttpClient &client, HttpRequest request)
    : client_(&client)
    , request_(std::move(request))
{
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, &HttpExchange::onDeadline);
    errorBodyDeadline_.setSingleShot(true);
    connect(&errorBodyDeadline_, &QTimer::timeout, this, &HttpExchange::onErrorBodyDeadline);
    readBuffer_.resize(readSlice);
}

HttpExchange::Handle HttpExchange::start(HttpClient &client, HttpRequest request)
{
    Handle exchange(new HttpExchange(client, std::move(request)));
    if (exchange->request_.cancellation.isCancelled()) {
        exchange->cancelled_ = true;
        exchange->phase_ = Phase::Done;
        return exchange;
    }
    connect(exchange->request_.cancellation.state(), &CancellationState::cancelled, exchange.get(),
        &HttpExchange::onCancelled);
    exchange->connectToServer();
    return exchange;
}

void HttpExchange::connectToServer()
{
    // Without a body there is nothing to send that takes time: the whole wait until the head
    // counts as waiting for the response.
    if (request_.body.isEmpty()) {
        phase_ = Phase::AwaitingHead;
        arm(request_.timeouts.receive);
    } else {
        phase_ = Phase::Sending;
        arm(request_.timeouts.send);
    }
    const QString scheme = request_.url.scheme().toLower();
    if (!isSupportedScheme(scheme) || request_.url.host().isEmpty()) {
        fail(HttpError(HttpError::Kind::Connection,
            QStringLiteral("Request to %1 failed: only http and https addresses with a host are supported")
                .arg(host())));
        return;
    }
    for (const auto &[name, value] : std::as_const(request_.headers)) {
        if (hasLineBreak(name) || hasLineBreak(value)) {
            fail(HttpError(HttpError::Kind::Connection,
                QStringLiteral("Request to %1 failed: a header holds a line break").arg(host())));
            return;
        }
    }
    const bool secure = scheme == QLatin1String("https");
    if (secure && !QSslSocket::supportsSsl()) {
        fail(HttpError(HttpError::Kind::Connection,
            QStringLiteral("Secure connection to %1 failed: TLS is not available").arg(host())));
        return;
    }
    QTcpSocket *socket = secure ? new QSslSocket(this) : new QTcpSocket(this);
    socket_ = socket;
    socket->setReadBufferSize(socketBufferSize);
    connect(socket, &QAbstractSocket::readyRead, this, &HttpExchange::readSome);
    connect(socket, &QAbstractSocket::bytesWritten, this, &HttpExchange::onBytesWritten);
    connect(socket, &QAbstractSocket::errorOccurred, this, &HttpExchange::onSocketError);
    connect(socket, &QAbstractSocket::connected, this, &HttpExchange::takeResetProbe);
    connect(socket, &QAbstractSocket::disconnected, this, [this] {
        peerClosed_ = true;
        readSome();
    });
    const QString hostName = request_.url.host(QUrl::FullyEncoded);
    const auto port = static_cast<quint16>(request_.url.port(secure ? 443 : 80));
    if (secure) {
        auto *ssl = static_cast<QSslSocket *>(socket);
        // The default CA store and full peer verification; the host name is checked and sent
        // for SNI. No HTTP/2: this client speaks HTTP/1.1 only.
        QSslConfiguration config = ssl->sslConfiguration();
        config.setPeerVerifyMode(QSslSocket::VerifyPeer);
        config.setAllowedNextProtocols({QByteArray(QSslConfiguration::NextProtocolHttp1_1)});
        ssl->setSslConfiguration(config);
        connect(ssl, &QSslSocket::encrypted, this, [this] { socket_->write(requestBytes()); });
        ssl->connectToHostEncrypted(hostName, port);
    } else {
        connect(socket, &QAbstractSocket::connected, this, [this] { socket_->write(requestBytes()); });
        socket->connectToHost(hostName, port);
    }
}

QByteArray HttpExchange::requestBytes() const
{
    const QUrl &url = request_.url;
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray bytes = request_.method + ' ' + target + " HTTP/1.1\r\n";
    bytes += "Host: " + url.adjusted(QUrl::RemoveUserInfo).authority(QUrl::FullyEncoded).toLatin1() + "\r\n";
    bool userAgent = false;
    for (const auto &[name, value] : std::as_const(request_.headers)) {
        if (isOwnHeader(name))
            continue;
        userAgent = userAgent || name.compare("User-Agent", Qt::CaseInsensitive) == 0;
        bytes += name + ": " + value + "\r\n";
    }
    // What the previous client sent: some gateways refuse a request without one.
    if (!userAgent)
        bytes += "User-Agent: Mozilla/5.0\r\n";
    if (!request_.body.isEmpty() || request_.method == "POST" || request_.method == "PUT")
        bytes += "Content-Length: " + QByteArray::number(request_.body.size()) + "\r\n";
    // One request per connection: a stream runs long, and nothing is left open afterwards.
    bytes += "Connection: close\r\n\r\n";
    return bytes + request_.body;
}

void HttpExchange::close()
{
    waiter_ = {};
    deadline_.stop();
    errorBodyDeadline_.stop();
    disconnect(request_.cancellation.state(), nullptr, this, nullptr);
    releaseSocket();
    phase_ = Phase::Done;
}

bool HttpExchange::hasEvent() const
{
    return cancelled_ || !pending_.isEmpty() || failure_ || phase_ == Phase::Done;
}

QByteArray HttpExchange::takeEvent()
{
    if (cancelled_)
        return {};
    if (!pending_.isEmpty()) {
        QByteArray slice;
        if (pending_.size() <= maxChunk) {
            slice = std::exchange(pending_, {});
        } else {
            slice = pending_.first(maxChunk);
            pending_.remove(0, maxChunk);
        }
        // Reading may have paused for this reader.
        if (socket_ && !readQueued_) {
            readQueued_ = true;
            QMetaObject::invokeMethod(this, &HttpExchange::readSome, Qt::QueuedConnection);
        }
        return slice;
    }
    if (failure_)
        throw *failure_;
    return {};
}

void HttpExchange::onBytesWritten()
{
    if (phase_ != Phase::Sending || !socket_ || socket_->bytesToWrite() > 0)
        return;
    phase_ = Phase::AwaitingHead;
    arm(request_.timeouts.receive);
}

void HttpExchange::readSome()
{
    readQueued_ = false;
    QTcpSocket *const socket = socket_;
    if (!socket || phase_ == Phase::Done)
        return;
    bool bodyArrived = false;
    qsizetype budget = readPerTurn;
    QByteArray body;
    while (budget > 0 && pending_.size() < maxPending && socket->bytesAvailable() > 0) {
        const qint64 count = socket->read(readBuffer_.data(), std::min(readBuffer_.size(), budget));
        if (count <= 0)
            break;
        budget -= count;
        const bool hadHead = parser_.hasHead();
        body.clear();
        parser_.feed(QByteArrayView(readBuffer_.constData(), count), body);
        if (!hadHead && parser_.hasHead()) {
            onHead();
            // A redirect that is followed or refused leaves this connection behind.
            if (socket_ != socket || phase_ == Phase::Done)
                return;
        }
        if (phase_ == Phase::Body && !body.isEmpty()) {
            pending_ += body;
            bodyArrived = true;
        } else if (phase_ == Phase::ErrorBody) {
            errorBody_ += body.first(std::min(body.size(), maxErrorBody - errorBody_.size()));
            if (errorBody_.size() >= maxErrorBody && !parser_.isComplete())
                break;
        }
        if (parser_.isComplete() || parser_.hasFailed())
            break;
        if (phase_ == Phase::Body || phase_ == Phase::ErrorBody)
            arm(request_.timeouts.receive);
    }
    if (bodyArrived && client_)
        emit client_->bodyReceived();
    if (socket_ != socket)
        return;
    const bool errorBodyFull = phase_ == Phase::ErrorBody && errorBody_.size() >= maxErrorBody;
    if (parser_.isComplete() || parser_.hasFailed() || errorBodyFull) {
        finish();
    } else if (socket->bytesAvailable() > 0) {
        // More is waiting: read it on the next turn, unless the reader has to catch up first.
        if (pending_.size() < maxPending && !readQueued_) {
            readQueued_ = true;
            QMetaObject::invokeMethod(this, &HttpExchange::readSome, Qt::QueuedConnection);
        }
    } else if (peerClosed_) {
        // Without a length or chunks only an orderly close ends the body; a reset breaks it.
        if (phase_ == Phase::Body && peerReset()) {
            fail(HttpError(HttpError::Kind::Connection,
                QStringLiteral("The connection to %1 was reset before the response was complete").arg(host()),
                statusCode_));
            return;
        }
        parser_.close();
        finish();
        return;
    }
    if (bodyArrived)
        wake();
}

void HttpExchange::onHead()
{
    statusCode_ = parser_.head().status;
    if (client_)
        emit client_->headReceived();
    const bool redirect = statusCode_ >= 300 && statusCode_ < 400;
    if (redirect && request_.followRedirects && followRedirect())
        return;
    redirected_ = redirect && !request_.followRedirects;
    if (redirected_) {
        fail(statusError());
        return;
    }
    phase_ = statusCode_ >= 200 && statusCode_ < 300 ? Phase::Body : Phase::ErrorBody;
    arm(request_.timeouts.receive);
    // A body sent a byte at a time would otherwise hold the request for as long as the server likes.
    if (phase_ == Phase::ErrorBody)
        errorBodyDeadline_.start(request_.timeouts.errorBody);
}

bool HttpExchange::followRedirect()
{
    const QByteArray location = parser_.head().value("Location");
    if (location.isEmpty())
        return false;
    const QUrl target = request_.url.resolved(QUrl::fromEncoded(location));
    const QString scheme = target.scheme().toLower();
    if (++redirects_ > maxRedirects) {
        fail(HttpError(HttpError::Kind::Status,
            QStringLiteral("Request to %1 failed: more than %2 redirects").arg(host()).arg(maxRedirects),
            statusCode_));
    } else if (!isSupportedScheme(scheme) || target.host().isEmpty()) {
        fail(HttpError(HttpError::Kind::Status,
            QStringLiteral("Request to %1 failed: redirect to an address that is not http or https")
                .arg(host()),
            statusCode_));
    } else if (request_.url.scheme().toLower() == QLatin1String("https") && scheme == QLatin1String("http")) {
        fail(HttpError(HttpError::Kind::Status,
            QStringLiteral("Request to %1 failed: redirect from https to http refused").arg(host()),
            statusCode_));
    } else {
        // 303 asks for a GET; so do 301 and 302 after a POST, as browsers do.
        if (statusCode_ == 303 || ((statusCode_ == 301 || statusCode_ == 302) && request_.method == "POST")) {
            request_.method = "GET";
            request_.body.clear();
        }
        // Credentials stay with the origin they were given for.
        if (target.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
            != request_.url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)) {
            request_.headers.removeIf([](const auto &header) {
                return header.first.compare("Authorization", Qt::CaseInsensitive) == 0
                    || header.first.compare("Cookie", Qt::CaseInsensitive) == 0;
            });
        }
        releaseSocket();
        request_.url = target;
        parser_ = {};
        statusCode_ = 0;
        peerClosed_ = false;
        connectToServer();
    }
    return true;
}

void HttpExchange::onSocketError()
{
    if (!socket_)
        return;
    if (socket_->error() == QAbstractSocket::RemoteHostClosedError) {
        // What is still buffered is read first; the end of the connection may end the body.
        peerClosed_ = true;
        readSome();
        return;
    }
    fail(socketError());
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
    fail(HttpError(HttpError::Kind::Timeout, message, statusCode_));
}

void HttpExchange::onErrorBodyDeadline()
{
    fail(statusError(QStringLiteral("the error message did not arrive within %1")
                         .arg(durationText(errorBodyDeadline_.interval()))));
}

void HttpExchange::onCancelled()
{
    cancelled_ = true;
    end();
}

void HttpExchange::finish()
{
    if (phase_ == Phase::ErrorBody)
        failure_ = statusError();
    else if (parser_.hasFailed())
        failure_ = parserError();
    end();
}

void HttpExchange::fail(HttpError error)
{
    failure_ = std::move(error);
    end();
}

void HttpExchange::end()
{
    deadline_.stop();
    errorBodyDeadline_.stop();
    phase_ = Phase::Done;
    releaseSocket();
    wake();
}

void HttpExchange::arm(std::chrono::milliseconds timeout)
{
    deadline_.start(timeout);
}

void HttpExchange::releaseSocket()
{
    releaseResetProbe();
    if (!socket_)
        return;
    QTcpSocket *socket = socket_;
    socket_ = nullptr;
    // Disconnect first: abort() reports itself through the same signals as a failure.
    disconnect(socket, nullptr, this, nullptr);
    socket->abort();
    socket->deleteLater();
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

void HttpExchange::takeResetProbe()
{
#ifdef Q_OS_LINUX
    releaseResetProbe();
    if (socket_ && socket_->socketDescriptor() >= 0)
        resetProbe_ = ::fcntl(static_cast<int>(socket_->socketDescriptor()), F_DUPFD_CLOEXEC, 0);
#endif
}

void HttpExchange::releaseResetProbe()
{
#ifdef Q_OS_LINUX
    if (resetProbe_ >= 0)
        ::close(static_cast<int>(resetProbe_));
#endif
    resetProbe_ = -1;
}

bool HttpExchange::peerReset() const
{
#ifdef Q_OS_LINUX
    // The socket reports a reset as an ordinary end of the stream. The connection itself still
    // knows: after the peer's close it waits for ours, after a reset it is gone.
    if (resetProbe_ < 0)
        return false;
    tcp_info info {};
    socklen_t size = sizeof info;
    if (::getsockopt(static_cast<int>(resetProbe_), IPPROTO_TCP, TCP_INFO, &info, &size) != 0)
        return false;
    return info.tcpi_state == TCP_CLOSE;
#else
    return false;
#endif
}

QString HttpExchange::redacted(QString text) const
{
    const QString &key = request_.secret;
    // Masking a short key would say more about it than it hides (and mangle ordinary words).
    // A longer one is masked wherever it stands: servers quote it followed by ".", "-" or "_".
    if (key.size() >= minimumMaskedKeyLength)
        text.replace(key, QStringLiteral("***"));
    // An error message is handed on as a C string, which a NUL would cut short.
    text.replace(QChar(u'\0'), QChar::ReplacementCharacter);
    return text;
}

HttpError HttpExchange::statusError(const QString &note) const
{
    QString message = QStringLiteral("HTTP %1").arg(statusCode_);
    const QString reason = QString::fromUtf8(parser_.head().reason);
    if (!reason.isEmpty())
        message += u' ' + redacted(reason);
    message += QStringLiteral(" from ") + host();
    if (redirected_)
        return HttpError(
            HttpError::Kind::Status, message + QStringLiteral(": redirects are not followed"), statusCode_);
    // Only what the server said can echo the key; the configured host stays as it is.
    const QString detail = errorMessageFromBody(errorBody_);
    if (!detail.isEmpty())
        message += QStringLiteral(": ") + redacted(detail);
    if (!note.isEmpty())
        message += QStringLiteral(" (") + note + u')';
    return HttpError(HttpError::Kind::Status, message, statusCode_);
}

HttpError HttpExchange::socketError() const
{
    const QString where = host();
    QString message;
    switch (socket_->error()) {
    case QAbstractSocket::ConnectionRefusedError:
        message = QStringLiteral("Could not connect to %1: connection refused").arg(where);
        break;
    case QAbstractSocket::HostNotFoundError:
        message = QStringLiteral("Could not find the host %1").arg(where);
        break;
    case QAbstractSocket::SocketTimeoutError:
        message = QStringLiteral("The connection to %1 timed out").arg(where);
        break;
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError:
        message = QStringLiteral("Secure connection to %1 failed: %2")
                      .arg(where, redacted(socket_->errorString()));
        break;
    case QAbstractSocket::NetworkError:
        message = QStringLiteral("The network is unavailable; could not reach %1").arg(where);
        break;
    default:
        message = QStringLiteral("Request to %1 failed: %2").arg(where, redacted(socket_->errorString()));
        break;
    }
    return HttpError(HttpError::Kind::Connection, message, statusCode_);
}

HttpError HttpExchange::parserError() const
{
    const QString where = host();
    switch (parser_.failure()) {
    case HttpResponseParser::Failure::HeadTooLarge:
        return HttpError(HttpError::Kind::Response,
            QStringLiteral("The response head from %1 is larger than %2 KiB")
                .arg(where)
                .arg(HttpResponseParser::maxHeadBytes / 1024),
            statusCode_);
    case HttpResponseParser::Failure::TooManyHeaders:
        return HttpError(HttpError::Kind::Response,
            QStringLiteral("The response head from %1 has more than %2 header lines")
                .arg(where)
                .arg(HttpResponseParser::maxHeaderLines),
            statusCode_);
    case HttpResponseParser::Failure::Malformed:
        return HttpError(HttpError::Kind::Response,
            QStringLiteral("The response from %1 is not valid HTTP: %2").arg(where, parser_.detail()),
            statusCode_);
    case HttpResponseParser::Failure::Truncated:
    case HttpResponseParser::Failure::None:
        break;
    }
    return HttpError(HttpError::Kind::Connection,
        parser_.hasHead()
            ? QStringLiteral("The connection to %1 closed before the response was complete").arg(where)
            : QStringLiteral("%1 closed the connection without answering").arg(where),
        statusCode_);
}

} // namespace quorvel
