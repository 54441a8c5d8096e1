#pragma once

#include "platformservices.h"

namespace quorvel {

/// @brief Standard directories from QStandardPaths; `QUORVEL_HOME` redirects the application-support
/// and documents directories to that one folder (portable use, tests).
class QtStandardDirectories final : public StandardDirectories {
public:
    [[nodiscard]] std::optional<QString> applicationSupport() const override;
    [[nodiscard]] std::optional<QString> documents() const override;
    [[nodiscard]] std::optional<QString> temporary() const override;
};

/// @brief Version from the build: the version text "2.1.5+215" split at "+".
class BuildPackageInfo final : public PackageInfo {
public:
    explicit BuildPackageInfo(const QString &versionText);
    [[nodiscard]] QString versionName() const override { return versionName_; }
    [[nodiscard]] QString buildNumber() const override { return buildNumber_; }

private:
    QString versionName_;
    QString buildNumber_;
};

class QtUrlLauncher final : public UrlLauncher {
public:
    [[nodiscard]] bool canLaunch(const QUrl &url) const override;
    bool launch(const QUrl &url) override;
};

class QtClipboard final : public Clipboard {
public:
    [[nodiscard]] QString text() const override;
    void setText(const QString &text) override;
};

class QtFileService final : public FileService {
public:
    /// `readLimit` below maxReadBytes is for tests.
    explicit QtFileService(qint64 readLimit = maxReadBytes)
        : readLimit_(readLimit)
    { }
    [[nodiscard]] QByteArray readAll(const QString &path) const override;
    void writeAll(const QString &path, const QByteArray &bytes) override;
    void writePrivate(const QString &path, const QByteArray &bytes) override;

private:
    void write(const QString &path, const QByteArray &bytes, bool ownerOnly);

    qint64 readLimit_;
};

class QtMotionPreference final : public MotionPreference {
public:
    [[nodiscard]] bool reduceMotion() const override;
};

/// The version text this build was made with ("2.1.5+215").
[[nodiscard]] QString buildVersionText();

} // namespace quorvel
