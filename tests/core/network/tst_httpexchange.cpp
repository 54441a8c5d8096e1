// The HTTP client against a real local server: what goes on the wire, broken and hostile
// responses, redirects, and one server never holding up another.
#include "asynctesting.h"
#include "fakehttpserver.h"
#include "network/httpexchange.h"

#include <QCoroTask>
#include <QFile>
#include <QSignalSpy>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace quorvel;
using namespace quorvel::test;
using namespace std::chrono_literals;

namespace {

// The assembled body, the size of the biggest chunk, whether an HttpError was thrown and its
// message, and the final status code. The status is 0 when no head was read.
struct Outcome {
    QByteArray body;
    qsizetype largestSlice = 0;
    bool failed = false;
    QString error;
    int status = 0;
};

// Reads the whole body on the client's own copy, as the features do.
QCoro::Task<Outcome> fetch(std::shared_ptr<HttpClient> client, HttpRequest request)
{
    // The shared_ptr parameter lives in the coroutine frame, so the client outlives the exchange.
    const auto exchange = HttpExchange::start(*client, std::move(request));
    Outcome outcome;
    try {
        for (;;) {
            // An empty chunk marks the end of the body.
            const QByteArray chunk = co_await exchange->nextChunk();
            if (chunk.isEmpty())
                break;
            outcome.body += chunk;
            outcome.largestSlice = std::max(outcome.largestSlice, chunk.size());
        }
    } catch (const HttpError &error) {
        outcome.failed = true;
        outcome.error = error.message();
    }
    // Read after the loop, so a failed exchange still reports any status it got.
    outcome.status = exchange->statusCode();
    co_return outcome;
}

// A default-constructed token is used when the caller passes none.
HttpRequest get(const QUrl &url, CancellationToken cancellation = {})
{
    HttpRequest request;
    request.url = url;
    request.cancellation = std::move(cancellation);
    return request;
}

// Long enough that the head's size limit comes before its line count.
const QByteArray longHeaderLine = "X-Flood: " + QByteArray(1000, 'a') + "\r\n";

QString authority(const FakeHttpServer &server)
{
    // host:port, the form the client's error messages use for a server.
    return server.url().authority();
}

QByteArray fixture(const char *name)
{
    // QUORVEL_NETWORK_FIXTURES supplies the fixture directory. A missing file aborts the whole run
    // through qFatal.
    QFile file(QStringLiteral(QUORVEL_NETWORK_FIXTURES "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return file.readAll();
}

/// @brief A local https server with a self-signed certificate for "localhost"; every request is
/// answered with a short body.
class TlsServer : public QObject {
public:
    // Public so a test can add it to the trusted CA certificates.
    QSslCertificate certificate {fixture("localhost.pem")};
    QByteArray negotiated; // the application protocol agreed on the last connection

    TlsServer()
    {
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(certificate);
        config.setPrivateKey(QSslKey(fixture("localhost.key"), QSsl::Rsa));
        // Offers only http/1.1 via ALPN; answer() records what was agreed.
        config.setAllowedNextProtocols({"http/1.1"});
        server_.setSslConfiguration(config);
        connect(&server_, &QSslServer::pendingConnectionAvailable, this, [this] {
            // Takes every pending connection, and each socket answers on its own readyRead.
            while (auto *socket = qobject_cast<QSslSocket *>(server_.nextPendingConnection()))
                connect(socket, &QSslSocket::readyRead, socket, [this, socket] { answer(socket); });
        });
        server_.listen(QHostAddress::LocalHost);
    }

    [[nodiscard]] quint16 port() const { return server_.serverPort(); }

private:
    void answer(QSslSocket *socket)
    {
        // Requests may arrive in pieces, so the bytes are collected in the socket's "received"
        // property, and the answer waits for the blank line ending the head. Any request body is
        // ignored.
        const QByteArray received = socket->property("received").toByteArray() + socket->readAll();
        socket->setProperty("received", received);
        if (!received.contains("\r\n\r\n"))
            return;
        negotiated = socket->sslConfiguration().nextNegotiatedProtocol();
        // Content-Length 11 is the length of "over TLS ok".
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\nover TLS ok");
        socket->disconnectFromHost();
    }

    QSslServer server_;
};

} // namespace

class TestHttpExchange : public QObject {
    Q_OBJECT

private slots:
    void requestOnTheWire();
    void headerWithALineBreakIsNotSent();
    void largeBodyArrivesWholeInBoundedSlices();
    void tlsChecksThePeer_data();
    void tlsChecksThePeer();
    void brokenResponsesFail_data();
    void brokenResponsesFail();
    void closedWithoutAnswer();
    void bodyWithoutLengthEndsOnlyWithAnOrderlyClose_data();
    void bodyWithoutLengthEndsOnlyWithAnOrderlyClose();
    void tricklingServersMeetTheirDeadlines_data();
    void tricklingServersMeetTheirDeadlines();
    void hostileServerHoldsUpNoOtherRequest();
    void redirectsRefused_data();
    void redirectsRefused();
    void redirectToAnotherOriginDropsTheCredentials();

private:
    // One client shared by every test.
    std::shared_ptr<HttpClient> client_ = std::make_shared<HttpClient>();
};

void TestHttpExchange::requestOnTheWire()
{
    FakeHttpServer server;
    server.enqueue(HttpScript::json(200, "OK", R"({"ok":true})"));
    HttpRequest request = get(server.url(QStringLiteral("/v1/models?page=2&q=a%20b")));
    request.method = "POST";
    // The caller's Connection header is replaced on the wire, as checked below.
    request.headers = {{"Authorization", "Bearer sk-1"}, {"Connection", "keep-alive"}, {"X-Custom", "yes"}};
    request.body = "{\"a\":1}";

    const Outcome outcome = awaitTask(fetch(client_, request));

    QVERIFY2(!outcome.failed, qPrintable(outcome.error));
    QCOMPARE(outcome.status, 200);
    QCOMPARE(outcome.body, QByteArray(R"({"ok":true})"));
    QCOMPARE(server.requests().size(), 1);
    const RecordedRequest &sent = server.requests().first();
    QCOMPARE(sent.method, QByteArray("POST"));
    QCOMPARE(sent.path, QByteArray("/v1/models?page=2&q=a%20b"));
    QCOMPARE(sent.header("Host"), authority(server).toLatin1());
    QCOMPARE(sent.header("Authorization"), QByteArray("Bearer sk-1"));
    QCOMPARE(sent.header("X-Custom"), QByteArray("yes"));
    // 7 is the length of {"a":1}.
    QCOMPARE(sent.header("Content-Length"), QByteArray("7"));
    QCOMPARE(sent.header("Connection"), QByteArray("close")); // the caller's own is replaced
    // An empty value is expected for Accept-Encoding.
    QCOMPARE(sent.header("Accept-Encoding"), QByteArray());
    QCOMPARE(sent.body, request.body);
}

// A key with a line break would otherwise add headers of its own to the request.
void TestHttpExchange::headerWithALineBreakIsNotSent()
{
    FakeHttpServer server;
    HttpRequest request = get(server.url());
    request.headers = {{"Authorization", "Bearer sk-1\r\nX-Injected: yes"}};
    // Marked as the secret, so the error text must not repeat it.
    request.secret = QStringLiteral("sk-1\r\nX-Injected: yes");

    const Outcome outcome = awaitTask(fetch(client_, request));

    QVERIFY(outcome.failed);
    QCOMPARE(outcome.error,
        QStringLiteral("Request to %1 failed: a header holds a line break").arg(authority(server)));
    QVERIFY(!outcome.error.contains(u"sk-1"));
    // The request is rejected before anything reaches the server.
    QCOMPARE(server.requests().size(), 0);
}

void TestHttpExchange::largeBodyArrivesWholeInBoundedSlices()
{
    QByteArray body(3 * 1024 * 1024, 'x');
    for (qsizetype i = 0; i < body.size(); i += 4096)
        body[i] = char('a' + (i / 4096) % 26);
    FakeHttpServer server;
    server.enqueue(HttpScript(200, "OK").body(body));

    const Outcome outcome = awaitTask(fetch(client_, get(server.url())));

    QVERIFY2(!outcome.failed, qPrintable(outcome.error));
    QVERIFY(outcome.body == body);
    // No slice may exceed 64 KiB, even though the body is 3 MiB.
    QVERIFY(outcome.largestSlice <= 64 * 1024);
}

// Certificate checks stay on: only a trusted certificate for the requested name is accepted.
void TestHttpExchange::tlsChecksThePeer_data()
{
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("error"); // empty: the answer arrives; {port}: the server's port

    QTest::newRow("trusted, for this name") << true << "localhost" << QString();
    QTest::newRow("not trusted")
        << false << "localhost"
        << "Secure connection to localhost:{port} failed: The certificate is self-signed, "
           "and untrusted";
    // The certificate is for "localhost", so asking for the IP address fails the name check even
    // when the certificate is trusted.
    QTest::newRow("for another name") << true << "127.0.0.1"
                                      << "Secure connection to 127.0.0.1:{port} failed: The host name did "
                                         "not match any of the valid hosts for "
                                         "this certificate";
}

void TestHttpExchange::tlsChecksThePeer()
{
    QFETCH(bool, trusted);
    QFETCH(QString, host);
    QFETCH(QString, error);
    TlsServer server;
    // The default configuration is process-wide. The guard restores it even when a failed QCOMPARE
    // returns early, so later tests do not trust this certificate.
    const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
    if (trusted) {
        QSslConfiguration config = original;
        config.addCaCertificate(server.certificate);
        QSslConfiguration::setDefaultConfiguration(config);
    }
    const auto restore = qScopeGuard([&] { QSslConfiguration::setDefaultConfiguration(original); });

    const Outcome outcome = awaitTask(
        fetch(client_, get(QUrl(QStringLiteral("https://%1:%2/v1/models").arg(host).arg(server.port())))));

    if (error.isEmpty()) {
        QVERIFY2(!outcome.failed, qPrintable(outcome.error));
        QCOMPARE(outcome.body, QByteArray("over TLS ok"));
        QCOMPARE(server.negotiated, QByteArray("http/1.1"));
    } else {
        // replace edits error in place, putting the real port into the expected text.
        QCOMPARE(outcome.error, error.replace(QStringLiteral("{port}"), QString::number(server.port())));
    }
}

// Each ends in an error that names the server, after the body bytes that came before; a server
// still sending is cut off.
void TestHttpExchange::brokenResponsesFail_data()
{
    QTest::addColumn<HttpScript>("script");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("error"); // {host}: the server's address
    QTest::addColumn<bool>("clientCloses");

    // 2^40 bytes, far beyond any limit, so only the client's own limits can end the response.
    const qint64 endless = qint64(1) << 40;
    QTest::newRow("endless header") << HttpScript().floodHead(longHeaderLine, endless) << QByteArray()
                                    << "The response head from {host} is larger than 64 KiB" << true;
    // 200 short lines pass the 128-line limit long before the head reaches 64 KiB.
    HttpScript manyHeaders;
    for (int i = 0; i < 200; ++i)
        manyHeaders.header("X-" + QByteArray::number(i), "v");
    QTest::newRow("too many header lines")
        << manyHeaders.stall() << QByteArray()
        << "The response head from {host} has more than 128 header lines" << true;
    // The piece "abc" that came before the bad size is still delivered.
    QTest::newRow("overflowing chunk size after a piece")
        << HttpScript().chunk("abc").raw("FFFFFFFFFFFFFFFF\r\n").stall() << QByteArray("abc")
        << "The response from {host} is not valid HTTP: chunk size too large" << true;
    QTest::newRow("chunk size not hex")
        << HttpScript().chunk("abc").raw("ZZZ\r\n").stall() << QByteArray("abc")
        << "The response from {host} is not valid HTTP: bad chunk size" << true;
    // The size 5 is announced and only "de" is sent before the abort. Because the server ends the
    // connection, the client does not need to.
    QTest::newRow("closed inside a chunk")
        << HttpScript().chunk("abc").raw("5\r\nde").abort() << QByteArray("abcde")
        << "The connection to {host} closed before the response was complete" << false;
    QTest::newRow("error status, then an endless header")
        << HttpScript(500, "Internal Server Error").floodHead(longHeaderLine, endless) << QByteArray()
        << "The response head from {host} is larger than 64 KiB" << true;
    // With an endless error body the message is the status line, and the client still closes the
    // flood.
    QTest::newRow("error status with an endless body")
        << HttpScript(500, "Internal Server Error").flood("x", endless) << QByteArray()
        << "HTTP 500 Internal Server Error from {host}" << true;
}

void TestHttpExchange::brokenResponsesFail()
{
    QFETCH(HttpScript, script);
    QFETCH(QByteArray, body);
    QFETCH(QString, error);
    QFETCH(bool, clientCloses);
    FakeHttpServer server;
    server.enqueue(script);
    QSignalSpy closed(&server, &FakeHttpServer::clientDisconnected);

    const Outcome outcome = awaitTask(fetch(client_, get(server.url())));

    QCOMPARE(outcome.body, body);
    QVERIFY(outcome.failed);
    QCOMPARE(outcome.error, error.replace(QStringLiteral("{host}"), authority(server)));
    // The check passes whether the disconnect came before the spy looked or comes later.
    if (clientCloses)
        QVERIFY(closed.count() > 0 || closed.wait());
}

void TestHttpExchange::closedWithoutAnswer()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    // A plain TCP server sends half a head and closes, so the client never sees a full status and
    // reports 0.
    connect(&server, &QTcpServer::newConnection, this, [&server] {
        QTcpSocket *socket = server.nextPendingConnection();
        connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            socket->write("HTTP/1.1 200 OK\r\nContent-");
            socket->disconnectFromHost();
        });
    });

    const Outcome outcome = awaitTask(
        fetch(client_, get(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort())))));

    QVERIFY(outcome.failed);
    QCOMPARE(outcome.error,
        QStringLiteral("127.0.0.1:%1 closed the connection without answering").arg(server.serverPort()));
    QCOMPARE(outcome.status, 0);
}

// Without a length or chunks, the close is the body's end; a reset is a broken read, not an end.
void TestHttpExchange::bodyWithoutLengthEndsOnlyWithAnOrderlyClose_data()
{
    QTest::addColumn<HttpScript>("script");
    QTest::addColumn<QString>("error"); // {host}: the server's address; empty: a normal end

    // Neither a length nor chunks: an orderly close ends the body normally, while a reset after a
    // 50 ms pause is an error even though "partial" arrived.
    QTest::newRow("closed") << HttpScript().untilClose().raw("partial") << QString();
    QTest::newRow("reset") << HttpScript().untilClose().raw("partial").pause(50).reset()
                           << "The connection to {host} was reset before the response was complete";
}

void TestHttpExchange::bodyWithoutLengthEndsOnlyWithAnOrderlyClose()
{
    QFETCH(HttpScript, script);
    QFETCH(QString, error);
    FakeHttpServer server;
    server.enqueue(script);

    const Outcome outcome = awaitTask(fetch(client_, get(server.url())));

    QCOMPARE(outcome.body, QByteArray("partial"));
    QCOMPARE(outcome.failed, !error.isEmpty());
    QCOMPARE(outcome.error, error.replace(QStringLiteral("{host}"), authority(server)));
}

// Bytes that keep trickling in extend neither the wait for the head nor the time an error body may
// take, each byte well within the receive time-out.
void TestHttpExchange::tricklingServersMeetTheirDeadlines_data()
{
    QTest::addColumn<HttpScript>("script");
    QTest::addColumn<HttpTimeouts>("timeouts");
    QTest::addColumn<QString>("error"); // {host}: the server's address
    QTest::addColumn<int>("status");

    // Only the 300 ms receive limit bounds the head; the status stays 0 because no head completes.
    QTest::newRow("endless head") << HttpScript().trickleHead("X-Slow: a\r\n", 20)
                                  << HttpTimeouts {.send = 5s, .receive = 300ms}
                                  << "Timed out after 300 ms waiting for the response head from {host}" << 0;
    // Here the head arrives, so the status is 500; the 300 ms errorBody limit bounds the dripping
    // body while the receive time-out is far longer.
    QTest::newRow("dripping error body")
        << HttpScript(500, "Internal Server Error").untilClose().trickle("x", 20)
        << HttpTimeouts {.receive = 5s, .errorBody = 300ms}
        << "HTTP 500 Internal Server Error from {host} (the error message did not arrive within 300 ms)"
        << 500;
}

void TestHttpExchange::tricklingServersMeetTheirDeadlines()
{
    QFETCH(HttpScript, script);
    QFETCH(HttpTimeouts, timeouts);
    QFETCH(QString, error);
    QFETCH(int, status);
    FakeHttpServer server;
    server.enqueue(script);
    QSignalSpy closed(&server, &FakeHttpServer::clientDisconnected);
    HttpRequest request = get(server.url());
    request.timeouts = timeouts;

    const Outcome outcome = awaitTask(fetch(client_, request));

    QVERIFY(outcome.failed);
    QCOMPARE(outcome.error, error.replace(QStringLiteral("{host}"), authority(server)));
    QCOMPARE(outcome.status, status);
    // After a deadline passes, the client closes the connection.
    QVERIFY(closed.count() > 0 || closed.wait());
}

// One server flooding its head and one trickling it: a request to a third server meanwhile is
// answered as usual, and stopping the slow one closes its connection.
void TestHttpExchange::hostileServerHoldsUpNoOtherRequest()
{
    FakeHttpServer flooding;
    flooding.enqueue(HttpScript().floodHead(longHeaderLine, qint64(1) << 40));
    FakeHttpServer trickling;
    trickling.enqueue(HttpScript().trickleHead("X-Slow: a\r\n", 10));
    QSignalSpy trickleStarted(&trickling, &FakeHttpServer::requestReceived);
    QSignalSpy trickleClosed(&trickling, &FakeHttpServer::clientDisconnected);
    FakeHttpServer honest;
    honest.enqueue(HttpScript::json(200, "OK", R"({"data":[]})"));

    CancellationToken stopSlow;
    // Both exchanges start before anything is awaited; waiting on requestReceived confirms the
    // slow one is in flight.
    auto slow = fetch(client_, get(trickling.url(), stopSlow));
    auto flood = fetch(client_, get(flooding.url()));
    QVERIFY(trickleStarted.count() > 0 || trickleStarted.wait());

    const Outcome answer = awaitTask(fetch(client_, get(honest.url())));

    QVERIFY2(!answer.failed, qPrintable(answer.error));
    QCOMPARE(answer.body, QByteArray(R"({"data":[]})"));
    // The honest answer arrived while the slow exchange is still waiting.
    QVERIFY(!slow.isReady());
    const Outcome flooded = awaitTask(std::move(flood));
    QVERIFY(flooded.error.contains(u"larger than 64 KiB"));

    // Cancelling ends the slow exchange without an error and closes its connection.
    stopSlow.cancel();
    const Outcome stopped = awaitTask(std::move(slow));
    QVERIFY(!stopped.failed);
    QVERIFY(trickleClosed.count() > 0 || trickleClosed.wait());
}

void TestHttpExchange::redirectsRefused_data()
{
    QTest::addColumn<QByteArray>("location"); // {self}: the redirecting server's own address
    QTest::addColumn<QString>("error"); // {host}: the server's address
    QTest::addColumn<int>("requests");

    // A redirect to a scheme other than http or https is refused after the single first request.
    QTest::newRow("to another scheme")
        << QByteArray("ftp://127.0.0.1/file")
        << "Request to {host} failed: redirect to an address that is not http or https" << 1;
    QTest::newRow("without a host") << QByteArray(
        "http:///nowhere") << "Request to {host} failed: redirect to an address that is not http or https"
                                    << 1;
    // The Location points back at the same server. Six requests are the first one plus five
    // followed redirects, and the sixth redirect is refused.
    QTest::newRow("in a loop") << QByteArray("{self}/again")
                               << "Request to {host} failed: more than 5 redirects" << 6;
}

void TestHttpExchange::redirectsRefused()
{
    QFETCH(QByteArray, location);
    QFETCH(QString, error);
    QFETCH(int, requests);
    FakeHttpServer server;
    server.enqueue(HttpScript(302, "Found")
                       .header("Location", location.replace("{self}", server.host().toLatin1()))
                       .body(""));
    HttpRequest request = get(server.url(QStringLiteral("/start")));
    request.followRedirects = true;

    const Outcome outcome = awaitTask(fetch(client_, request));

    QVERIFY(outcome.failed);
    QCOMPARE(outcome.error, error.replace(QStringLiteral("{host}"), authority(server)));
    QCOMPARE(server.requests().size(), requests);
}

void TestHttpExchange::redirectToAnotherOriginDropsTheCredentials()
{
    FakeHttpServer moved;
    moved.enqueue(HttpScript::json(200, "OK", "ok"));
    FakeHttpServer server;
    // A 303 to another server turns the POST into a GET with no body. The other origin drops
    // Authorization but keeps Accept.
    server.enqueue(HttpScript(303, "See Other").header("Location", moved.url("/there").toEncoded()).body(""));
    HttpRequest request = get(server.url(QStringLiteral("/here")));
    request.method = "POST";
    request.body = "form";
    request.headers = {{"Authorization", "Bearer sk-1"}, {"Accept", "application/json"}};
    request.followRedirects = true;

    const Outcome outcome = awaitTask(fetch(client_, request));

    QVERIFY2(!outcome.failed, qPrintable(outcome.error));
    QCOMPARE(outcome.body, QByteArray("ok"));
    QCOMPARE(moved.requests().size(), 1);
    const RecordedRequest &followed = moved.requests().first();
    QCOMPARE(followed.method, QByteArray("GET"));
    QCOMPARE(followed.path, QByteArray("/there"));
    QCOMPARE(followed.body, QByteArray());
    QCOMPARE(followed.header("Authorization"), QByteArray());
    QCOMPARE(followed.header("Accept"), QByteArray("application/json"));
}

QTEST_GUILESS_MAIN(TestHttpExchange)
#include "tst_httpexchange.moc"
