/*
 * Tests AesCryptoService by comparing it with OpenSSL's AES-256-CBC, called directly. Stored text
 * is Base64 of a 16-byte random IV followed by the PKCS#7-padded ciphertext. encryptRaw and
 * decryptRaw build and read that layout on their own, so each direction of the service is checked
 * against code that does not depend on it. The rows cover the stored length for different
 * plain-text sizes, how the key is derived from the key text, a fresh IV for every call, and the
 * errors for malformed input. They also check how invalid UTF-8 in decrypted bytes is turned into
 * text.
 */
#include "aescryptoservice.h"

#include <QtTest>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

using namespace quorvel;

namespace {

// This text has 27 characters, so derivedKey pads it with five '0' to reach the 32 bytes an
// AES-256 key needs.
const QString keyText = QStringLiteral("unit-test-key-text-27-chars");

/// Encrypts raw bytes the way stored keys are laid out, with the cipher layer directly, so the
/// service is checked against an independent encryption. `padding` false leaves the last block
/// as given (for broken padding).
QString encryptRaw(const QByteArray &key, const QByteArray &plain, bool padding = true)
{
    // A new random IV for each call, which is later placed in front of the ciphertext.
    QByteArray iv(16, Qt::Uninitialized);
    RAND_bytes(reinterpret_cast<unsigned char *>(iv.data()), 16);
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(
        EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    // PKCS#7 padding adds at most one block, so 16 extra bytes always hold the output. It is
    // truncated to the real length afterwards.
    QByteArray out(plain.size() + 16, Qt::Uninitialized);
    int n = 0;
    int tail = 0;
    EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr,
        reinterpret_cast<const unsigned char *>(key.constData()),
        reinterpret_cast<const unsigned char *>(iv.constData()));
    // With padding off, the plain text must already fill whole blocks. The padding tests pass 16
    // bytes whose last bytes are not valid padding.
    EVP_CIPHER_CTX_set_padding(ctx.get(), padding ? 1 : 0);
    EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &n,
        reinterpret_cast<const unsigned char *>(plain.constData()), int(plain.size()));
    EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(out.data()) + n, &tail);
    out.truncate(n + tail);
    // Joins the IV and the ciphertext and encodes the whole as standard Base64, the layout the
    // service is expected to read.
    return QString::fromLatin1((iv + out).toBase64());
}

// Splits the first 16 bytes off as the IV and decrypts the rest. Returns nullopt if any OpenSSL
// step fails, including a failed padding check.
std::optional<QByteArray> decryptRaw(const QByteArray &key, const QString &stored)
{
    const QByteArray data = QByteArray::fromBase64(stored.toLatin1());
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(
        EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    QByteArray out(data.size(), Qt::Uninitialized);
    int n = 0;
    int tail = 0;
    const auto *bytes = reinterpret_cast<const unsigned char *>(data.constData());
    // The calls short-circuit, so the first failing step stops the rest and the result is nullopt.
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr,
            reinterpret_cast<const unsigned char *>(key.constData()), bytes)
            != 1
        || EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &n, bytes + 16,
               int(data.size() - 16))
            != 1
        || EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(out.data()) + n, &tail) != 1)
        return std::nullopt;
    out.truncate(n + tail);
    return out;
}

// Example: 27 bytes of key text plus "00000" gives the 32-byte key the service is expected to
// derive.
QByteArray derivedKey()
{
    return keyText.toUtf8() + QByteArray(5, '0');
}

} // namespace

class TestAesCryptoService : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void roundTripKeepsTextAndLayout_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<int>("storedBytes"); // IV + ciphertext, always 1..16 bytes of padding

        // Plain text of 1 to 15 bytes fits one padded block, so 16 bytes of IV plus 16 of
        // ciphertext.
        QTest::newRow("one byte") << QStringLiteral("k") << 16 + 16;
        QTest::newRow("15 bytes") << QStringLiteral("sk-abcdefghijkl") << 16 + 16;
        // Exactly one block of plain text gains a full extra block of padding, giving 16 + 32.
        QTest::newRow("16 bytes: a full block of padding") << QStringLiteral("0123456789abcdef") << 16 + 32;
        QTest::newRow("17 bytes") << QStringLiteral("0123456789abcdefg") << 16 + 32;
        QTest::newRow("chinese (12 bytes)") << QStringLiteral("密钥测试") << 16 + 16;
        // The row counts UTF-8 bytes, not characters: two 4-byte emoji, three spaces and 7 ASCII
        // letters make 18 bytes, which need two blocks.
        QTest::newRow("emoji and text (18 bytes)") << QStringLiteral("🔑 key 🚀 sk-1") << 16 + 32;
        // 1000 bytes round up to 1008, the next multiple of 16.
        QTest::newRow("long key") << QString(1000, QLatin1Char('x')) << 16 + 1008;
    }

    void roundTripKeepsTextAndLayout()
    {
        QFETCH(QString, plain);
        QFETCH(int, storedBytes);
        const AesCryptoService service(keyText);

        const QString stored = service.encryptText(plain);
        const auto decoded
            = QByteArray::fromBase64Encoding(stored.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        QVERIFY(decoded);
        QCOMPARE(decoded.decoded.size(), storedBytes);
        // Base64 turns every started group of 3 bytes into 4 characters. Example: 48 bytes give
        // (48 + 2) / 3 * 4 = 64 characters.
        QCOMPARE(stored.size(), (storedBytes + 2) / 3 * 4);
        // A very short text turns up in random Base64 by chance; only longer ones prove anything.
        if (plain.size() >= 8)
            QVERIFY(!stored.contains(plain));
        QVERIFY(service.decryptText(stored) == plain);
        // Readable by another service with the same key text and by the cipher layer itself.
        QVERIFY(AesCryptoService(keyText).decryptText(stored) == plain);
        // Decrypting with the independent helper and the expected key confirms that the key was
        // derived the way derivedKey says.
        const auto raw = decryptRaw(derivedKey(), stored);
        QVERIFY(raw && *raw == plain.toUtf8());
    }

    void sixteenBytePlainIsSixtyFourCharacters()
    {
        // 16 + 32 stored bytes make 64 Base64 characters, as worked out in the row table.
        QCOMPARE(AesCryptoService(keyText).encryptText(QStringLiteral("0123456789abcdef")).size(), 64);
    }

    void everyEncryptionUsesAFreshVector()
    {
        const AesCryptoService service(keyText);
        const QString plain = QStringLiteral("sk-same-key");
        const QString first = service.encryptText(plain);
        const QString second = service.encryptText(plain);
        QVERIFY(first != second);
        // The first 16 decoded bytes are the IV, so this checks that the IV itself changes, not
        // only the ciphertext.
        QVERIFY(QByteArray::fromBase64(first.toLatin1()).left(16)
            != QByteArray::fromBase64(second.toLatin1()).left(16));
        QVERIFY(service.decryptText(first) == plain);
        QVERIFY(service.decryptText(second) == plain);
    }

    void emptyTextStaysEmpty()
    {
        const AesCryptoService service(keyText);
        // Empty input gives empty output in both directions, with no IV or padding added.
        QVERIFY(service.encryptText(QString()).isEmpty());
        QVERIFY(service.decryptText(QString()).isEmpty());
    }

    void keyIsDerivedFromPaddedKeyText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("key");

        // The key text is padded with '0' up to 32 characters: 3 letters plus 29 zeros.
        QTest::newRow("short text padded with '0'")
            << QStringLiteral("abc") << QByteArray("abc") + QByteArray(29, '0');
        QTest::newRow("32 characters unchanged") << QString(32, QLatin1Char('k')) << QByteArray(32, 'k');
        // 36 characters are cut to their first 32.
        QTest::newRow("longer text cut to 32 bytes") << QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz")
                                                     << QByteArray("0123456789abcdefghijklmnopqrstuv");
        // Padded to 32 characters first, then the UTF-8 bytes are cut: 6 + 26 of the 30 '0'.
        QTest::newRow("multi-byte text")
            << QStringLiteral("密钥") << QByteArray("\xE5\xAF\x86\xE9\x92\xA5") + QByteArray(26, '0');
    }

    void keyIsDerivedFromPaddedKeyText()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, key);
        const AesCryptoService service(text);
        const QString plain = QStringLiteral("sk-interop");

        // Checks both directions: the service must read what the helper wrote with the given key,
        // and the helper must read what the service wrote.
        QVERIFY(service.decryptText(encryptRaw(key, plain.toUtf8())) == plain);
        const auto raw = decryptRaw(key, service.encryptText(plain));
        QVERIFY(raw && *raw == plain.toUtf8());
    }

    void wrongKeyNeverRevealsThePlainText()
    {
        const AesCryptoService owner(keyText);
        const AesCryptoService other(QStringLiteral("another-key-text"));
        const QString plain = QStringLiteral("sk-secret-api-key");
        int failures = 0;
        for (int i = 0; i < 64; ++i) {
            try {
                // A wrong key either throws CipherError or yields text different from the plain
                // text. It must never give back the original.
                QVERIFY(other.decryptText(owner.encryptText(plain)) != plain);
            } catch (const CipherError &) {
                ++failures;
            }
        }
        // The padding check passes by chance for about one in 256 attempts.
        QVERIFY(failures > 48);
    }

    void malformedStoredTextFails_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("reason");

        const auto base64 = [](const QByteArray &bytes) { return QString::fromLatin1(bytes.toBase64()); };
        const QByteArray block("0123456789abcdef");
        // These four rows fail at decoding: characters outside the standard alphabet, the URL-safe
        // alphabet, missing '=' fill and an embedded line break.
        QTest::newRow("not Base64") << QStringLiteral("@@not base64@@") << "Invalid Base64";
        QTest::newRow("URL-safe alphabet") << QStringLiteral("ab-_ab-_") << "Invalid Base64";
        QTest::newRow("missing '=' fill")
            << base64(QByteArray(20, 'a')).remove(QLatin1Char('=')) << "Invalid Base64";
        QTest::newRow("embedded newline")
            << base64(QByteArray(32, 'a')).insert(8, QLatin1Char('\n')) << "Invalid Base64";
        // Length rows: 10 bytes are shorter than IV plus one block, 16 is an IV with no
        // ciphertext, and 21 and 33 leave 5 and 17 bytes after the IV, which are not whole blocks.
        QTest::newRow("10 bytes") << base64(QByteArray(10, 'a')) << "Invalid ciphertext length";
        QTest::newRow("IV only") << base64(QByteArray(16, 'a')) << "Invalid ciphertext length";
        QTest::newRow("IV and 5 bytes") << base64(QByteArray(21, 'a')) << "Invalid ciphertext length";
        QTest::newRow("IV and 17 bytes") << base64(QByteArray(33, 'a')) << "Invalid ciphertext length";
        // A last byte of 0 cannot be valid PKCS#7 padding, so OpenSSL's final step reports a bad
        // decrypt.
        QTest::newRow("padding byte 0")
            << encryptRaw(derivedKey(), block.left(15) + '\x00', false) << "bad decrypt";
        // A last byte of 17 claims more padding than the 16-byte block can hold.
        QTest::newRow("padding byte 17")
            << encryptRaw(derivedKey(), block.left(15) + '\x11', false) << "bad decrypt";
        // The last byte claims three bytes of padding, but the three bytes are not all equal to 3.
        QTest::newRow("uneven padding bytes")
            << encryptRaw(derivedKey(), block.left(13) + "\x03\x02\x03", false) << "bad decrypt";
    }

    void malformedStoredTextFails()
    {
        QFETCH(QString, stored);
        QFETCH(QString, reason);
        const AesCryptoService service(keyText);
        try {
            (void)service.decryptText(stored);
            QFAIL("decryptText accepted malformed input");
        } catch (const CipherError &error) {
            const QString message = QString::fromUtf8(error.what());
            QVERIFY2(message.contains(reason), qPrintable(message));
            // The error text must not contain the key text.
            QVERIFY(!message.contains(keyText));
        }
    }

    void malformedUtf8BecomesReplacementCharacter_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");

        const QString r(QChar::ReplacementCharacter);
        // A byte that cannot start a sequence becomes one replacement character, and the valid
        // bytes on either side are kept.
        QTest::newRow("lone continuation byte") << QByteArray("a\x80z") << "a" + r + "z";
        QTest::newRow("invalid byte 0xFF") << QByteArray("\xFF") << r;
        // A valid start of a three-byte sequence cut short collapses into a single replacement
        // character, not one for each byte.
        QTest::newRow("truncated sequence is one subpart") << QByteArray("a\xE2\x82z") << "a" + r + "z";
        QTest::newRow("truncated at the end") << QByteArray("x\xF0\x9F\x98") << "x" + r;
        // Bytes that can never begin a valid sequence, as in the overlong, surrogate and
        // above-U+10FFFF rows, each become their own replacement character.
        QTest::newRow("overlong encoding") << QByteArray("\xC0\x80") << r + r;
        QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << r + r + r;
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << r + r + r + r;
        QTest::newRow("valid text around a bad byte") << QByteArray("\xE5\xAF\x86\xFE\xF0\x9F\x94\x91")
                                                      << QStringLiteral("密") + r + QStringLiteral("🔑");
    }

    void malformedUtf8BecomesReplacementCharacter()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        // encryptRaw lets arbitrary bytes be stored, which the service's own encryptText could not
        // produce from a QString.
        QCOMPARE(AesCryptoService(keyText).decryptText(encryptRaw(derivedKey(), bytes)), text);
    }
};

QTEST_GUILESS_MAIN(TestAesCryptoService)
#include "tst_aescryptoservice.moc"
