#pragma once

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

namespace quorvel {

class Box;
class BoxStore;
class FakeUrlLauncher;
class OnboardingFlag;
class VersionCheckNotifier;
namespace test {
class FakeHttpServer;
}

/// @brief What the onboarding and update dialog tests drive: a flag over a real settings box in a
/// temporary folder, and a real version check against a local server with a recording launcher.
class OnboardingTestServices : public QObject {
    Q_OBJECT

public:
    explicit OnboardingTestServices(QObject *parent = nullptr);
    ~OnboardingTestServices() override;

    /// A flag over a fresh settings box; a boolean `hasSeen` is stored as "hasSeenOnboarding"
    /// first, anything else leaves the key absent.
    Q_INVOKABLE QObject *createFlag(const QVariant &hasSeen = QVariant());
    /// The stored "hasSeenOnboarding", or undefined while it is absent.
    Q_INVOKABLE QVariant storedHasSeen() const;

    /// A fresh version check whose server offers a newer version "3.0.0" (build 300) with
    /// `downloadUrl`; call checkManually() on it and wait for hasVersionInfo.
    Q_INVOKABLE QObject *createVersionCheck(const QString &downloadUrl);
    /// What the version check handed to the browser, in order.
    Q_INVOKABLE QStringList launchedUrls() const;
    /// The postponed version number in "version_update_state", or undefined.
    Q_INVOKABLE QVariant storedIgnoredVersion() const;

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<BoxStore> store_;
    std::shared_ptr<Box> settingsBox_;
    std::unique_ptr<OnboardingFlag> flag_;

    std::unique_ptr<QTemporaryDir> versionDir_;
    std::unique_ptr<BoxStore> versionStore_;
    std::shared_ptr<Box> versionBox_;
    std::unique_ptr<test::FakeHttpServer> server_;
    std::shared_ptr<FakeUrlLauncher> launcher_;
    std::unique_ptr<VersionCheckNotifier> versionCheck_;
};

} // namespace quorvel
