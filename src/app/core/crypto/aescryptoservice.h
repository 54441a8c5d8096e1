#pragma once

#include <QString>

#include <array>
#include <stdexcept>

namespace quorvel {

/// @brief A failure of the cipher layer (malformed stored text, wrong key, bad padding).
/// Its message never contains key material or plain text.
class CipherError : public std::runtime_error {
public:
    explicit CipherError(const QString &message);
};

/// @brief Encrypts API keys for storage: Base64 of a fresh 16-byte IV followed by the
/// AES-256-CBC (PKCS #7) ciphertext of the key's UTF-8 bytes.
///
/// The AES key is derived once, in the constructor; afterwards the service has no mutable state
/// and may be shared. Each operation uses its own cipher context.
class AesCryptoService {
public:
    static constexpr int keySize = 32;
    static constexpr int ivSize = 16;
    static constexpr int blockSize = 16;

    /// `keyText` is padded on the right with '0' to 32 characters, encoded as UTF-8, and the
    /// first 32 bytes are the key.
    explicit AesCryptoService(const QString &keyText);
    ~AesCryptoService();
    AesCryptoService(const AesCryptoService &) = delete;
    AesCryptoService &operator=(const AesCryptoService &) = delete;

    /// The empty text stays empty; throws CipherError when the random source or cipher fails.
    [[nodiscard]] QString encryptText(const QString &plain) const;

    /// The empty text stays empty; malformed UTF-8 in the plain bytes becomes U+FFFD.
    /// Throws CipherError for text that is not Base64, data shorter than the IV, a ciphertext
    /// that is not whole blocks, or padding that does not check out.
    [[nodiscard]] QString decryptText(const QString &stored) const;

private:
    std::array<unsigned char, keySize> key_ {};
};

} // namespace quorvel
