/*
 * Turns the bootstrap into observable start-up state. The constructor takes any pending future
 * from its scope and defers initialise to the event loop. initialise awaits that future or starts
 * a fresh bootstrap, and reports each outcome through setState, which emits stateChanged. retry
 * drops the consumed future so that the next run bootstraps anew.
 */
#include "appinitnotifier.h"

#include "boxtypes.h"
#include "connection/databaseconnection.h"
#include "error/appexception.h"

#include <QCoroFuture>
#include <QPointer>
#include <QTimer>

namespace quorvel {

AppInitState AppInitState::copyWith(AppInitStatus::Value newStatus, Patch patch) const
{
    AppInitState copy = *this;
    copy.status = newStatus;
    // clearError takes precedence over a supplied message, and a patch without a result keeps the
    // existing one.
    if (patch.clearError)
        copy.errorMessage.reset();
    else if (patch.errorMessage)
        copy.errorMessage = patch.errorMessage;
    if (patch.result)
        copy.result = std::move(patch.result);
    return copy;
}

AppInitNotifier::AppInitNotifier(ProviderContainer &scope)
    : scope_(scope)
    , pending_(*scope.read(bootstrapResultFutureProvider))
{
    // Deferring lets the creator connect to stateChanged before the first Loading state is
    // emitted.
    QTimer::singleShot(0, this, [this] { initialise(); });
}

void AppInitNotifier::setState(AppInitState state)
{
    state_ = std::move(state);
    Q_EMIT stateChanged();
}

void AppInitNotifier::retry()
{
    if (state_.status != AppInitStatus::Error)
        return;
    // The consumed future already holds the failure, so awaiting it again would only repeat the
    // error.
    pending_.reset();
    initialise();
}

QCoro::Task<void> AppInitNotifier::initialise()
{
    // The notifier may be destroyed while suspended on the future, so every resumption path checks
    // self before touching members.
    QPointer<AppInitNotifier> self(this);
    failure_ = Failure::None;
    failurePath_.clear();
    setState(state_.copyWith(AppInitStatus::Loading, {.clearError = true}));
    try {
        QFuture<AppBootstrapResult> future
            = pending_ ? *pending_ : startBootstrap(AppBootstrapper::servicesFrom(scope_));
        AppBootstrapResult result = co_await future;
        if (self)
            setState(state_.copyWith(AppInitStatus::Ready, {.result = std::move(result)}));
    } catch (const BoxLockedError &e) {
        if (self) {
            failure_ = Failure::DataInUse;
            setState(state_.copyWith(AppInitStatus::Error, {.errorMessage = errorText(e)}));
        }
    } catch (const DatabaseOpenError &e) {
        if (self) {
            // Only a damaged file gets its own kind; other open errors count as Other but still
            // record the path.
            failure_ = e.damaged() ? Failure::DatabaseDamaged : Failure::Other;
            failurePath_ = e.path();
            setState(state_.copyWith(AppInitStatus::Error, {.errorMessage = errorText(e)}));
        }
    } catch (const std::exception &e) {
        if (self) {
            failure_ = Failure::Other;
            setState(state_.copyWith(AppInitStatus::Error, {.errorMessage = errorText(e)}));
        }
    } catch (...) {
        if (self) {
            failure_ = Failure::Other;
            setState(
                state_.copyWith(AppInitStatus::Error, {.errorMessage = QStringLiteral("Unknown error")}));
        }
    }
}

} // namespace quorvel
