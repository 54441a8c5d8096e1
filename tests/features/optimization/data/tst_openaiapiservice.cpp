/*
 * Exercises OpenAiApiService's streaming chat completion against a local FakeHttpServer that plays
 * scripted responses. The tests check the request's wire format, how event-stream chunks become
 * text pieces, and how failures are reported. Each test enqueues an HttpScript and runs
 * streamChatCompletion through collect(). collect() drains the asynchronous sequence into a
 * StreamResult and turns a thrown HttpError or AppException into fields; the test then compares
 * the pieces, the error text and what the server recorded. Every service shares the one HttpClient
 * held by the test object, and the cancellation tests watch the server's clientDisconnected signal
 * to show that the connection was closed.
 */
#include "chatcompletionstreamparser.h"
#include "fakehttpserver.h"
#include "openaiapiservice.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace quorvel;
using namespace quorvel::test;
using namespace std::chrono_literals;

namespace {

// The key sent by most tests; the status and masking tests check that it never shows unmasked in
// an error message.
const QString apiKey = QStringLiteral("sk-secret-4711");

// Inserts the content raw, without JSON escaping, and ends with the blank line that closes an
// event; sseEvent("ok") is a data line whose delta content is ok, followed by two line feeds.
QByteArray sseEvent(const QByteArray &content)
{
    return "data: {\"choices\":[{\"delta\":{\"content\":\"" + content
        + "\"}}]}"
          "\n\n";
}

// pieces holds what arrived before any failure; status is filled only from an HttpError and stays
// 0 for any other failure.
struct StreamResult {
    QStringList pieces;
    bool failed = false;
    QString error;
    int status = 0;
};

// Reads the sequence; `onPiece` runs for each piece before the next one is asked for and stops the
// reading by returning false.
QCoro::Task<StreamResult> collect(
    QCoro::AsyncGenerator<QString> pieces, std::function<bool(const QString &)> onPiece = {})
{
    StreamResult result;
    // Only these two exception types are turned into a result; any other exception leaves the
    // coroutine and reaches the waiting test.
    try {
        QCORO_FOREACH(const QString &piece, pieces)
        {
            // The piece is stored before onPiece runs, so a piece whose callback stops the reading
            // still counts; the cancel tests expect "first" for this reason.
            result.pieces << piece;
            // An empty onPiece reads the sequence to its end.
            if (onPiece && !onPiece(piece))
                break;
        }
    } catch (const HttpError &error) {
        result.failed = true;
        result.error = error.message();
        result.status = error.statusCode();
    } catch (const AppException &error) {
        result.failed = true;
        result.error = error.message();
    }
    co_return result;
}

} // namespace

Q_DECLARE_METATYPE(quorvel::test::HttpScript)

class TestOpenAiApiService : public QObject {
    Q_OBJECT

private:
    // Shared so that each OpenAiApiService built by service() holds the same client.
    std::shared_ptr<HttpClient> network_ = std::make_shared<HttpClient>();

    // Builds a fresh service on each call, with default-constructed timeouts unless the test
    // passes its own.
    OpenAiApiService service(HttpTimeouts timeouts = {}) const
    {
        return OpenAiApiService(network_, timeouts);
    }

    // Sends a single user message "Hi" with model "m" to the server's completions path and blocks
    // in QCoro::waitFor until the sequence ends or fails.
    StreamResult run(const FakeHttpServer &server, HttpTimeouts timeouts = {}, const QString &key = apiKey)
    {
        return QCoro::waitFor(collect(service(timeouts).streamChatCompletion(
            key, server.url("/v1/chat/completions").toString(), {{"user", "Hi"}}, "m")));
    }

private slots:
    void request_isSentInTheWireFormat()
    {
        FakeHttpServer server;
        server.enqueue(HttpScript::events({sseEvent("ok"), "data: [DONE]\n\n"}));
        const QList<ChatMessage> messages {
            {"system", QStringLiteral("你是助手")}, {"user", "Rewrite: \"x\""}};

        // The URL ends in two slashes, yet the recorded path has none, so trailing slashes are
        // removed before sending.
        const auto result = QCoro::waitFor(collect(service().streamChatCompletion(
            apiKey, server.url("/v1/chat/completions//").toString(), messages, "gpt-4o")));

        QCOMPARE(result.pieces, QStringList {"ok"});
        QCOMPARE(server.requests().size(), 1);
        const RecordedRequest &request = server.requests().first();
        QCOMPARE(request.method, "POST");
        QCOMPARE(request.path, "/v1/chat/completions");
        QCOMPARE(request.header("Authorization"), "Bearer " + apiKey.toUtf8());
        QCOMPARE(request.header("Content-Type"), "application/json");
        QCOMPARE(request.header("Accept"), "text/event-stream");
        // Compact JSON with keys in the order model, messages, stream; non-ASCII text stays raw
        // UTF-8 and the inner quotes are escaped.
        const QByteArray body
            = "{\"model\":\"gpt-4o\",\"messages\":[{\"role\":\"system\",\"content\":\"你是助手\"},"
              "{\"role\":\"user\",\"content\":\"Rewrite: \\\"x\\\"\"}],\"stream\":true}";
        QCOMPARE(request.body, body);
    }

    // Each row gives the chunks the server sends, the expected pieces, and a fragment the error
    // must contain, where empty means success.
    void stream_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<QString>("error");

        // The character's UTF-8 bytes are cut after the first byte, so the first chunk ends inside
        // it; a single expected piece shows the bytes are joined before decoding.
        const QByteArray ni = QStringLiteral("你").toUtf8();
        QTest::newRow("character split over two chunks")
            << QList<QByteArray> {"data: {\"choices\":[{\"delta\":{\"content\":\"A" + ni.left(1),
                   ni.mid(1)
                       + "\"}}]}"
                         "\n\ndata: [DONE]\n\n"}
            << QStringList {"A" + QStringLiteral("你")} << QString();
        // The split falls inside the JSON, and the piece comes only once the blank line closes the
        // event.
        QTest::newRow("data line split over two chunks") << QList<QByteArray> {
            "data: {\"choices\":[{\"delta\":",
            "{\"content\":\"whole\"}}]}"
            "\n\n"} << QStringList {"whole"} << QString();
        // Comment lines starting with a colon, event and id fields, "data:" without a space and
        // CRLF line ends all still give both pieces; the extra line break at the start of the
        // second chunk adds none.
        QTest::newRow("CRLF, no space, comments, event and id lines")
            << QList<QByteArray> {": keep-alive\r\n\r\nevent: delta\r\nid: 1\r\n"
                                  "data:{\"choices\":[{\"delta\":{\"content\":\"a\"}}]}\r\n\r\n",
                   "\r\n" + sseEvent("b") + "data: [DONE]\r\n"}
            << QStringList {"a", "b"} << QString();
        // A data line with an error object instead of choices yields no piece and does not fail
        // the stream.
        QTest::newRow("error object as an event is skipped") << QList<QByteArray> {sseEvent("a"),
            "data: {\"error\":{\"message\":\"busy\"}}\n\n", sseEvent("b")}
                                                             << QStringList {"a", "b"} << QString();
        // The unfinished event at close is dropped without an error.
        QTest::newRow("closes without end marker")
            << QList<QByteArray> {sseEvent("a"), sseEvent("b") + "data: {\"cut"} << QStringList {"a", "b"}
            << QString();
        // After the end marker nothing more is read, so "never" is not delivered.
        QTest::newRow("end marker stops reading")
            << QList<QByteArray> {sseEvent("a") + "data: [DONE]\n\n", sseEvent("never")} << QStringList {"a"}
            << QString();
        // The stream fails on the bad bytes after "a" was delivered, and the third chunk is not
        // reached.
        QTest::newRow("invalid UTF-8 fails after earlier pieces")
            << QList<QByteArray> {sseEvent("a"), "data: \xFF\xFE\n\n", sseEvent("never")} << QStringList {"a"}
            << QStringLiteral("not valid UTF-8");
    }

    void stream()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QStringList, pieces);
        QFETCH(QString, error);

        FakeHttpServer server;
        server.enqueue(HttpScript::events(chunks, 30));
        const StreamResult result = run(server);

        QCOMPARE(result.pieces, pieces);
        // Failure is expected exactly when the row names an error.
        QCOMPARE(result.failed, !error.isEmpty());
        // An empty fragment is contained in any string, so the success rows pass this check.
        QVERIFY2(result.error.contains(error), qPrintable(result.error));
    }

    // Each row gives a status, a reason phrase, a body, and the fragments the error message must
    // contain.
    void badStatus_failsBeforeAnyPiece_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reason");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("expected");

        // The body echoes the key; the message must carry the status line, the host and the
        // server's text, while the test separately checks that the key is absent.
        QTest::newRow("401 with an error object")
            << 401 << QByteArray("Unauthorized")
            << QByteArray("{\"error\":{\"message\":\"Incorrect API key provided: " + apiKey.toUtf8()
                   + "\",\"type\":\"invalid_request_error\"}}")
            << QStringList {"HTTP 401 Unauthorized", "127.0.0.1", "Incorrect API key provided"};
        // A body that is not JSON adds nothing beyond the status line.
        QTest::newRow("500 with a page")
            << 500 << QByteArray("Internal Server Error") << QByteArray("<html>oops</html>")
            << QStringList {"HTTP 500 Internal Server Error"};
    }

    void badStatus_failsBeforeAnyPiece()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reason);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, expected);

        FakeHttpServer server;
        server.enqueue(HttpScript::json(status, reason, body));
        const StreamResult result = run(server);

        QVERIFY(result.failed);
        QVERIFY(result.pieces.isEmpty());
        // Only an HttpError fills status, so a matching code also shows the failure was an
        // HttpError.
        QCOMPARE(result.status, status);
        for (const QString &part : expected)
            QVERIFY2(result.error.contains(part), qPrintable(result.error));
        // Holds even when the server echoed the key in its body.
        QVERIFY2(!result.error.contains(apiKey), qPrintable(result.error));
    }

    // The key is masked wherever the server echoes it, whatever stands next to it, and nowhere
    // else: a short key would reveal itself by the gaps it leaves, and the configured host is
    // never the server's echo.
    void keyMasking_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("serverMessage");
        QTest::addColumn<QString>("shown");
        QTest::newRow("echoed key") << apiKey << "Incorrect API key provided: " + apiKey
                                    << "Incorrect API key provided: ***";
        QTest::newRow("followed by a full stop") << apiKey << "Invalid API key " + apiKey + "."
                                                 << "Invalid API key ***.";
        QTest::newRow("between a hyphen and an underscore") << apiKey << "key-" + apiKey + "_rejected"
                                                            << "key-***_rejected";
        // The key sits between letters yet is still masked, so matching is by substring, not by
        // word.
        QTest::newRow("inside a longer word") << "abcdefgh12"
                                              << "token xabcdefgh12y rejected"
                                              << "token x***y rejected";
        QTest::newRow("twice") << apiKey << apiKey + " (" + apiKey + ")"
                               << "*** (***)";
        // A one-character key is not masked: masking "e" in "Unauthorized" would have given
        // "Unauthoriz***d".
        QTest::newRow("short key") << "e"
                                   << "Unauthorized"
                                   << "Unauthorized";
        // Only the server's message is masked; the host in the "from" part stays as it is although
        // it equals the key.
        QTest::newRow("key like the host") << "127.0.0.1"
                                           << "bad key 127.0.0.1"
                                           << "bad key ***";
    }

    void keyMasking()
    {
        QFETCH(QString, key);
        QFETCH(QString, serverMessage);
        QFETCH(QString, shown);

        FakeHttpServer server;
        server.enqueue(HttpScript::json(
            401, "Unauthorized", "{\"error\":{\"message\":\"" + serverMessage.toUtf8() + "\"}}"));
        const StreamResult result = run(server, {}, key);

        QVERIFY(result.failed);
        QCOMPARE(result.error.mid(result.error.indexOf(QStringLiteral("HTTP"))),
            QStringLiteral("HTTP 401 Unauthorized from %1: %2")
                .arg(server.host().mid(QStringLiteral("http://").size()), shown));
    }

    // The key and the prompt never go to another origin: a redirect fails the run.
    void redirect_isNotFollowed_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reason");
        QTest::newRow("301") << 301 << QByteArray("Moved Permanently");
        QTest::newRow("302") << 302 << QByteArray("Found");
        QTest::newRow("307") << 307 << QByteArray("Temporary Redirect");
        QTest::newRow("308") << 308 << QByteArray("Permanent Redirect");
    }

    void redirect_isNotFollowed()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reason);

        // The Location target serves a full stream, so following the redirect would deliver the
        // "stolen" piece.
        FakeHttpServer elsewhere;
        elsewhere.enqueue(HttpScript::events({sseEvent("stolen"), "data: [DONE]\n\n"}));
        FakeHttpServer server;
        HttpScript redirect(status, reason);
        redirect.header(
            "Location", elsewhere.url(QStringLiteral("/v1/chat/completions")).toString().toUtf8());
        redirect.body("");
        server.enqueue(redirect);
        const StreamResult result = run(server);

        QVERIFY(result.failed);
        QVERIFY(result.pieces.isEmpty());
        const QString expected
            = QStringLiteral("HTTP %1 %2 from %3: redirects are not followed")
                  .arg(status)
                  .arg(QString::fromLatin1(reason), server.host().mid(QStringLiteral("http://").size()));
        QCOMPARE(result.error.mid(result.error.indexOf(QStringLiteral("HTTP"))), expected);
        // No request reached the Location target, so the client never connected to it.
        QCOMPARE(elsewhere.requests().size(), 0);
    }

    void timeouts_data()
    {
        // False holds the response head back; true sends one event and then stalls, so the receive
        // limit is hit between chunks.
        QTest::addColumn<bool>("headArrives");
        QTest::addColumn<QString>("wait");

        QTest::newRow("response head") << false << QStringLiteral("waiting for the response head");
        QTest::newRow("between chunks") << true << QStringLiteral("waiting between chunks");
    }

    void timeouts()
    {
        QFETCH(bool, headArrives);
        QFETCH(QString, wait);

        FakeHttpServer server;
        server.enqueue(
            headArrives ? HttpScript::events({sseEvent("a")}).stall() : HttpScript().delayHead(60000));
        // The send limit is generous, so only the 300 ms receive limit can fire, and the message
        // must name both the wait and the limit.
        const StreamResult result = run(server, {.send = 5s, .receive = 300ms});

        QCOMPARE(result.pieces, headArrives ? QStringList {"a"} : QStringList {});
        QVERIFY(result.failed);
        QVERIFY2(result.error.contains(wait), qPrintable(result.error));
        QVERIFY2(result.error.contains("300 ms"), qPrintable(result.error));
    }

    // A server that accepts the connection but never reads: a large request cannot be sent.
    void sendTimeout_namesTheWait()
    {
        // Accepting is paused, so nothing ever reads what the client writes.
        QTcpServer deaf;
        QVERIFY(deaf.listen(QHostAddress::LocalHost));
        deaf.pauseAccepting();
        // A 16 MiB message that cannot be written in full while nothing reads.
        const QList<ChatMessage> messages {{"user", QString(16 * 1024 * 1024, u'x')}};

        // The receive limit is long, so only the 300 ms send limit can end the run.
        const auto result = QCoro::waitFor(
            collect(service({.send = 300ms, .receive = 5s})
                        .streamChatCompletion(apiKey,
                            QStringLiteral("http://127.0.0.1:%1/").arg(deaf.serverPort()), messages, "m")));

        QVERIFY(result.failed);
        QVERIFY2(result.error.contains("300 ms sending the request"), qPrintable(result.error));
    }

    void abruptDisconnect_failsAfterDeliveredPieces()
    {
        FakeHttpServer server;
        // The first chunk carries two events and the second one more; the connection is then cut
        // without an end marker, after all three pieces were delivered.
        server.enqueue(
            HttpScript::events({sseEvent("a") + sseEvent("b"), sseEvent("c")}, 30).pause(100).abort());
        const StreamResult result = run(server);

        QCOMPARE(result.pieces, (QStringList {"a", "b", "c"}));
        QVERIFY(result.failed);
        // The failure names the server's host and port.
        QVERIFY2(result.error.contains(QStringLiteral("127.0.0.1:%1").arg(server.port())),
            qPrintable(result.error));
    }

    // A server that never ends a line: the run ends in an error after the pieces that came before.
    void hostileServer_endsInAnError_data()
    {
        QTest::addColumn<HttpScript>("script");
        QTest::addColumn<QString>("expected");
        // Exceeds the parser's line limit by 4 MiB; the expected message puts that limit at 16
        // MiB.
        const qint64 past = ChatCompletionStreamParser::maxLineBytes + 4 * 1024 * 1024;
        QTest::newRow("no line break")
            << HttpScript::events({sseEvent("a")}).flood("x", past) << "has a line longer than 16 MiB";
    }

    void hostileServer_endsInAnError()
    {
        QFETCH(HttpScript, script);
        QFETCH(QString, expected);
        FakeHttpServer server;
        server.enqueue(script);

        const StreamResult result = run(server);

        // The piece that came before the flood is kept.
        QCOMPARE(result.pieces, QStringList {"a"});
        QVERIFY(result.failed);
        QVERIFY2(result.error.contains(expected), qPrintable(result.error));
    }

    void connectionRefused_namesTheHost()
    {
        // Binds a port and closes it again, so connecting to it is refused; the request has no
        // messages.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();

        const auto result = QCoro::waitFor(collect(service().streamChatCompletion(
            apiKey, QStringLiteral("http://127.0.0.1:%1/v1/chat/completions").arg(port), {}, "m")));

        QVERIFY(result.failed);
        QVERIFY2(result.error.contains(QStringLiteral("127.0.0.1:%1").arg(port)), qPrintable(result.error));
    }

    // The stop button, pressed while a piece is handled or while the next one is awaited, and a
    // consumer that simply stops reading.
    void cancel_closesTheConnectionAndEndsTheSequence_data()
    {
        // "now" cancels inside the callback, "later" schedules the cancel for after the callback
        // returns, and "break" stops reading without touching the token.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QList<QByteArray>>("chunks");
        // The second piece is already buffered in the first case and still on its way in the others.
        QTest::newRow("while handling the piece")
            << "now" << QList<QByteArray> {sseEvent("first") + sseEvent("second"), sseEvent("third")};
        QTest::newRow("while waiting for the next")
            << "later" << QList<QByteArray> {sseEvent("first"), sseEvent("second"), sseEvent("third")};
        QTest::newRow("consumer stops reading")
            << "break" << QList<QByteArray> {sseEvent("first") + sseEvent("second"), sseEvent("third")};
    }

    void cancel_closesTheConnectionAndEndsTheSequence()
    {
        QFETCH(QString, how);
        QFETCH(QList<QByteArray>, chunks);

        FakeHttpServer server;
        server.enqueue(HttpScript::events(chunks, 200));
        // Created before the run, so a disconnect during waitFor is counted.
        QSignalSpy disconnected(&server, &FakeHttpServer::clientDisconnected);
        CancellationToken stop;

        const auto result = QCoro::waitFor(
            collect(service().streamChatCompletion(apiKey, server.url("/").toString(), {}, "m", stop),
                [&](const QString &) {
                    if (how == "later")
                        QTimer::singleShot(0, [stop] { stop.cancel(); });
                    else if (how == "now")
                        stop.cancel();
                    // Returns true for "now" and "later", so in those rows only the token ends the
                    // sequence.
                    return how != "break";
                }));

        // Every row ends with "first" alone: in "now" the already buffered "second" is not
        // delivered. A stop is not a failure.
        QCOMPARE(result.pieces, QStringList {"first"});
        QVERIFY(!result.failed);
        // The disconnect may already have happened while waiting for the result, so the count is
        // checked before waiting.
        QVERIFY(disconnected.count() > 0 || disconnected.wait());
    }

    // The stop button pressed while a server floods: the sequence ends with the pieces it had, and
    // the flood (far more than the test could ever read) is cut off by the closed connection.
    void cancel_duringAFlood_data()
    {
        QTest::addColumn<HttpScript>("script");
        // Pieces from inside the flood before the stop, which shows the client is in the middle of
        // it; 0: the stop comes once 256 KiB went out.
        QTest::addColumn<int>("floodPiecesBeforeStop");
        // 2^40 bytes, far more than the test reads before it stops.
        const qint64 endless = qint64(1) << 40;
        // Each repetition is 2000 comment lines and then one event, so every repetition yields one
        // "more" piece.
        const QByteArray comments = QByteArray(": keep-alive\n").repeated(2000) + sseEvent("more");
        QTest::newRow("comment flood")
            << HttpScript::events({sseEvent("first")}).flood(comments, endless) << 20;
        // Each repetition is a 512 KiB data line with unbalanced brackets, followed by a
        // well-formed event.
        const QByteArray malformed
            = "data: {\"choices\":[{\"delta\":{\"content\":\"" + QByteArray(512 * 1024, 'x') + "\"}}]\n";
        QTest::newRow("long malformed lines")
            << HttpScript::events({sseEvent("first")}).flood(malformed + sseEvent("more"), endless) << 5;
        QTest::newRow("no line break") << HttpScript::events({sseEvent("first")}).flood("x", endless) << 0;
        // A head far longer than servers accept, stopped as it arrives.
        QTest::newRow("huge header")
            << HttpScript().floodHead("X-Flood: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\r\n", 256 * 1024).stall()
            << 0;
    }

    void cancel_duringAFlood()
    {
        QFETCH(HttpScript, script);
        QFETCH(int, floodPiecesBeforeStop);
        FakeHttpServer server;
        server.enqueue(script);
        QSignalSpy disconnected(&server, &FakeHttpServer::clientDisconnected);
        CancellationToken stop;
        QStringList seen;
        // Stays -1 until pressStop runs; pressStop records the pieces seen at that moment and
        // cancels only once.
        qsizetype seenAtStop = -1;
        const auto pressStop = [&] {
            if (!stop.isCancelled()) {
                seenAtStop = seen.size();
                stop.cancel();
            }
        };
        if (floodPiecesBeforeStop == 0) {
            // For rows with 0, the stop comes from the server's flooded signal once 256 KiB have
            // gone out.
            connect(&server, &FakeHttpServer::flooded, this, [&](qint64 total) {
                if (total >= 256 * 1024)
                    pressStop();
            });
        }

        const auto result = QCoro::waitFor(
            collect(service().streamChatCompletion(apiKey, server.url("/").toString(), {}, "m", stop),
                [&](const QString &piece) {
                    seen << piece;
                    // Stops after the first piece and the row's count of flood pieces.
                    if (seen.size() == 1 + floodPiecesBeforeStop && floodPiecesBeforeStop > 0)
                        QTimer::singleShot(0, this, pressStop);
                    return true;
                }));

        QVERIFY(stop.isCancelled());
        QVERIFY2(!result.failed, qPrintable(result.error));
        // Nothing was parsed after the stop.
        QCOMPARE(result.pieces.size(), seenAtStop);
        QVERIFY(seenAtStop >= 1 + floodPiecesBeforeStop || floodPiecesBeforeStop == 0);
        QVERIFY(disconnected.count() > 0 || disconnected.wait());
    }
};

QTEST_GUILESS_MAIN(TestOpenAiApiService)
#include "tst_openaiapiservice.moc"
