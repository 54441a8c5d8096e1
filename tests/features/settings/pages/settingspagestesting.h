#pragma once

#include "apptestservices.h"

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace quorvel {

/// @brief What the settings screens' tests drive besides AppTest (QML singleton `SettingsTest`):
/// update-server answers, a stored postponement, files to import, the URL launcher's answers.
class SettingsPagesTest : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList launchedUrls READ launchedUrls)

public:
    explicit SettingsPagesTest(AppTestServices &services, QObject *parent = nullptr);

    /// The next update check finds this build number.
    Q_INVOKABLE void answerVersion(int versionCode);
    /// The next update check gets a body without the application's entry.
    Q_INVOKABLE void answerBrokenVersion();
    /// Stores a postponement of `versionCode` made `hoursAgo` hours ago (waits for the write).
    Q_INVOKABLE void postpone(int versionCode, double hoursAgo);
    /// Removes any stored postponement (waits for the write).
    Q_INVOKABLE void clearPostponement();
    /// The locale stored in the settings box (what a restart reads).
    Q_INVOKABLE QString storedLocale() const;

    Q_INVOKABLE void setLaunchAvailable(bool available);
    [[nodiscard]] QStringList launchedUrls() const;

    /// A fresh folder for the test's files.
    Q_INVOKABLE QString newFolder();
    Q_INVOKABLE void writeText(const QString &path, const QString &text);
    /// A valid backup with `histories` history records and one API configuration named `configName`.
    Q_INVOKABLE void writeLargeBackup(const QString &path, int histories, const QString &configName);
    Q_INVOKABLE bool fileExists(const QString &path) const;
    /// The first bytes of a file, for format checks (empty when unreadable).
    Q_INVOKABLE QString fileHead(const QString &path, int bytes) const;
    Q_INVOKABLE QStringList filesIn(const QString &folder) const;
    Q_INVOKABLE QString environment(const QString &name) const
    {
        return qEnvironmentVariable(name.toLatin1());
    }

private:
    AppTestServices &services_;
    std::vector<std::unique_ptr<QTemporaryDir>> folders_;
};

class SettingsPagesTestSetup : public AppTestSetup {
    Q_OBJECT

protected:
    void registerExtras(QQmlEngine &engine, AppTestServices &services) override;
};

} // namespace quorvel
