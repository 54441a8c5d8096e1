#include "qtplatformservices.h"

#include "error/appexception.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>

namespace quorvel {

namespace {

std::optional<QString> homeOverride()
{
    const QString home = qEnvironmentVariable("QUORVEL_HOME");
    if (home.isEmpty())
        return std::nullopt;
    return QDir(home).absolutePath();
}

std::optional<QString> standardLocation(QStandardPaths::StandardLocation location)
{
    const QString path = QStandardPaths::writableLocation(location);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace

std::optional<QString> QtStandardDirectories::applicationSupport() const
{
    if (auto home = homeOverride())
        return home;
    return standardLocation(QStandardPaths::AppDataLocation);
}

std::optional<QString> QtStandardDirectories::documents() const
{
    if (auto home = homeOverride())
        return home;
    return standardLocation(QStandardPaths::DocumentsLocation);
}

std::optional<QString> QtStandardDirectories::temporary() const
{
    return standardLocation(QStandardPaths::TempLocation);
}

BuildPackageInfo::BuildPackageInfo(const QString &versionText)
{
    const auto plus = versionText.indexOf(u'+');
    versionName_ = plus < 0 ? versionText : versionText.left(plus);
    buildNumber_ = plus < 0 ? QString() : versionText.mid(plus + 1);
}

QString buildVersionText()
{
    return QStringLiteral(QUORVEL_VERSION_TEXT);
}

bool QtUrlLauncher::canLaunch(const QUrl &url) const
{
    return url.isValid() && !url.scheme().isEmpty();
}

bool QtUrlLauncher::launch(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

QString QtClipboard::text() const
{
    return QGuiApplication::clipboard()->text();
}

void QtClipboard::setText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

namespace {

AppException fileError(const char *action, const QString &path, const QString &reason)
{
    return AppException(QStringLiteral("Cannot %1 %2: %3")
                            .arg(QLatin1String(action), QDir::toNativeSeparators(path), reason));
}

} // namespace

QByteArray QtFileService::readAll(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw fileError("read", path, file.errorString());
    const auto tooLarge = [this, &path] {
        return fileError("read", path,
            QStringLiteral("larger than %1 MiB").arg(QString::number(double(readLimit_) / (1024 * 1024))));
    };
    if (file.size() > readLimit_)
        throw tooLarge();
    // A pipe or a device reports no size, so the limit also holds while reading.
    QByteArray bytes;
    if (!file.isSequential())
        bytes.reserve(file.size());
    constexpr qint64 block = 1024 * 1024;
    for (;;) {
        const qsizetype at = bytes.size();
        bytes.resize(at + block);
        const qint64 got = file.read(bytes.data() + at, block);
        if (got < 0)
            throw fileError("read", path, file.errorString());
        bytes.resize(at + got);
        if (bytes.size() > readLimit_)
            throw tooLarge();
        if (got == 0) // a file's reads block, so nothing means the end
            break;
    }
    bytes.squeeze();
    return bytes;
}

void QtFileService::writeAll(const QString &path, const QByteArray &bytes)
{
    write(path, bytes, false);
}

void QtFileService::writePrivate(const QString &path, const QByteArray &bytes)
{
    write(path, bytes, true);
}

void QtFileService::write(const QString &path, const QByteArray &bytes, bool ownerOnly)
{
    // Renaming over a device or a folder would replace it with a plain file.
    const QFileInfo target(path);
    if (target.exists() && !target.isFile())
        throw fileError("write", path, QStringLiteral("not a regular file"));
    // QSaveFile writes beside the target and renames on commit: no half-written file under the
    // name. Unbuffered, a failed write reports the system's reason (a full disk) at once.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw fileError("write", path, file.errorString());
    // A replaced file keeps its mode (QSaveFile copies it); a new one gets the umask's unless private.
    if (ownerOnly && !target.exists())
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    errno = 0;
    if (file.write(bytes) != bytes.size()) {
        // QSaveFile may not carry the system's reason ("Unknown error"); errno does.
        const int code = errno;
        const QString reason = code != 0 ? qt_error_string(code) : file.errorString();
        file.cancelWriting();
        throw fileError("write", path, reason);
    }
    if (!file.commit())
        throw fileError("write", path, file.errorString());
}

bool QtMotionPreference::reduceMotion() const
{
    return qEnvironmentVariableIntValue("QUORVEL_REDUCE_MOTION") != 0;
}

} // namespace quorvel
