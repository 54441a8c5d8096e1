#pragma once

#include <QString>

namespace quorvel {

struct InstallationSettings;
class StandardDirectories;

/// @brief The per-user AES key text, used when the installation supplies none.
///
/// The text is generated once (32 characters of URL-safe Base64, 192 random bits) and kept in a
/// file readable by its owner only, so every later run derives the same key.
class AesKeyTextStore {
public:
    static constexpr auto fileName = "quorvel.key";

    explicit AesKeyTextStore(QString directory);

    [[nodiscard]] QString filePath() const;

    /// The stored key text; a missing file is first created with a new random text. An empty or
    /// damaged file is moved aside (never overwritten) with a line in the log, then replaced.
    /// Throws AppException when the file cannot be read or written.
    [[nodiscard]] QString loadOrCreate() const;

    /// A new random key text from the secure random source.
    [[nodiscard]] static QString generateKeyText();

private:
    [[nodiscard]] QString readExisting() const;
    [[nodiscard]] bool publish(const QByteArray &keyText) const;

    QString directory_;
};

/// The installation's key text when it has one, otherwise the per-user one in the
/// application-support directory. Throws AppException when there is no such directory.
[[nodiscard]] QString resolveAesKeyText(
    const InstallationSettings &settings, const StandardDirectories &directories);

} // namespace quorvel
