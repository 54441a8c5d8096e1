#pragma once

#include "versioncheckstate.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QJSEngine;
class QQmlEngine;

namespace quorvel {

class Box;
class CheckVersionUseCase;
class UrlLauncher;

/// @brief The update check behind the home screen's automatic check and the about page's manual one.
///
/// A postponed version ("Remind me in 3 days") is kept in the box "version_update_state" and hides
/// that version from automatic checks for 72 hours; a forced check ignores the postponement. When
/// checks overlap, each sets the state as it finishes.
class VersionCheckNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(quorvel::VersionCheckStatus::Value status READ status NOTIFY stateChanged)
    /// The status before the latest change (screens react to the step from Loading).
    Q_PROPERTY(quorvel::VersionCheckStatus::Value previousStatus READ previousStatus NOTIFY stateChanged)
    Q_PROPERTY(quorvel::VersionCheckTrigger::Value triggeredBy READ triggeredBy NOTIFY stateChanged)
    Q_PROPERTY(bool hasVersionInfo READ hasVersionInfo NOTIFY stateChanged)
    Q_PROPERTY(qint64 versionCode READ versionCode NOTIFY stateChanged)
    Q_PROPERTY(QString versionName READ versionName NOTIFY stateChanged)
    Q_PROPERTY(QString downloadUrl READ downloadUrl NOTIFY stateChanged)
    Q_PROPERTY(QString updateMsg READ updateMsg NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(bool isIgnored READ isIgnored NOTIFY stateChanged)

public:
    /// The application's instance (the provider's value in the engine's scope), for QML.
    static VersionCheckNotifier *create(QQmlEngine *engine, QJSEngine *);

    /// Milliseconds since the epoch.
    using Clock = std::function<qint64()>;

    static constexpr qint64 ignorePeriodMs = 259'200'000; // 72 hours
    static constexpr qint64 dayMs = 86'400'000;

    /// `box` is the open "version_update_state" box.
    VersionCheckNotifier(std::shared_ptr<CheckVersionUseCase> useCase, std::shared_ptr<Box> box,
        std::shared_ptr<UrlLauncher> urlLauncher, Clock clock = {}, QObject *parent = nullptr);
    ~VersionCheckNotifier() override;

    [[nodiscard]] const VersionCheckState &state() const { return state_; }

    /// Completes when the state is final (hasUpdate, noUpdate, error, or idle for a postponed version).
    QCoro::Task<void> checkVersion(VersionCheckTrigger::Value trigger, bool forceCheck = false);
    /// Postpones the version in the state for 72 hours; nothing without a version info.
    void ignoreUpdate();
    /// The postponed version code and the whole days left (rounded up) while a postponement runs.
    [[nodiscard]] std::optional<std::pair<qint64, qint64>> getIgnoredUpdateInfo() const;

    /// Opens a download address in the browser, only when it is an http or https address the
    /// launcher can open; false otherwise. Never fails.
    bool openDownloadUrl(const QString &url);

    // For QML.
    Q_INVOKABLE void checkAutomatically();
    /// A manual check that shows the postponed version too.
    Q_INVOKABLE void checkManually();
    Q_INVOKABLE void ignore() { ignoreUpdate(); }
    /// {"versionCode": …, "daysRemaining": …} while a postponement runs, else an empty map.
    Q_INVOKABLE QVariantMap ignoredUpdateInfo() const;
    Q_INVOKABLE bool openDownload(const QString &url) { return openDownloadUrl(url); }

    [[nodiscard]] VersionCheckStatus::Value status() const { return state_.status; }
    [[nodiscard]] VersionCheckStatus::Value previousStatus() const { return previousStatus_; }
    [[nodiscard]] VersionCheckTrigger::Value triggeredBy() const { return state_.triggeredBy; }
    [[nodiscard]] bool hasVersionInfo() const { return state_.versionInfo != nullptr; }
    [[nodiscard]] qint64 versionCode() const
    {
        return state_.versionInfo ? state_.versionInfo->versionCode : 0;
    }
    [[nodiscard]] QString versionName() const
    {
        return state_.versionInfo ? state_.versionInfo->versionName : QString();
    }
    [[nodiscard]] QString downloadUrl() const
    {
        return state_.versionInfo ? state_.versionInfo->downloadUrl : QString();
    }
    [[nodiscard]] QString updateMsg() const
    {
        return state_.versionInfo ? state_.versionInfo->updateMsg : QString();
    }
    [[nodiscard]] QString errorMessage() const { return state_.errorMessage; }
    [[nodiscard]] bool isIgnored() const { return state_.isIgnored; }

Q_SIGNALS:
    void stateChanged();

private:
    struct Postponement {
        qint64 timestamp;
        qint64 versionCode;
    };

    static QCoro::Task<void> finishCheck(QPointer<VersionCheckNotifier> self,
        std::shared_ptr<CheckVersionUseCase> useCase, VersionCheckTrigger::Value trigger, bool forceCheck);
    void applyResult(const VersionCheckResult &result, VersionCheckTrigger::Value trigger, bool forceCheck);

    /// The stored postponement while it runs (both keys present and less than 72 hours old).
    [[nodiscard]] std::optional<Postponement> activePostponement() const;
    void setState(VersionCheckState next);

    std::shared_ptr<CheckVersionUseCase> useCase_;
    std::shared_ptr<Box> box_;
    std::shared_ptr<UrlLauncher> urlLauncher_;
    Clock clock_;
    VersionCheckState state_;
    VersionCheckStatus::Value previousStatus_ = VersionCheckStatus::Idle;
};

/// Whether a download address may be handed to the browser: a valid http or https URL with a host.
[[nodiscard]] bool isSafeDownloadUrl(const QUrl &url);

} // namespace quorvel
