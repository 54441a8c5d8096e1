#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

namespace quorvel {

/// @brief The standard per-user directories the application stores its data in.
class StandardDirectories {
public:
    virtual ~StandardDirectories() = default;
    [[nodiscard]] virtual std::optional<QString> applicationSupport() const = 0;
    [[nodiscard]] virtual std::optional<QString> documents() const = 0;
    [[nodiscard]] virtual std::optional<QString> temporary() const = 0;
};

/// @brief The running application's version name ("2.1.5") and build number ("215").
class PackageInfo {
public:
    virtual ~PackageInfo() = default;
    [[nodiscard]] virtual QString versionName() const = 0;
    [[nodiscard]] virtual QString buildNumber() const = 0;
};

/// @brief Opens addresses in an external application.
class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    [[nodiscard]] virtual bool canLaunch(const QUrl &url) const = 0;
    virtual bool launch(const QUrl &url) = 0;
};

/// @brief The system clipboard (text only).
class Clipboard {
public:
    virtual ~Clipboard() = default;
    [[nodiscard]] virtual QString text() const = 0;
    virtual void setText(const QString &text) = 0;
};

/// @brief Whole-file reads and writes; writes replace the target atomically and reach the disk.
class FileService {
public:
    virtual ~FileService() = default;
    /// The most readAll() takes in (512 MiB): far above any backup of a real history, and what
    /// keeps memory bounded when the path names a pipe or a device that never ends.
    static constexpr qint64 maxReadBytes = 512LL * 1024 * 1024;

    /// Throws AppException naming the file and the system's reason on failure, and for a file
    /// larger than maxReadBytes.
    [[nodiscard]] virtual QByteArray readAll(const QString &path) const = 0;
    /// Creates or replaces a regular file with all of `bytes` or, on failure, leaves the old one
    /// and no temporary file. Refuses to replace anything but a regular file (a device, a folder).
    virtual void writeAll(const QString &path, const QByteArray &bytes) = 0;
    /// writeAll() for a file only its owner may read (a backup): created owner-only whatever the
    /// umask; a file it replaces keeps its mode.
    virtual void writePrivate(const QString &path, const QByteArray &bytes) { writeAll(path, bytes); }
};

/// @brief The system's "reduce motion" accessibility setting.
class MotionPreference {
public:
    virtual ~MotionPreference() = default;
    [[nodiscard]] virtual bool reduceMotion() const = 0;
};

} // namespace quorvel
