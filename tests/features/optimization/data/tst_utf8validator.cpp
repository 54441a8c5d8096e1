/*
 * Compares Utf8Validator, fed bytes chunk by chunk, with QStringDecoder. Both helpers give one
 * verdict per chunk and one at the end, and the tests require the two lists to match, for fixed
 * cases and for 20000 random inputs.
 */
#include "utf8validator.h"

#include <QStringDecoder>
#include <QTest>

#include <random>

using namespace quorvel;

namespace {

// QStringDecoder's verdict after each chunk and at the end (a line feed shows a pending character).
QList<bool> decoderVerdicts(const QList<QByteArray> &chunks)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QList<bool> verdicts;
    for (const QByteArray &chunk : chunks) {
        const QString text = decoder.decode(chunk);
        verdicts << !decoder.hasError();
    }
    // Decoding a line feed makes a pending incomplete character count as an error, which matches
    // what the validator's finish() reports.
    const QString end = decoder.decode(QByteArrayView("\n"));
    verdicts << !decoder.hasError();
    return verdicts;
}

QList<bool> validatorVerdicts(const QList<QByteArray> &chunks)
{
    Utf8Validator validator;
    QList<bool> verdicts;
    for (const QByteArray &chunk : chunks)
        verdicts << validator.feed(chunk);
    // finish() adds the final verdict, which is false when the input ends inside a character.
    verdicts << validator.finish();
    return verdicts;
}

} // namespace

class TestUtf8Validator : public QObject {
    Q_OBJECT

private slots:
    // The verdict after each chunk, then at the end.
    void verdicts_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QList<bool>>("verdicts");

        // One ASCII byte followed by a 2-, 3- and 4-byte sequence.
        QTest::newRow("ASCII and every length")
            << QList<QByteArray> {"a\xC3\xA9\xE4\xBD\xA0\xF0\x9F\x98\x80"} << QList<bool> {true, true};
        QTest::newRow("long ASCII run, then a stray byte")
            << QList<QByteArray> {QByteArray(100, 'a'), QByteArray(70, 'b') + '\x80' + QByteArray(30, 'c')}
            << QList<bool> {true, false, false};
        QTest::newRow("character split over three chunks")
            << QList<QByteArray> {"\xF0", "\x9F\x98", "\x80"} << QList<bool> {true, true, true, true};
        // The first chunk passes because the overlong form is judged only once complete; after a
        // failure every later verdict stays false.
        QTest::newRow("overlong form is judged once complete")
            << QList<QByteArray> {"a\xE0\x80", "\x80", "b"} << QList<bool> {true, false, false, false};
        QTest::newRow("surrogate is judged once complete")
            << QList<QByteArray> {"\xED\xA0", "\x80"} << QList<bool> {true, false, false};
        QTest::newRow("beyond U+10FFFF")
            << QList<QByteArray> {"\xF4\x90\x80\x80"} << QList<bool> {false, false};
        // The second chunk fails at once because "A" cannot continue the pending sequence.
        QTest::newRow("non-continuation is caught at once")
            << QList<QByteArray> {"\xE4", "A"} << QList<bool> {true, false, false};
        QTest::newRow("ends inside a character")
            << QList<QByteArray> {"ok\xE4\xBD"} << QList<bool> {true, false};
        QTest::newRow("noncharacters are text")
            << QList<QByteArray> {"\xEF\xBF\xBE\xF4\x8F\xBF\xBF"} << QList<bool> {true, true};
    }

    void verdicts()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QList<bool>, verdicts);

        QCOMPARE(decoderVerdicts(chunks), verdicts);
        QCOMPARE(validatorVerdicts(chunks), verdicts);
    }

    // Random near-UTF-8 bytes in random chunks: the same verdicts as QStringDecoder, chunk by chunk.
    void randomBytes_judgedAsTheDecoderDoes()
    {
        const QList<QByteArray> fragments {"a", "text ", "\n", "\xC3\xA9", "\xE4\xBD\xA0", "\xF0\x9F\x98\x80",
            "\xEF\xBB\xBF", "\xED\x9F\xBF", "\xEE\x80\x80", "\xF4\x8F\xBF\xBF", QByteArray(40, 'x')};
        // A fixed seed, so every run checks the same inputs.
        std::mt19937 random(4242);
        int valid = 0;
        for (int round = 0; round < 20000; ++round) {
            QByteArray bytes;
            const int count = 1 + int(random() % 20);
            for (int i = 0; i < count; ++i) {
                // About one addition in eight is an arbitrary byte; among the rest, some are a
                // lone continuation byte from 0x80 to 0xBF.
                if (random() % 8 == 0)
                    bytes += char(random() % 256);
                else if (random() % 10 == 0)
                    bytes += char(0x80 + random() % 64);
                else
                    bytes += fragments[random() % fragments.size()];
            }
            QList<QByteArray> chunks;
            for (qsizetype at = 0; at < bytes.size();) {
                // Chunk lengths run from 1 to 70, so characters are often cut across chunks.
                const qsizetype length = 1 + qsizetype(random() % 70);
                chunks << bytes.mid(at, length);
                at += length;
            }
            const QList<bool> expected = decoderVerdicts(chunks);
            QCOMPARE(validatorVerdicts(chunks), expected);
            valid += expected.last() ? 1 : 0;
        }
        // Requires at least 1000 of the 20000 inputs to end valid, so both outcomes are exercised.
        QVERIFY(valid > 1000);
    }
};

QTEST_GUILESS_MAIN(TestUtf8Validator)
#include "tst_utf8validator.moc"
