#include "aeskeytextstore.h"

#include "config/installationsettings.h"
#include "error/appexception.h"
#include "logging/logcategories.h"
#include "platform/platformservices.h"
#include "platform/privatefiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <openssl/crypto.h>
#include <openssl/rand.h>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace quorvel {

namespace {

// On Unix the mode bits keep other users out; on Windows the file inherits the ACL of the
// user's profile folder, which already grants access to the owner (and administrators) only.
constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

constexpr int randomBytes = 24; // 32 characters of Base64, all of them used by the derivation

} // namespace

AesKeyTextStore::AesKeyTextStore(QString directory)
    : directory_(std::move(directory))
{ }

QString AesKeyTextStore::filePath() const
{
    return QDir(directory_).filePath(QString::fromLatin1(fileName));
}

QString AesKeyTextStore::generateKeyText()
{
    unsigned char bytes[randomBytes];
    if (RAND_bytes(bytes, randomBytes) != 1)
        throw AppException(QStringLiteral("Secure random source failed"));
    QByteArray raw(reinterpret_cast<const char *>(bytes), randomBytes);
    OPENSSL_cleanse(bytes, randomBytes);
    QString text
        = QString::fromLatin1(raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    OPENSSL_cleanse(raw.data(), static_cast<size_t>(raw.size()));
    return text;
}

QString AesKeyTextStore::loadOrCreate() const
{
    const QString existing = readExisting();
    if (!existing.isEmpty())
        return existing;

    if (!privatefiles::makeFolder(directory_))
        throw AppException(QStringLiteral("Cannot create the key directory: ") + directory_);
    if (privatefiles::kindOf(filePath()) != privatefiles::PathKind::Missing) {
        // Keys stored with it cannot be read any more: the file is kept for whoever can repair it,
        // never silently replaced, and the configurations ask for their keys again.
        QString error;
        const QString keptAs = privatefiles::moveAside(filePath(), &error);
        if (keptAs.isEmpty())
            throw AppException(QStringLiteral("Cannot move the damaged key file aside: ") + error);
        qCWarning(lcData).noquote() << "The key file" << filePath() << "was empty or damaged; it was kept as"
                                    << keptAs << "and a new key was made. API keys stored with the old key "
                                    << "must be entered again.";
    }
    const QString generated = generateKeyText();
    if (publish(generated.toLatin1()))
        return generated;
    // Another process published its key text first: use that one.
    const QString winner = readExisting();
    if (winner.isEmpty())
        throw AppException(QStringLiteral("Cannot write the key file: ") + filePath());
    return winner;
}

QString AesKeyTextStore::readExisting() const
{
    QFile file(filePath());
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw AppException(QStringLiteral("Cannot read the key file: ") + file.errorString());
#ifdef Q_OS_UNIX
    constexpr QFileDevice::Permissions othersAccess = QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (file.permissions() & othersAccess)
        file.setPermissions(ownerOnly); // tighten a copy that was made readable by others
#endif
    QByteArray content = file.readAll();
    QString text = QString::fromUtf8(content).trimmed();
    OPENSSL_cleanse(content.data(), static_cast<size_t>(content.size()));
    // Bytes that are not text (a truncated or overwritten file) are no key text anyone wrote.
    for (const QChar c : std::as_const(text)) {
        if (c.unicode() < 0x20 || c == QChar::ReplacementCharacter)
            return {};
    }
    return text;
}

bool AesKeyTextStore::publish(const QByteArray &keyText) const
{
    // Written to a private temporary file first and renamed into place, so no reader ever sees
    // a half-written key, and a concurrent first run cannot overwrite a key already in use.
    QTemporaryFile temp(filePath() + QStringLiteral(".XXXXXX"));
    if (!temp.open() || !temp.setPermissions(ownerOnly))
        throw AppException(QStringLiteral("Cannot write the key file: ") + temp.errorString());
    if (temp.write(keyText) != keyText.size() || !temp.flush())
        throw AppException(QStringLiteral("Cannot write the key file: ") + temp.errorString());
#ifdef Q_OS_UNIX
    ::fsync(temp.handle());
#endif
    // Renaming keeps the open file's name; without this the renamed key would be auto-removed.
    temp.setAutoRemove(false);
    if (temp.rename(filePath()))
        return true;
    temp.remove();
    return false;
}

QString resolveAesKeyText(const InstallationSettings &settings, const StandardDirectories &directories)
{
    if (!settings.aesKeyText.isEmpty())
        return settings.aesKeyText;
    const auto supportDirectory = directories.applicationSupport();
    if (!supportDirectory)
        throw AppException(QStringLiteral("No application-support directory for the key file"));
    return AesKeyTextStore(*supportDirectory).loadOrCreate();
}

} // namespace quorvel
