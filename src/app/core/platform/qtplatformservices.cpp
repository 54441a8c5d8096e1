#include "qtplatformservices.h"

#include "error/appexception.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStandardPaths>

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

QByteArray QtFileService::readAll(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppException(file.errorString());
    return file.readAll();
}

void QtFileService::writeAll(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes beside the target and renames on commit: no half-written file under the name.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw AppException(file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw AppException(reason);
    }
    if (!file.commit())
        throw AppException(file.errorString());
}

bool QtMotionPreference::reduceMotion() const
{
    return qEnvironmentVariableIntValue("QUORVEL_REDUCE_MOTION") != 0;
}

} // namespace quorvel
