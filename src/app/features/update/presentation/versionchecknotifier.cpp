/*
 * Drives the update check for QML. checkVersion sets the state to Loading; finishCheck then awaits
 * the use case, and applyResult maps its result onto a status. A postponement is two integers in
 * the box, the time it was set and the version code. ignoreUpdate writes them, and
 * activePostponement reads them back and treats them as running for 72 hours against the injected
 * clock. Every state change goes through setState, which keeps the previous status and emits
 * stateChanged.
 */
#include "versionchecknotifier.h"

#include "di/qmlscope.h"
#include "versioncheckproviders.h"

#include "box.h"
#include "checkversionusecase.h"
#include "error/appexception.h"
#include "platform/platformservices.h"
#include "settingskeys.h"

#include <QDateTime>
#include <QUrl>

namespace quorvel {

namespace {

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

// A stored value of another type counts as absent rather than breaking the check.
std::optional<qint64> storedInt(const Box &box, const char *name)
{
    try {
        return box.getOptionalInt(key(name));
    } catch (const BoxTypeError &) {
        return std::nullopt;
    }
}

} // namespace

bool isSafeDownloadUrl(const QUrl &url)
{
    // The scheme is lowercased, so "HTTPS" passes; an address without a host, such as "http:path",
    // is rejected.
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

VersionCheckNotifier::VersionCheckNotifier(std::shared_ptr<CheckVersionUseCase> useCase,
    std::shared_ptr<Box> box, std::shared_ptr<UrlLauncher> urlLauncher, Clock clock, QObject *parent)
    : QObject(parent)
    , useCase_(std::move(useCase))
    , box_(std::move(box))
    , urlLauncher_(std::move(urlLauncher))
    , clock_(clock ? std::move(clock) : Clock([] { return QDateTime::currentMSecsSinceEpoch(); }))
{
    // The initial state already reflects a postponement stored earlier that is still running.
    state_.isIgnored = activePostponement().has_value();
}

VersionCheckNotifier::~VersionCheckNotifier() = default;

std::optional<VersionCheckNotifier::Postponement> VersionCheckNotifier::activePostponement() const
{
    const std::optional<qint64> timestamp = storedInt(*box_, VersionUpdateKeys::ignoreTimestamp);
    const std::optional<qint64> version = storedInt(*box_, VersionUpdateKeys::ignoredVersion);
    // If either key is missing or holds another type, there is no postponement.
    if (!timestamp || !version)
        return std::nullopt;
    // The postponement ends at exactly 72 hours: set at T, it is still running at T + 259,199,999
    // and gone at T + 259,200,000.
    if (clock_() - *timestamp >= ignorePeriodMs)
        return std::nullopt;
    return Postponement {*timestamp, *version};
}

QCoro::Task<void> VersionCheckNotifier::checkVersion(VersionCheckTrigger::Value trigger, bool forceCheck)
{
    // Loading is set synchronously, before any await, so screens see the step into Loading at
    // once.
    setState(state_.copyWith(VersionCheckStatus::Loading, {.triggeredBy = trigger}));
    // The coroutine gets a guarded pointer and its own copy of the use-case pointer, so it does
    // not rely on the notifier still existing after the await.
    return finishCheck(QPointer(this), useCase_, trigger, forceCheck);
}

QCoro::Task<void> VersionCheckNotifier::finishCheck(QPointer<VersionCheckNotifier> self,
    std::shared_ptr<CheckVersionUseCase> useCase, VersionCheckTrigger::Value trigger, bool forceCheck)
{
    VersionCheckResult result;
    try {
        QCoro::Task<VersionCheckResult> check = useCase->execute();
        VersionCheckResult checked = co_await check;
        result = std::move(checked);
    } catch (const std::exception &error) {
        result = VersionCheckResult::error(errorText(error));
    }
    // If the notifier was destroyed during the check, the result is dropped.
    if (self)
        self->applyResult(result, trigger, forceCheck);
}

void VersionCheckNotifier::applyResult(
    const VersionCheckResult &result, VersionCheckTrigger::Value trigger, bool forceCheck)
{
    if (result.hasUpdate && result.versionInfo) {
        // A forced check shows the update even while it is postponed.
        if (!forceCheck) {
            const std::optional<Postponement> postponed = activePostponement();
            // Only the postponed version code is hidden: with 41 postponed, a server reporting 42
            // still shows.
            if (postponed && postponed->versionCode == result.versionInfo->versionCode) {
                setState(state_.copyWith(VersionCheckStatus::Idle, {.isIgnored = true}));
                return;
            }
        }
        setState(state_.copyWith(VersionCheckStatus::HasUpdate,
            {.versionInfo = std::make_shared<const VersionInfo>(*result.versionInfo),
                .isIgnored = false,
                .triggeredBy = trigger}));
    } else if (!result.errorMessage) {
        // Neither an update nor an error means the own build is current, so a version shown
        // earlier is cleared.
        setState(state_.copyWith(VersionCheckStatus::NoUpdate, {.clearVersionInfo = true}));
    } else {
        setState(state_.copyWith(VersionCheckStatus::Error, {.errorMessage = *result.errorMessage}));
    }
}

void VersionCheckNotifier::ignoreUpdate()
{
    // Without a version in the state there is nothing to postpone.
    if (!state_.versionInfo)
        return;
    // Both keys in one write; nobody waits for it.
    (void)box_->putAll({{key(VersionUpdateKeys::ignoreTimestamp), BoxValue {clock_()}},
        {key(VersionUpdateKeys::ignoredVersion), BoxValue {state_.versionInfo->versionCode}}});
    // After postponing, the state returns to Idle, marked as ignored with a manual trigger.
    setState(state_.copyWith(
        VersionCheckStatus::Idle, {.isIgnored = true, .triggeredBy = VersionCheckTrigger::Manual}));
}

std::optional<std::pair<qint64, qint64>> VersionCheckNotifier::getIgnoredUpdateInfo() const
{
    const std::optional<Postponement> postponed = activePostponement();
    if (!postponed)
        return std::nullopt;
    const qint64 remaining = ignorePeriodMs - (clock_() - postponed->timestamp);
    // Days round up. One hour after postponing, 255,600,000 ms remain: 2 whole days plus a
    // remainder, so 3. Exactly 24 hours after, 172,800,000 ms remain, which gives 2.
    const qint64 days = remaining / dayMs + (remaining % dayMs > 0 ? 1 : 0);
    return std::pair {postponed->versionCode, days};
}

bool VersionCheckNotifier::openDownloadUrl(const QString &url)
{
    try {
        // Strict parsing makes a malformed address an invalid URL, which the check below rejects.
        const QUrl parsed(url, QUrl::StrictMode);
        // The address is checked before the launcher is asked; a missing launcher always gives
        // false.
        if (!urlLauncher_ || !isSafeDownloadUrl(parsed) || !urlLauncher_->canLaunch(parsed))
            return false;
        return urlLauncher_->launch(parsed);
    } catch (const std::exception &) {
        return false;
    }
}

// The task is not awaited; stateChanged reports its progress.
void VersionCheckNotifier::checkAutomatically()
{
    (void)checkVersion(VersionCheckTrigger::Auto);
}

void VersionCheckNotifier::checkManually()
{
    (void)checkVersion(VersionCheckTrigger::Manual, true);
}

QVariantMap VersionCheckNotifier::ignoredUpdateInfo() const
{
    const auto info = getIgnoredUpdateInfo();
    if (!info)
        return {};
    return {{QStringLiteral("versionCode"), info->first}, {QStringLiteral("daysRemaining"), info->second}};
}

void VersionCheckNotifier::setState(VersionCheckState next)
{
    // Recorded before the overwrite, so after Loading → HasUpdate, previousStatus reads Loading.
    previousStatus_ = state_.status;
    state_ = std::move(next);
    Q_EMIT stateChanged();
}

VersionCheckNotifier *VersionCheckNotifier::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlSingleton(engine, versionCheckProvider);
}

} // namespace quorvel
