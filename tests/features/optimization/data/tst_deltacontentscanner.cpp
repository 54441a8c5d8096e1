/*
 * Checks DeltaContentScanner, a quick scan of one chat-completion JSON payload, against
 * DeltaContentReader's full parse. The scan answers Piece, NoPiece or Unsure. Unless it answers
 * Unsure it must agree with the full parse, and it must leave the output string alone unless it
 * reports a piece. A seeded PayloadGenerator supplies realistic and damaged payloads for a large
 * agreement test. The same payloads, framed as data lines and cut into random chunks, check that
 * ChatCompletionStreamParser hands out what the full parse finds on each line.
 */
#include "chatcompletionstreamparser.h"
#include "deltacontentreader.h"
#include "deltacontentscanner.h"

#include <QTest>

#include <algorithm>
#include <optional>
#include <random>
#include <utility>

using namespace quorvel;

namespace {

using Result = DeltaContentScanner::Result;

// Written into the output before each call, so a test can see whether a call that found no piece
// still wrote to it.
const QString untouched = QStringLiteral("untouched");

// What the full parse makes of a payload.
std::optional<QString> fullParse(const QByteArray &payload)
{
    QString piece = untouched;
    if (DeltaContentReader::read(payload, piece))
        return piece;
    // read returned false but wrote the output; a distinct marker text is returned so the
    // comparison that follows exposes the write.
    if (piece != untouched)
        return QStringLiteral("<the piece was changed>");
    return std::nullopt;
}

// Builds random payloads: chat-completion chunks with random content, extra fields and repeated
// keys, then often damaged. Like the events of a stream, most repeat the one before with other
// contents and numbers. All from one seed.
class PayloadGenerator {
public:
    explicit PayloadGenerator(unsigned seed)
        : random_(seed)
    { }

    QByteArray next()
    {
        // A new layout is built when there is none and otherwise 1 in 4 times; 1 in 12 of the new
        // ones are arbitrary generated values instead of a chunk.
        if (shape_.isEmpty() || oneIn(4))
            shape_ = oneIn(12) ? anyValue(0) : chunk();
        QByteArray payload;
        // Each mark byte becomes a fresh content value or number, so events that share a layout
        // differ in text. No other generator output contains these two bytes, so every one is a
        // placeholder.
        for (const char c : std::as_const(shape_)) {
            if (c == contentMark)
                payload += content();
            else if (c == numberMark)
                payload += number();
            else
                payload += c;
        }
        // Damage changes this payload only; shape_ keeps the undamaged layout for later events.
        if (oneIn(4))
            damage(payload);
        return payload;
    }

private:
    // Both use a modulo on random_, so below(n) lies in 0 to n-1, and every call advances the one
    // sequence all methods draw from.
    bool oneIn(unsigned n) { return random_() % n == 0; }
    unsigned below(unsigned n) { return unsigned(random_() % n); }

    template <typename T> T pick(const QList<T> &items)
    {
        return items[qsizetype(below(unsigned(items.size())))];
    }

    QByteArray space()
    {
        static const QList<QByteArray> spaces {" ", "\t", "\r", "  \r\t"};
        // 1 in 300 calls return one of the two sequences below; otherwise 1 in 5 return a run from
        // spaces, and the rest return nothing, so most tokens sit side by side.
        if (oneIn(300)) // not white space to JSON
            return oneIn(2) ? "\x0C" : "\xC2\xA0";
        return oneIn(5) ? pick(spaces) : QByteArray();
    }

    QByteArray key(const QByteArray &name)
    {
        static const QList<QByteArray> escapes {
            "\\u0063", "\\u0043", "\\u0064", "\\u0074", "\\u0065", "\\u0065\\u0301", "\\/"};
        // Empty names, and 14 in 15 of the others, are written plainly.
        if (name.isEmpty() || !oneIn(15))
            return '"' + name + '"';
        // Written with an escape: sometimes the same name, sometimes a different one.
        QByteArray spelled = name;
        const qsizetype at = below(unsigned(name.size()));
        const QByteArray letter = QByteArray(1, name[at]).toLower();
        const QByteArray escape = oneIn(2) ? "\\u00" + QByteArray::number(letter[0], 16) : pick(escapes);
        spelled.replace(at, 1, oneIn(2) ? escape.toUpper().replace("\\U", "\\u") : escape);
        return '"' + spelled + '"';
    }

    QByteArray number()
    {
        static const QList<QByteArray> numbers {"0", "-0", "7", "1718000000", "-12.5", "0.5e-10", "1E+2",
            "2e99", "2e307", "0.0009e310", "0e999", "0.00e+400", "1e-400", "1e-99999", "0.000001", "-0.0",
            "1.5e308", "1.7976931348623157e308", "1.7976931348623158e308", "-179769313486231580e291",
            "123456789012345678901234567890", "-9223372036854775809", "18446744073709551616"};
        static const QList<QByteArray> wrongNumbers {"01", "1.", ".5", "-", "1e", "1e+", "+1", "0x10",
            "Infinity", "NaN", "1e400", "-1e400", "1e99999999999999999999", "9.9e308",
            "1.7976931348623159e308", "-0.00017976931348623159e312"};
        // 1 in 30 calls give a run of 300 or 320 nines, maybe followed by e8 and then .5. 320
        // digits exceed the largest double, 300 stay below it even with e8, and e8 followed by .5
        // is not a valid number.
        if (oneIn(30))
            return QByteArray(oneIn(2) ? 300 : 320, '9') + (oneIn(2) ? "e8" : "") + (oneIn(2) ? ".5" : "");
        // 1 in 20 numbers come from the malformed or out-of-range list. The main list holds valid
        // numbers near zero, at the limits of double and beyond 64-bit integers.
        return oneIn(20) ? pick(wrongNumbers) : pick(numbers);
    }

    QByteArray text()
    {
        static const QList<QByteArray> parts {"a", "Hello", " world", ",", "\\n", "\\t", "\\\"", "\\\\",
            "\\/", "\\b", "\\f", "\\r", "\\u4f60", "\\u4F60", "\\u00e9", "\\u0000", "\\uFEFF",
            "\\ud83d\\ude00", "\\uD83D\\uDE00", "\\udbff\\udfff", "\xE4\xBD\xA0\xE5\xA5\xBD", "\xC3\xA9",
            "\xF0\x9F\x98\x80", "\xEF\xBB\xBF", "\xEF\xBF\xBF", "\xF4\x8F\xBF\xBF", "\x7F", "'"};
        static const QList<QByteArray> wrongParts {"\\ud800", "\\udc00", "\\ud800\\u0041", "\\ud800x",
            "\\ud800\\ud800", "\\x", "\\u12", "\\u12g4", "\\U0041", "\t", "\x01", "\x1F", "\\"};
        QByteArray value;
        // 1 in 8 strings are empty. The rest have 1 to 5 parts, or 1 to 40 for 1 in 10 of them,
        // and each part is 1 in 80 times a bad escape, lone surrogate, raw control byte or bare
        // backslash.
        const unsigned count = oneIn(8) ? 0 : 1 + below(oneIn(10) ? 40 : 5);
        for (unsigned i = 0; i < count; ++i)
            value += oneIn(80) ? pick(wrongParts) : pick(parts);
        // Now and then adds a run of 0 to 99 plain letters, so long ASCII stretches occur.
        if (oneIn(40))
            value += QByteArray(int(below(100)), 'x');
        return '"' + value + '"';
    }

    QByteArray anyValue(int depth)
    {
        // Past depth 2, half the values are leaves, which keeps nesting shallow; at any depth, 1
        // in 60 calls return a deep nest instead.
        if (depth > 2 && oneIn(2))
            return oneIn(2) ? number() : text();
        if (oneIn(60))
            return deepValue();
        // Cases 4 to 6 all reach the object branch, so objects come 3 in 7 times. Their names
        // include content, delta, choices and the empty name, so look-alike keys turn up at the
        // wrong depth.
        switch (below(7)) {
        case 0:
            return number();
        case 1:
            return text();
        case 2:
            return pick(QList<QByteArray> {"true", "false", "null", "nul", "True", "[]", "{}", "[ ]"});
        case 3: {
            QByteArray array = "[" + space();
            for (unsigned i = 0, n = below(4); i < n; ++i)
                array += (i ? "," + space() : QByteArray()) + anyValue(depth + 1) + space();
            return array + "]";
        }
        default: {
            QList<QByteArray> members;
            for (unsigned i = 0, n = below(4); i < n; ++i) {
                static const QList<QByteArray> names {"content", "delta", "choices", "x", "", "role"};
                members << key(pick(names)) + space() + ":" + space() + anyValue(depth + 1);
            }
            return object(members);
        }
        }
    }

    // Arrays and objects nested 40 to 200 deep, now and then closed wrongly.
    QByteArray deepValue()
    {
        QByteArray opening;
        QByteArray closing;
        // 40 + below(160) gives 40 to 199 levels. closing is built by prepending, so it mirrors
        // opening: openings {"a":[ close as ]}.
        for (unsigned i = 0, depth = 40 + below(160); i < depth; ++i) {
            const bool isObject = oneIn(2);
            opening += isObject ? "{\"a\":" : "[";
            closing.prepend(isObject ? '}' : ']');
        }
        // 1 in 4 times one closer is overwritten with a random bracket, which breaks the nesting
        // unless it happens to match.
        if (oneIn(4))
            closing[below(unsigned(closing.size()))] = oneIn(2) ? '}' : ']';
        return opening + "1" + closing;
    }

    QByteArray object(QList<QByteArray> members)
    {
        // Shuffling puts repeated keys, such as two content members, in either order, so the
        // later-key-wins rule is exercised both ways.
        std::shuffle(members.begin(), members.end(), random_);
        QByteArray result = "{" + space();
        for (qsizetype i = 0; i < members.size(); ++i)
            result += (i ? "," + space() : QByteArray()) + members[i] + space();
        return result + "}";
    }

    QByteArray member(const QByteArray &name, const QByteArray &value)
    {
        return key(name) + space() + ":" + space() + value;
    }

    QByteArray content()
    {
        // 1 in 8 content values are not strings, including an object that itself holds a content
        // key.
        if (oneIn(8))
            return pick(QList<QByteArray> {"null", "42", "{}", "[\"a\"]", "true", "{\"content\":\"in\"}"});
        return text();
    }

    QByteArray delta()
    {
        // 1 in 15 deltas are arbitrary values. Otherwise content is present 7 in 8 times and
        // doubled 1 in 6, beside other members that must be ignored.
        if (oneIn(15))
            return anyValue(2);
        QList<QByteArray> members;
        if (!oneIn(8))
            members << member("content", QByteArray(1, contentMark));
        if (oneIn(6))
            members << member("content", QByteArray(1, contentMark));
        if (oneIn(4))
            members << member("role", "\"assistant\"");
        if (oneIn(6))
            members << member("reasoning_content", text());
        if (oneIn(8))
            members << member("tool_calls", anyValue(2));
        return object(members);
    }

    QByteArray choice()
    {
        if (oneIn(15))
            return anyValue(1);
        // index and finish_reason are always present; delta is missing 1 in 10 times and doubled 1
        // in 8.
        QList<QByteArray> members {member("index", "0")};
        if (!oneIn(10))
            members << member("delta", delta());
        if (oneIn(8))
            members << member("delta", delta());
        members << member("finish_reason", oneIn(5) ? "\"stop\"" : "null");
        if (oneIn(3))
            members << member("logprobs", oneIn(2) ? "null" : anyValue(2));
        return object(members);
    }

    QByteArray choices()
    {
        if (oneIn(15))
            return anyValue(1);
        QByteArray array = "[" + space();
        // No choices 1 in 10 times; otherwise one, or 1 to 3 for 1 in 5 of them.
        const unsigned count = oneIn(10) ? 0 : 1 + below(oneIn(5) ? 3 : 1);
        for (unsigned i = 0; i < count; ++i)
            array += (i ? "," + space() : QByteArray()) + choice() + space();
        return array + "]";
    }

    QByteArray chunk()
    {
        // created gets its number while the layout is built, so it stays fixed across events that
        // share a layout; n holds a mark and is redrawn for each event.
        QList<QByteArray> members {member("id", "\"chatcmpl-9x8y7z\""),
            member("object", "\"chat.completion.chunk\""), member("created", number()),
            member("model", "\"gpt-4o-mini\"")};
        // choices is missing 1 in 10 times and repeated 1 in 8, so the rule that later choices
        // count is exercised.
        if (!oneIn(10))
            members << member("choices", choices());
        if (oneIn(8))
            members << member("choices", choices());
        if (oneIn(4))
            members << member("usage", anyValue(1));
        if (oneIn(2))
            members << member("n", QByteArray(1, numberMark));
        return object(members);
    }

    void damage(QByteArray &payload)
    {
        static const QList<char> bytes {
            '{', '}', '[', ']', '"', ',', ':', '\\', ' ', '0', 'e', '-', 'n', '\x0B'};
        if (payload.isEmpty())
            return;
        const qsizetype at = below(unsigned(payload.size()));
        // Six kinds of damage: a cut at a random point, an overwritten byte, an inserted byte, a
        // dropped byte, an appended short tail, or up to 19 bytes repeated in place (0 repeats
        // nothing). A damaged payload can still be valid JSON.
        switch (below(6)) {
        case 0:
            payload.truncate(at);
            break;
        case 1:
            payload[at] = pick(bytes);
            break;
        case 2:
            payload.insert(at, pick(bytes));
            break;
        case 3:
            payload.remove(at, 1);
            break;
        case 4:
            payload += pick(QList<QByteArray> {"x", " ", "}", ",", "{}", "\t\r"});
            break;
        default:
            payload.insert(at, payload.mid(at, below(20)));
            break;
        }
    }

    // Stand for a content value and a number in `shape_`, the last chunk's layout.
    static constexpr char contentMark = '\x03';
    static constexpr char numberMark = '\x04';

    std::mt19937 random_;
    QByteArray shape_;
};

} // namespace

class TestDeltaContentScanner : public QObject {
    Q_OBJECT

private slots:
    // Known payloads: the full parse gives the expected answer and the quick scan the same, or leaves
    // it to the full parse. The usual shapes must be decided by the quick scan.
    void knownPayloads_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("piece"); // null: no piece
        QTest::addColumn<bool>("decidedQuickly");

        // A null QString marks rows with no piece. "only a byte order mark" expects an empty but
        // non-null piece, which is not the same as none.
        const QString none;
        QTest::newRow("typical chunk") << QByteArray(
            "{\"id\":\"chatcmpl-1\",\"object\":\"chat.completion.chunk\",\"created\":1718000000,"
            "\"model\":\"m\",\"choices\":[{\"index\":0,\"delta\":{\"content\":\"Hi \\\"there\\\"\\n\"},"
            "\"logprobs\":null,\"finish_reason\":null}],\"usage\":null}")
                                       << QStringLiteral("Hi \"there\"\n") << true;
        QTest::newRow("role only") << QByteArray("{\"choices\":[{\"delta\":{\"role\":\"assistant\"}}]}")
                                   << none << true;
        QTest::newRow("empty content")
            << QByteArray("{\"choices\":[{\"delta\":{\"content\":\"\"}}]}") << none << true;
        QTest::newRow("null content")
            << QByteArray("{\"choices\":[{\"delta\":{\"content\":null}}]}") << none << true;
        // Only the first choice counts, so content in the second gives no piece.
        QTest::newRow("content in the second choice only")
            << QByteArray("{\"choices\":[{\"delta\":{}},{\"delta\":{\"content\":\"2\"}}]}") << none << true;
        QTest::newRow("last content counts")
            << QByteArray("{\"choices\":[{\"delta\":{\"content\":\"a\",\"content\":\"b\"}}]}")
            << QStringLiteral("b") << true;
        QTest::newRow("later null content cancels")
            << QByteArray("{\"choices\":[{\"delta\":{\"content\":\"a\",\"content\":null}}]}") << none << true;
        QTest::newRow("later delta cancels")
            << QByteArray("{\"choices\":[{\"delta\":{\"content\":\"a\"},\"delta\":{}}]}") << none << true;
        QTest::newRow("later choices count") << QByteArray(
            "{\"choices\":[{\"delta\":{\"content\":\"a\"}}],\"choices\":[{\"delta\":{\"content\":\"b\"}}]}")
                                             << QStringLiteral("b") << true;
        QTest::newRow("later empty choices cancel")
            << QByteArray("{\"choices\":[{\"delta\":{\"content\":\"a\"}}],\"choices\":[]}") << none << true;
        QTest::newRow("escaped key names")
            << QByteArray("{\"\\u0063hoices\":[{\"delt\\u0061\":{\"co\\u006Etent\":\"k\"}}]}")
            << QStringLiteral("k") << true;
        QTest::newRow("escaped key with another name")
            << QByteArray("{\"choices\":[{\"delta\":{\"\\u0043ontent\":\"k\"}}]}") << none << true;
        QTest::newRow("surrogate pair and BMP escapes") << QByteArray(
            "{\"choices\":[{\"delta\":{\"content\":\"\\ud83d\\ude00\\u4F60\xE5\xA5\xBD\xF0\x9F\x98\x80\"}}]}")
                                                        << QStringLiteral("😀你好😀") << true;
        QTest::newRow("escaped NUL") << QByteArray("{\"choices\":[{\"delta\":{\"content\":\"\\u0000\"}}]}")
                                     << QString(QChar(0)) << true;
        QTest::newRow("leading byte order mark is dropped")
            << QByteArray("{\"choices\":[{\"delta\":{\"content\":\"\\ufeff\xEF\xBB\xBFx\"}}]}")
            << QString(QChar(0xFEFF)) + u'x' << true;
        QTest::newRow("only a byte order mark")
            << QByteArray("{\"choices\":[{\"delta\":{\"content\":\"\xEF\xBB\xBF\"}}]}") << QString("")
            << true;
        QTest::newRow("long ASCII and non-ASCII runs")
            << "{\"choices\":[{\"delta\":{\"content\":\"" + QByteArray(40, 'a') + "\xC3\xA9"
                + QByteArray(33, 'b') + "\\t\"}}]}"
            << QString(40, u'a') + u'é' + QString(33, u'b') + u'\t' << true;
        QTest::newRow("negative exponent and nesting") << QByteArray(
            "{\"n\":-1.5e-999,\"x\":[{\"y\":[[],{}]}],\"choices\":[{\"delta\":{\"content\":\"z\"}}]}")
                                                       << QStringLiteral("z") << true;
        QTest::newRow("deep nesting") << "{\"x\":" + QByteArray(100, '[') + "{\"y\":" + QByteArray(100, '[')
                + "[]" + QByteArray(100, ']') + "}" + QByteArray(100, ']')
                + ",\"choices\":[{\"delta\":{\"content\":\"z\"}}]}"
                                      << QStringLiteral("z") << true;
        // Rows marked false may be left to the full parse but may not disagree with it. Here an
        // unpaired surrogate, an overflowing number or a non-JSON byte elsewhere makes the whole
        // payload invalid, so there is no piece.
        QTest::newRow("lone low surrogate elsewhere")
            << QByteArray("{\"x\":\"\\udc00\",\"choices\":[{\"delta\":{\"content\":\"z\"}}]}") << none
            << false;
        QTest::newRow("number that overflows")
            << QByteArray("{\"x\":1e400,\"choices\":[{\"delta\":{\"content\":\"z\"}}]}") << none << false;
        QTest::newRow("number that rounds to infinity")
            << QByteArray("{\"x\":-1.7976931348623159e308,\"choices\":[{\"delta\":{\"content\":\"z\"}}]}")
            << none << false;
        QTest::newRow("number that rounds to the largest double")
            << QByteArray("{\"x\":17976931348623158e292,\"choices\":[{\"delta\":{\"content\":\"z\"}}]}")
            << QStringLiteral("z") << true;
        QTest::newRow("large numbers that do not overflow") << QByteArray(
            "{\"x\":[1e300,-1.5e308,0e999,0.001e310],\"choices\":[{\"delta\":{\"content\":\"z\"}}]}")
                                                            << QStringLiteral("z") << true;
        QTest::newRow("trailing garbage")
            << QByteArray("{\"choices\":[{\"delta\":{\"content\":\"z\"}}]} x") << none << false;
        QTest::newRow("raw control character")
            << QByteArray("{\"choices\":[{\"delta\":{\"content\":\"a\tb\"}}]}") << none << false;
        QTest::newRow("form feed between tokens")
            << QByteArray("{\"choices\":\x0C[{\"delta\":{\"content\":\"z\"}}]}") << none << false;
        // An array root has no choices key, so there is no piece, and the scan must find that out
        // on its own.
        QTest::newRow("array root") << QByteArray("[{\"choices\":[{\"delta\":{\"content\":\"z\"}}]}]") << none
                                    << true;
    }

    void knownPayloads()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QString, piece);
        QFETCH(bool, decidedQuickly);

        const std::optional<QString> full = fullParse(payload);
        // The row is checked against the full parse first, so a wrong expectation fails here
        // instead of being blamed on the scan.
        QCOMPARE(full.has_value(), !piece.isNull());
        if (full)
            QCOMPARE(*full, piece);
        QString quick = untouched;
        DeltaContentScanner scanner;
        const Result result = scanner.scan(payload, quick);
        // Unsure is allowed only for rows not marked as quickly decided. Any other answer must
        // match the full parse and leave the output as it was unless it is Piece.
        if (decidedQuickly)
            QVERIFY(result != Result::Unsure);
        if (result == Result::Piece)
            QCOMPARE(quick, piece);
        else
            QCOMPARE(quick, untouched);
        if (result == Result::NoPiece)
            QVERIFY(piece.isNull());
    }

    // The quick scan against the full parse on many generated payloads, whole and damaged, in one
    // stream. Where it answers it must answer the same; it must answer for most of them; and
    // writing a piece never changes an earlier copy of it.
    void randomPayloads_agreeWithTheFullParse()
    {
        PayloadGenerator generator(20240611);
        DeltaContentScanner scanner;
        QString quick;
        int answered = 0;
        int compared = 0;
        int pieces = 0;
        for (int round = 0; round < 150000; ++round) {
            const QByteArray payload = generator.next();
            if (!QByteArrayView(payload).isValidUtf8())
                continue; // the stream parser never passes such bytes on
            ++compared;
            const std::optional<QString> full = fullParse(payload);
            // earlier shares quick's buffer, while earlierCopy is built from the raw characters
            // into a buffer of its own. If scan wrote into the shared buffer in place, earlier
            // would change and the comparison below would fail.
            const QString earlier = quick;
            const QString earlierCopy = QString(earlier.constData(), earlier.size());
            const Result result = scanner.scan(payload, quick);
            QCOMPARE(earlier, earlierCopy);
            // Unsure and NoPiece must both leave quick holding the previous round's piece.
            if (result == Result::Unsure) {
                QCOMPARE(quick, earlier);
                continue;
            }
            ++answered;
            if (result == Result::NoPiece) {
                // QVERIFY2 prints the payload on failure, so a disagreement can be reproduced.
                QVERIFY2(!full, payload.constData());
                QCOMPARE(quick, earlier);
            } else {
                QVERIFY2(full, payload.constData());
                QCOMPARE(quick, *full);
                ++pieces;
            }
        }
        qInfo("%d payloads, %d answered quickly, %d with a piece", compared, answered, pieces);
        // About two in five generated payloads are not well-formed and go to the full parse.
        QVERIFY(compared > 120000);
        // At least 45 in 100 compared payloads must be answered quickly, and 15 in 100 must carry
        // a piece, so the quick path and the piece path are both well exercised.
        QVERIFY(answered > compared * 45 / 100);
        QVERIFY(pieces > compared * 15 / 100);
    }

    // The same payloads as events of one stream in random chunks: the stream parser hands out what
    // the full parse finds in each line.
    void eventStream_givesWhatTheFullParseFindsPerLine()
    {
        // Separate seeds for the payloads and for the framing and chunk sizes.
        PayloadGenerator generator(7031);
        std::mt19937 random(99);
        for (int stream = 0; stream < 40; ++stream) {
            QByteArray bytes;
            QStringList expected;
            for (int event = 0; event < 500; ++event) {
                const QByteArray payload = generator.next().trimmed();
                // The parser trims white space around each line, non-ASCII white space included.
                // So payloads whose first or last byte is non-ASCII are left out, as are payloads
                // holding a newline, which would split the line; trimmed() has already removed
                // ASCII white space at the ends.
                const bool plainEnds
                    = !payload.isEmpty() && uchar(payload.front()) < 0x80 && uchar(payload.back()) < 0x80;
                if (!plainEnds || payload.contains('\n') || !QByteArrayView(payload).isValidUtf8())
                    continue;
                // Framing varies between data: with and without a space, and between a blank-line
                // ending and a CRLF ending; both endings close the line.
                bytes += (random() % 2 ? "data: " : "data:") + payload + (random() % 2 ? "\n\n" : "\r\n");
                if (const std::optional<QString> piece = fullParse(payload))
                    expected << *piece;
            }
            ChatCompletionStreamParser parser;
            QStringList pieces;
            QString piece;
            for (qsizetype at = 0; at < bytes.size();) {
                const qsizetype length = 1 + qsizetype(random() % 700);
                // Slices of 1 to 700 bytes, the last clipped to what remains. Every feed must
                // succeed because only valid UTF-8 payloads were written.
                QVERIFY(parser.feed(QByteArrayView(bytes).sliced(at, std::min(length, bytes.size() - at))));
                while (parser.next(piece) == ChatCompletionStreamParser::Next::Piece)
                    pieces << piece;
                at += length;
            }
            // Every line ends with a line break, so finish must succeed, and the pieces must be
            // the per-line full-parse results in order.
            QVERIFY(parser.finish());
            QCOMPARE(pieces, expected);
        }
    }
};

QTEST_GUILESS_MAIN(TestDeltaContentScanner)
#include "tst_deltacontentscanner.moc"
