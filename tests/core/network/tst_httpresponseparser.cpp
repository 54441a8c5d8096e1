// The HTTP/1.1 response reader on its own: framing, limits and every way a body can break, fed
// whole and byte by byte.
#include "network/httpresponseparser.h"

#include <QTest>

using namespace quorvel;

namespace {

// Result of one full parse run, compared field by field with a data row.
struct Outcome {
    QString end; // "complete", "truncated", "head too large", "too many headers" or what is malformed
    // Receives every byte the parser hands out, including those written before a failure, so rows
    // can check that data ahead of a fault is kept.
    QByteArray body;
    // Stays 0 when no status line was accepted, as for empty input or a rejected status line.
    int status = 0;
};

// Maps the parser's state to the text used in the rows; for Malformed the parser's own detail text
// is returned, so each malformed cause is told apart. With no failure, "unfinished" marks a parser
// still waiting for bytes, which no row expects after close.
QString endOf(const HttpResponseParser &parser)
{
    switch (parser.failure()) {
    case HttpResponseParser::Failure::None:
        return parser.isComplete() ? QStringLiteral("complete") : QStringLiteral("unfinished");
    case HttpResponseParser::Failure::HeadTooLarge:
        return QStringLiteral("head too large");
    case HttpResponseParser::Failure::TooManyHeaders:
        return QStringLiteral("too many headers");
    case HttpResponseParser::Failure::Malformed:
        return parser.detail();
    case HttpResponseParser::Failure::Truncated:
        return QStringLiteral("truncated");
    }
    // Reached only for a value outside the enumerators; gives an empty string.
    return {};
}

// Feeds `input` in pieces of `step` bytes, then ends the connection.
Outcome parse(const QByteArray &input, qsizetype step)
{
    HttpResponseParser parser;
    Outcome outcome;
    // The last piece is cut short by std::min: 10 bytes with step 4 go in as 4, 4 and 2. A step
    // larger than the input feeds it in one piece.
    for (qsizetype at = 0; at < input.size(); at += step)
        parser.feed(QByteArrayView(input).sliced(at, std::min(step, input.size() - at)), outcome.body);
    // Ending the connection is what lets a body framed by connection end complete and turns a body
    // that is still short into "truncated".
    parser.close();
    outcome.end = endOf(parser);
    // Read even after a failure, so rows can show whether the status line was accepted before the
    // fault.
    outcome.status = parser.head().status;
    return outcome;
}

// Builds a 200 status line, the given header lines (each ending in CRLF) and the empty line that
// ends the head.
QByteArray head(const QByteArray &headers)
{
    return "HTTP/1.1 200 OK\r\n" + headers + "\r\n";
}

const QByteArray chunkedHead = head("Transfer-Encoding: chunked\r\n");

} // namespace

class TestHttpResponseParser : public QObject {
    Q_OBJECT

private slots:
    // QTest pairs this row source with responses() by its _data suffix.
    void responses_data();
    void responses();
    void goodResponseSplitAnywhere();
    void headersAndReasonAreKept();
};

// Each row gives the raw bytes, the expected end text, the body handed out and the status
// reported.
void TestHttpResponseParser::responses_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");

    // Good framing of every kind.
    QTest::newRow("content length") << head("Content-Length: 5\r\n") + "hello"
                                    << "complete" << QByteArray("hello") << 200;
    // Only the 2 declared bytes "he" go to the body; the rest of "hello" is ignored and the
    // response is still complete.
    QTest::newRow("bytes after the body are ignored") << head("Content-Length: 2\r\n") + "hello"
                                                      << "complete" << QByteArray("he") << 200;
    // Chunks of 5 and 6 bytes give "hello" and " world"; the extension after ';' and the trailer
    // after the zero chunk are accepted.
    QTest::newRow("chunked, extensions, trailers")
        << chunkedHead + "5\r\nhello\r\n6 ; ext=1\r\n world\r\n0\r\nExpires: never\r\n\r\n"
        << "complete" << QByteArray("hello world") << 200;
    // Hex A is 10 bytes; every line here ends in a bare LF.
    QTest::newRow("chunked, upper-case hex, bare line feeds")
        << QByteArray("HTTP/1.1 200 OK\nTransfer-Encoding: chunked\n\nA\n0123456789\n0\n\n") << "complete"
        << QByteArray("0123456789") << 200;
    // Without a length or chunking, the body runs until close, so it is complete only once close()
    // is called.
    QTest::newRow("until the connection ends")
        << QByteArray("HTTP/1.0 200 OK\r\n\r\nabc") << "complete" << QByteArray("abc") << 200;
    // The 100 and 103 heads are skipped and the final 200 head gives the status and framing.
    QTest::newRow("interim heads are skipped")
        << "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early Hints\r\nLink: x\r\n\r\n"
            + head("Content-Length: 1\r\n") + "x"
        << "complete" << QByteArray("x") << 200;
    // A 204 carries no body, so it is complete without any length.
    QTest::newRow("no content") << QByteArray("HTTP/1.1 204 No Content\r\n\r\n") << "complete" << QByteArray()
                                << 204;
    // When both headers are present, chunking frames the body and the length of 100 is ignored.
    QTest::newRow("chunked wins over a length")
        << head("Content-Length: 100\r\nTransfer-Encoding: chunked\r\n") + "1\r\na\r\n0\r\n\r\n"
        << "complete" << QByteArray("a") << 200;
    // A list of equal values counts as one length of 1.
    QTest::newRow("repeated equal lengths") << head("Content-Length: 1, 1\r\n") + "a"
                                            << "complete" << QByteArray("a") << 200;

    // The connection ends too early: what arrived is kept, the response is not complete.
    QTest::newRow("nothing at all") << QByteArray() << "truncated" << QByteArray() << 0;
    // The status line was complete, so 200 is already reported although the head never ended.
    QTest::newRow("inside the head") << QByteArray("HTTP/1.1 200 OK\r\nContent-") << "truncated"
                                     << QByteArray() << 200;
    // 3 of the 10 declared bytes arrived.
    QTest::newRow("short of the length") << head("Content-Length: 10\r\n") + "abc"
                                         << "truncated" << QByteArray("abc") << 200;
    QTest::newRow("inside a chunk") << chunkedHead + "5\r\nab"
                                    << "truncated" << QByteArray("ab") << 200;
    // The closing zero-size chunk never came.
    QTest::newRow("before the last chunk") << chunkedHead + "3\r\nabc\r\n"
                                           << "truncated" << QByteArray("abc") << 200;
    // The trailer section never reached its empty line.
    QTest::newRow("inside the trailers") << chunkedHead + "3\r\nabc\r\n0\r\nExpires: never\r\n"
                                         << "truncated" << QByteArray("abc") << 200;

    // Chunk framing faults end the response; the piece before stays.
    QTest::newRow("chunk size overflows") << chunkedHead + "3\r\nabc\r\nFFFFFFFFFFFFFFFF\r\nxyz"
                                          << "chunk size too large" << QByteArray("abc") << 200;
    // The value left after the leading zeros still overflows, so the check must look at the value
    // and not just count digits.
    QTest::newRow("chunk size with leading zeros overflows")
        << chunkedHead + "0000000000000000010000000000000000\r\n"
        << "chunk size too large" << QByteArray() << 200;
    // "ZZZ" is not hex; the "abc" chunk before it is kept.
    QTest::newRow("chunk size not hex") << chunkedHead + "3\r\nabc\r\nZZZ\r\n"
                                        << "bad chunk size" << QByteArray("abc") << 200;
    // A minus sign is not a hex digit.
    QTest::newRow("negative chunk size") << chunkedHead + "-1\r\n"
                                         << "bad chunk size" << QByteArray() << 200;
    // An empty line stands where a chunk size is needed.
    QTest::newRow("empty chunk-size line") << chunkedHead + "\r\n"
                                           << "bad chunk size" << QByteArray() << 200;
    // Text after the size is refused unless it follows ';' as an extension.
    QTest::newRow("text after the chunk size") << chunkedHead + "5 x\r\n"
                                               << "bad chunk size" << QByteArray() << 200;
    // After the 3 declared bytes a line end must follow, but 'd' comes; "abc" was already handed
    // out.
    QTest::newRow("chunk longer than its size") << chunkedHead + "3\r\nabcd\r\n"
                                                << "no line end after chunk data" << QByteArray("abc") << 200;
    // The cap covers the whole size line, extension included.
    QTest::newRow("endless chunk extension")
        << chunkedHead + "1;" + QByteArray(HttpResponseParser::maxChunkLineBytes, 'x')
        << "chunk-size line too long" << QByteArray() << 200;
    // One trailer line more than maxHeaderLines; the trailer limit is reported as a malformed
    // detail, not as TooManyHeaders.
    QTest::newRow("endless trailers")
        << chunkedHead + "0\r\n" + QByteArray("T: v\r\n").repeated(HttpResponseParser::maxHeaderLines + 1)
        << "trailer section too large" << QByteArray() << 200;

    // The head: limits and syntax.
    QTest::newRow("one endless header line")
        << "HTTP/1.1 200 OK\r\nX: " + QByteArray(HttpResponseParser::maxHeadBytes, 'a') << "head too large"
        << QByteArray() << 200;
    // Complete lines, none of them the empty line that ends the head; the total size reaches the
    // limit before any single line does.
    QTest::newRow("header lines without an end")
        << "HTTP/1.1 200 OK\r\n" + ("X-Flood: " + QByteArray(600, 'a') + "\r\n").repeated(120)
        << "head too large" << QByteArray() << 200;
    // The status line itself never ends, so no status is reported.
    QTest::newRow("status line without an end")
        << "HTTP/1.1 200 " + QByteArray(HttpResponseParser::maxHeadBytes, 'a') << "head too large"
        << QByteArray() << 0;
    // Each interim head is 25 bytes, and the row repeats it maxHeadBytes / 20 times, so the
    // interim heads together pass the head limit; they count toward one shared budget.
    QTest::newRow("endless interim heads")
        << QByteArray("HTTP/1.1 100 Continue\r\n\r\n").repeated(HttpResponseParser::maxHeadBytes / 20)
        << "head too large" << QByteArray() << 0;
    // One header line more than maxHeaderLines.
    QTest::newRow("too many header lines")
        << head(QByteArray("X: y\r\n").repeated(HttpResponseParser::maxHeaderLines + 1)) << "too many headers"
        << QByteArray() << 200;
    // Only HTTP/1.x status lines are accepted.
    QTest::newRow("HTTP/2 status line")
        << QByteArray("HTTP/2 200 OK\r\n\r\n") << "bad status line" << QByteArray() << 0;
    QTest::newRow("not HTTP") << QByteArray("ICY 200 OK\r\n\r\n") << "bad status line" << QByteArray() << 0;
    // The status code must have three digits.
    QTest::newRow("two-digit status")
        << QByteArray("HTTP/1.1 20 OK\r\n\r\n") << "bad status line" << QByteArray() << 0;
    // Header names may not contain spaces.
    QTest::newRow("space in a header name") << head("Content Length: 1\r\n") + "a"
                                            << "bad header line" << QByteArray() << 200;
    // A line starting with a space, a folded continuation, is refused.
    QTest::newRow("folded header line") << head("X: a\r\n b\r\n") << "bad header line" << QByteArray() << 200;
    // A list of values that differ cannot give one length.
    QTest::newRow("differing lengths") << head("Content-Length: 1, 2\r\n") + "ab"
                                       << "bad Content-Length" << QByteArray() << 200;
    // Only decimal digits are accepted, so the exponent form fails.
    QTest::newRow("length not a number")
        << head("Content-Length: 1e3\r\n") << "bad Content-Length" << QByteArray() << 200;
    // A letter among the digits makes the whole value invalid.
    QTest::newRow("length with letters")
        << head("Content-Length: 9999999999999999x9\r\n") << "bad Content-Length" << QByteArray() << 200;
    // Twenty digits overflow the length type.
    QTest::newRow("length too large")
        << head("Content-Length: 99999999999999999999\r\n") << "bad Content-Length" << QByteArray() << 200;
    // Any coding other than chunked is refused.
    QTest::newRow("compressed transfer") << head("Transfer-Encoding: gzip, chunked\r\n")
                                         << "unsupported Transfer-Encoding" << QByteArray() << 200;
    // chunked must be the last coding listed.
    QTest::newRow("chunked not last") << head("Transfer-Encoding: chunked, identity\r\n")
                                      << "unsupported Transfer-Encoding" << QByteArray() << 200;
    // The 101 status is still reported, but the response counts as malformed.
    QTest::newRow("protocol switch") << QByteArray("HTTP/1.1 101 Switching Protocols\r\n\r\n")
                                     << "unexpected protocol switch" << QByteArray() << 101;
}

// Runs every row twice: once in a single piece and once byte by byte, so state carried between
// feed calls is covered.
void TestHttpResponseParser::responses()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, end);
    QFETCH(QByteArray, body);
    QFETCH(int, status);

    // input.size() + 1 is at least 1 even for empty input, so the feed loop in parse always
    // advances.
    for (const qsizetype step : {input.size() + 1, qsizetype(1)}) {
        const Outcome outcome = parse(input, step);
        QCOMPARE(outcome.end, end);
        QCOMPARE(outcome.body, body);
        QCOMPARE(outcome.status, status);
    }
}

// Splits one chunked response at every byte position into two feed calls with no close. The middle
// chunk is one space with an extension, which gives "hello world".
void TestHttpResponseParser::goodResponseSplitAnywhere()
{
    const QByteArray input = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                             "5\r\nhello\r\n1;a=b\r\n \r\n5\r\nworld\r\n0\r\nX: y\r\n\r\n";
    for (qsizetype cut = 0; cut <= input.size(); ++cut) {
        HttpResponseParser parser;
        QByteArray body;
        parser.feed(QByteArrayView(input).first(cut), body);
        // At cut 0 the first call feeds nothing; no prefix alone may cause a failure.
        QVERIFY2(!parser.hasFailed(), qPrintable(QString::number(cut)));
        parser.feed(QByteArrayView(input).sliced(cut), body);
        // The zero chunk and the trailer's empty line end the response, so it completes without
        // close().
        QVERIFY2(parser.isComplete(), qPrintable(QString::number(cut)));
        QCOMPARE(body, QByteArray("hello world"));
    }
}

void TestHttpResponseParser::headersAndReasonAreKept()
{
    HttpResponseParser parser;
    QByteArray body;
    // The header name is lower case, its value has spaces around it, and the second header has an
    // empty value.
    parser.feed("HTTP/1.1 307 Temporary Redirect\r\nlocation:  /v2/chat \r\nX-Empty:\r\n\r\n", body);
    QVERIFY(parser.hasHead());
    // The reason phrase keeps its inner space.
    QCOMPARE(parser.head().reason, QByteArray("Temporary Redirect"));
    // Looking up "Location" finds "location", and the spaces around the value are gone.
    QCOMPARE(parser.head().value("Location"), QByteArray("/v2/chat"));
    // Both header lines are stored, the empty one included.
    QCOMPARE(parser.head().headers.size(), 2);
    // A header that is present but empty gives an empty value.
    QCOMPARE(parser.head().value("X-Empty"), QByteArray());
}

QTEST_GUILESS_MAIN(TestHttpResponseParser)
#include "tst_httpresponseparser.moc"
