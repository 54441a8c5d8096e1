/*
 * Implements the stored-text cipher with OpenSSL's EVP AES-256-CBC. The constructor turns the key
 * text into the 32-byte key and wipes its temporaries. encryptText() and decryptText() each create
 * their own cipher context, so calls share only the read-only key. Buffers that held plain text
 * are cleansed on every exit through WipeOnExit, and OpenSSL failures become CipherError carrying
 * the library's reason string.
 */
#include "aescryptoservice.h"

#include "lenientutf8.h"

#include <QByteArray>

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>
#include <memory>

namespace quorvel {

namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The deleter frees the context on every path, including when a later step throws.
CipherContext newContext()
{
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context)
        throw CipherError(QStringLiteral("Cannot create a cipher context"));
    return context;
}

/// The reason OpenSSL gives for its most recent failure ("bad decrypt"), or `fallback`.
QString openSslReason(const char *fallback)
{
    // ERR_get_error takes the earliest queued error, which is why callers clear the queue before
    // the operation they report on; the rest of the queue is then discarded.
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    const char *reason = code != 0 ? ERR_reason_error_string(code) : nullptr;
    return QString::fromLatin1(reason ? reason : fallback);
}

/// Wipes a buffer that held plain text before its memory is released.
void wipe(QByteArray &bytes)
{
    if (!bytes.isEmpty())
        OPENSSL_cleanse(bytes.data(), static_cast<size_t>(bytes.size()));
}

// RAII guard: the destructor runs both on normal return and when a CipherError is thrown.
struct WipeOnExit {
    QByteArray &bytes;
    ~WipeOnExit() { wipe(bytes); }
};

} // namespace

CipherError::CipherError(const QString &message)
    : std::runtime_error(message.toStdString())
{ }

AesCryptoService::AesCryptoService(const QString &keyText)
{
    // Padding only lengthens the text. "abc" becomes "abc" followed by 29 '0's, while a
    // 40-character text is not shortened and only its first 32 UTF-8 bytes are used.
    QString padded = keyText.leftJustified(keySize, QLatin1Char('0'));
    QByteArray utf8 = padded.toUtf8();
    // At least 32 UTF-16 units always give at least 32 UTF-8 bytes.
    std::copy_n(reinterpret_cast<const unsigned char *>(utf8.constData()), keySize, key_.begin());
    wipe(utf8);
    // The UTF-16 copy also held key text; its byte size is the QChar count times sizeof(QChar).
    OPENSSL_cleanse(padded.data(), static_cast<size_t>(padded.size()) * sizeof(QChar));
}

AesCryptoService::~AesCryptoService()
{
    OPENSSL_cleanse(key_.data(), key_.size());
}

QString AesCryptoService::encryptText(const QString &plain) const
{
    if (plain.isEmpty())
        return {};
    QByteArray plainBytes = plain.toUtf8();
    const WipeOnExit wipePlain {plainBytes};
    // EVP takes int lengths, and the output can be one block longer than the input.
    if (plainBytes.size() > INT_MAX - blockSize)
        throw CipherError(QStringLiteral("Plain text too long"));

    // The layout is the IV followed by the ciphertext, with room for one full padding block. Five
    // plain bytes give 16 cipher bytes, and sixteen give 32.
    QByteArray out(ivSize + plainBytes.size() + blockSize, Qt::Uninitialized);
    auto *iv = reinterpret_cast<unsigned char *>(out.data());
    ERR_clear_error();
    if (RAND_bytes(iv, ivSize) != 1)
        throw CipherError(QStringLiteral("Secure random source failed: ") + openSslReason("unknown error"));

    const auto context = newContext();
    auto *cipherText = iv + ivSize;
    int written = 0;
    int finalWritten = 0;
    if (EVP_EncryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key_.data(), iv) != 1
        || EVP_EncryptUpdate(context.get(), cipherText, &written,
               reinterpret_cast<const unsigned char *>(plainBytes.constData()),
               static_cast<int>(plainBytes.size()))
            != 1
        || EVP_EncryptFinal_ex(context.get(), cipherText + written, &finalWritten) != 1) {
        throw CipherError(QStringLiteral("Encryption failed: ") + openSslReason("unknown error"));
    }
    // Five plain bytes: 16 IV bytes plus 16 cipher bytes make 32 bytes, which is 44 Base64
    // characters.
    out.truncate(ivSize + written + finalWritten);
    return QString::fromLatin1(out.toBase64());
}

QString AesCryptoService::decryptText(const QString &stored) const
{
    if (stored.isEmpty())
        return {};
    // Standard alphabet with '=' fill only: Qt's strict mode still accepts missing fill.
    const QByteArray encoded = stored.toLatin1();
    auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    // decoded converts to false on an alphabet error; the length check also rejects text whose '='
    // fill was dropped.
    if (!decoded || encoded.size() % 4 != 0)
        throw CipherError(QStringLiteral("Invalid Base64 text"));
    const QByteArray data = std::move(decoded.decoded);
    const qsizetype cipherSize = data.size() - ivSize;
    // 32 decoded bytes leave 16 cipher bytes, which is accepted; 20 leave 4 and exactly 16 leave
    // 0, and both are rejected.
    if (cipherSize <= 0 || cipherSize % blockSize != 0)
        throw CipherError(QStringLiteral("Invalid ciphertext length"));

    const auto *iv = reinterpret_cast<const unsigned char *>(data.constData());
    QByteArray plainBytes(cipherSize, Qt::Uninitialized);
    const WipeOnExit wipePlain {plainBytes};
    auto *plain = reinterpret_cast<unsigned char *>(plainBytes.data());
    const auto context = newContext();
    int written = 0;
    int finalWritten = 0;
    ERR_clear_error();
    if (EVP_DecryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key_.data(), iv) != 1
        || EVP_DecryptUpdate(context.get(), plain, &written, iv + ivSize, static_cast<int>(cipherSize)) != 1
        || EVP_DecryptFinal_ex(context.get(), plain + written, &finalWritten) != 1) {
        throw CipherError(QStringLiteral("Decryption failed: ") + openSslReason("bad decrypt"));
    }
    // fromRawData views plainBytes without copying, so decoding happens before the guard wipes the
    // buffer and no second plain copy needs wiping.
    return decodeUtf8Lenient(QByteArray::fromRawData(plainBytes.constData(), written + finalWritten));
}

} // namespace quorvel
