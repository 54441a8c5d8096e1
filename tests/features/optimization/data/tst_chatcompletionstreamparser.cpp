/*
 * Tests ChatCompletionStreamParser, which takes a server-sent event stream in byte chunks of any
 * size and yields the content text of each data line. parseChunks drives it the way a caller
 * would: feed a chunk, call next until it stops returning Piece, stop at Done, and call finish
 * once the input runs out. Table rows pin down line framing, skipped lines, the end marker and
 * UTF-8 failures. A seeded random test checks that the pieces do not depend on where the chunks
 * are cut.
 */
#include "chatcompletionstreamparser.h"

#include <QTest>

#include <random>

using namespace quorvel;

namespace {

// Wraps content, inserted as raw JSON string text, in one chat-completion chunk framed as a data
// line plus the blank line that ends an event. Escapes in content are passed through as written.
QByteArray sseEvent(const QByteArray &content)
{
    return "data: {\"choices\":[{\"index\":0,\"delta\":{\"content\":\"" + content
        + "\"},\"finish_reason\":null}]}"
          "\n\n";
}

// validUtf8 false means feed or finish rejected the bytes; pieces holds what came out before that.
struct Outcome {
    QStringList pieces;
    bool done = false;
    bool validUtf8 = true;
};

Outcome parseChunks(const QList<QByteArray> &chunks)
{
    ChatCompletionStreamParser parser;
    Outcome outcome;
    QString piece;
    for (const QByteArray &chunk : chunks) {
        // A failed feed ends the run at once, so pieces from later chunks are never collected.
        if (!parser.feed(chunk)) {
            outcome.validUtf8 = false;
            return outcome;
        }
        ChatCompletionStreamParser::Next step;
        // One chunk can hold several lines, so next is drained in a loop. The final step tells
        // whether the end marker was hit or more bytes are needed.
        while ((step = parser.next(piece)) == ChatCompletionStreamParser::Next::Piece)
            outcome.pieces << piece;
        if (step == ChatCompletionStreamParser::Next::Done) {
            // Returns without calling finish, so nothing after the end marker is fed or checked,
            // and validUtf8 stays true.
            outcome.done = true;
            return outcome;
        }
    }
    // finish reports whether the input ended cleanly; a character cut off at the end makes it
    // fail, as the last invalid row expects.
    outcome.validUtf8 = parser.finish();
    return outcome;
}

} // namespace

class TestChatCompletionStreamParser : public QObject {
    Q_OBJECT

private slots:
    void lines_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<bool>("done");

        QTest::newRow("piece then end marker")
            << QList<QByteArray> {sseEvent("Hi") + "data: [DONE]\n\n"} << QStringList {"Hi"} << true;
        // Extra spaces around [DONE] still end the stream, and neither the rest of that chunk nor
        // the next one yields a piece.
        QTest::newRow("nothing after the end marker counts")
            << QList<QByteArray> {"data:  [DONE]  \n" + sseEvent("late"), sseEvent("later")} << QStringList {}
            << true;
        QTest::newRow("several lines in one chunk")
            << QList<QByteArray> {sseEvent("a") + sseEvent("b") + sseEvent("c")}
            << QStringList {"a", "b", "c"} << false;
        // The JSON is cut inside a key, so the parser must hold the partial line until its newline
        // arrives.
        QTest::newRow("line split across chunks") << QList<QByteArray> {"data: {\"choices\":[{\"del",
            "ta\":{\"content\":\"joined\"}}]}"
            "\n"} << QStringList {"joined"} << false;
        // A multi-byte character is split between chunks, so decoding must carry its first bytes
        // over to the next feed.
        QTest::newRow("character split across chunks")
            << QList<QByteArray> {"data: {\"choices\":[{\"delta\":{\"content\":\"你"
                                  "\xE5",
                   "\xA5\xBD"
                   "\"}}]}"
                   "\n"}
            << QStringList {QStringLiteral("你好")} << false;
        QTest::newRow("characters across the decoder's internal slices")
            << QList<QByteArray> {sseEvent(QByteArray(4093, 'a') + QStringLiteral("你好你好").toUtf8())}
            << QStringList {QString(4093, u'a') + QStringLiteral("你好你好")} << false;
        // Each byte arrives alone, and the end marker line counts with a single newline after it.
        QTest::newRow("byte by byte") << [] {
            QList<QByteArray> bytes;
            for (const char c : sseEvent("Slow") + "data: [DONE]\n")
                bytes << QByteArray(1, c);
            return bytes;
        }() << QStringList {"Slow"} << true;
        // Spaces before and after a line, no space after the colon, and CRLF endings all yield the
        // same pieces.
        QTest::newRow("CRLF, no space after colon, padding")
            << QList<QByteArray> {"data:{\"choices\":[{\"delta\":{\"content\":\"a\"}}]}\r\n\r\n"
                                  "  data:   {\"choices\":[{\"delta\":{\"content\":\"b\"}}]}   \r\n"}
            << QStringList {"a", "b"} << false;
        // Comment lines starting with a colon, other field names and blank lines yield nothing.
        QTest::newRow("comments, event and id lines, empty lines") << QList<QByteArray> {
            ": keep-alive\n\n\nevent: message\nid: 7\nretry: 100\n" + sseEvent("x")
            + ":ping\n"} << QStringList {"x"} << false;
        QTest::newRow("Unicode white space around a line")
            << QList<QByteArray> {"\xC2\xA0\xE3\x80\x80" + sseEvent("u").trimmed() + "\xE2\x80\xA8\n"}
            << QStringList {"u"} << false;
        QTest::newRow("escapes in content") << QList<QByteArray> {sseEvent("\\u4f60\\n\\\"q\\\"")}
                                            << QStringList {QStringLiteral("你\n\"q\"")} << false;
        QTest::newRow("only the first choice counts") << QList<QByteArray> {
            "data: {\"choices\":[{\"delta\":{\"content\":\"1\"}},{\"delta\":{\"content\":\"2\"}}]}"
            "\n"} << QStringList {"1"} << false;
        // Every line before the last is skipped: a field name in other case, a bare or empty data
        // field, JSON that is not an object with a choices array, or content that is missing,
        // empty, null or not a string.
        QTest::newRow("lines that carry no content are skipped") << QList<QByteArray> {
            "data: {\"error\":{\"message\":\"overloaded\"}}\n"
            "data: not json\n"
            "data: {\"choices\":[{\"delta\":{\"content\":\"half\"}\n"
            "data: [1,2]\n"
            "data: \"text\"\n"
            "data: {\"choices\":[]}\n"
            "data: {\"choices\":{}}\n"
            "data: {\"choices\":[1]}\n"
            "data: {\"choices\":[{}]}\n"
            "data: {\"choices\":[{\"delta\":\"x\"}]}\n"
            "data: {\"choices\":[{\"delta\":{\"role\":\"assistant\"}}]}\n"
            "data: {\"choices\":[{\"delta\":{\"content\":\"\"}}]}\n"
            "data: {\"choices\":[{\"delta\":{\"content\":null}}]}\n"
            "data: {\"choices\":[{\"delta\":{\"content\":42}}]}\n"
            "data: {\"choices\":[{\"delta\":{},\"finish_reason\":\"stop\"}]}\n"
            "DATA: {\"choices\":[{\"delta\":{\"content\":\"case\"}}]}\n"
            "data\n"
            "data:\n"
            + sseEvent("kept")} << QStringList {"kept"} << false;
        // Bytes after the last newline never form a line, even once finish is called.
        QTest::newRow("unterminated last line is dropped")
            << QList<QByteArray> {sseEvent("a"), "data: {\"choices\":[{\"delta\":{\"content\":\"cut\"}}]}"}
            << QStringList {"a"} << false;
    }

    void lines()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QStringList, pieces);
        QFETCH(bool, done);

        const Outcome outcome = parseChunks(chunks);
        QCOMPARE(outcome.pieces, pieces);
        QCOMPARE(outcome.done, done);
        QVERIFY(outcome.validUtf8);
    }

    void invalidUtf8_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QStringList>("piecesBefore");

        QTest::newRow("stray byte") << QList<QByteArray> {sseEvent("ok"), "data: \xFF\n"}
                                    << QStringList {"ok"};
        QTest::newRow("overlong form") << QList<QByteArray> {"data: \xC0\xAF\n"} << QStringList {};
        QTest::newRow("surrogate") << QList<QByteArray> {"data: \xED\xA0\x80\n"} << QStringList {};
        // The byte after the lead byte comes in the next chunk, so only the second feed fails; the
        // earlier piece is still reported.
        QTest::newRow("bad continuation in the next chunk")
            << QList<QByteArray> {sseEvent("ok") + "data: \xE4", "A\n"} << QStringList {"ok"};
        // Bad bytes are rejected even in a line that would otherwise be ignored.
        QTest::newRow("in a line that would be skipped") << QList<QByteArray> {": \xFE\n"} << QStringList {};
        QTest::newRow("body ends inside a character")
            << QList<QByteArray> {sseEvent("ok") + "data: \xE4\xBD"} << QStringList {"ok"};
    }

    void invalidUtf8()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QStringList, piecesBefore);

        const Outcome outcome = parseChunks(chunks);
        QVERIFY(!outcome.validUtf8);
        QCOMPARE(outcome.pieces, piecesBefore);
    }

    // Random input in random chunks: the parser must end every call, and where the bytes are valid
    // the pieces must not depend on how the bytes were split.
    void randomInput_neverCrashesAndIgnoresChunking()
    {
        const QList<QByteArray> fragments {
            "data:",
            "data: ",
            " ",
            "\n",
            "\r\n",
            "\r",
            ":",
            "{",
            "}",
            "[",
            "]",
            ",",
            "\"",
            "\"choices\"",
            "\"delta\"",
            "\"content\"",
            "\"text\"",
            "\"\\u4f60\"",
            "null",
            "42",
            "[DONE]",
            "event: x",
            "\xE4\xBD\xA0",
            "\xE4",
            "\xBD",
            "\xFF",
            "\xC2\xA0",
            "\\",
            "\"\\ud800\"",
            "\t",
            "{\"choices\":[{\"delta\":{\"content\":\"z\"}}]}",
            "\ndata: {\"choices\":[{\"delta\":{\"content\":\"y\"}}]}\n",
            "\ndata: {\"choices\":[{\"delta\":{\"content\":\"\xE4\xBD\xA0\"}}]}\r\n",
            "\ndata: [DONE]\n",
        };
        // A fixed seed makes every round the same on each run, and mt19937 produces the same
        // sequence on every platform.
        std::mt19937 random(20240611);
        int withPieces = 0;
        for (int round = 0; round < 3000; ++round) {
            QByteArray input;
            // Up to 59 parts; each is a random byte 1 in 40 times and otherwise a fragment from
            // the list above.
            const int count = int(random() % 60);
            for (int i = 0; i < count; ++i) {
                if (random() % 40 == 0)
                    input += char(random() % 256);
                else
                    input += fragments[random() % fragments.size()];
            }
            QList<QByteArray> chunks;
            for (qsizetype at = 0; at < input.size();) {
                // Chunks of 1 to 12 bytes; mid clips the last one at the end of the input.
                const qsizetype length = 1 + qsizetype(random() % 12);
                chunks << input.mid(at, length);
                at += length;
            }
            const Outcome whole = parseChunks({input});
            const Outcome split = parseChunks(chunks);
            // Validity can differ between the two runs, because a run that reaches the end marker
            // returns before feeding the remaining bytes. Only runs valid in both are compared.
            if (whole.validUtf8 && split.validUtf8) {
                QCOMPARE(split.pieces, whole.pieces);
                QCOMPARE(split.done, whole.done);
                withPieces += whole.pieces.isEmpty() ? 0 : 1;
            }
        }
        // Guards the generator: with too few streams carrying pieces, the comparison above would
        // prove little.
        QVERIFY2(withPieces > 50, "the generator should produce streams with pieces");
    }
};

QTEST_GUILESS_MAIN(TestChatCompletionStreamParser)
#include "tst_chatcompletionstreamparser.moc"
