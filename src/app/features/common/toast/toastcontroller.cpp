/*
 * Keeps one ToastState and changes it only through setState, which stores the new state, starts
 * the timer of a notice that has just become current and emits stateChanged when the state
 * differs. The show methods go through addRequest, which makes a request current when nothing is
 * shown and otherwise queues it. Both dismiss and the timer's callback use withCurrentDismissed,
 * which puts the head of the queue on screen. Progress notices also keep their value in
 * progressMap under their id.
 */
#include "toastcontroller.h"

#include "di/qmlscope.h"
#include "toastproviders.h"

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {

// NaN fails every comparison, so std::clamp would return it unchanged; it becomes 0 instead. Other
// values are pinned to 0..1, e.g. 1.7 gives 1.0 and -0.2 gives 0.0.
double clampProgress(double progress)
{
    return std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0);
}

} // namespace

ToastController::ToastController(std::shared_ptr<ToastTimer> timer, QObject *parent)
    : QObject(parent)
    , timer_(std::move(timer))
{ }

ToastController::~ToastController()
{
    // The timer is shared and its callback captures this, so the pending timeout is dropped before
    // the controller goes away.
    timer_->cancel();
}

void ToastController::showSuccess(const QString &message)
{
    show({.type = ToastType::Success, .message = message});
}

void ToastController::showInfo(const QString &message)
{
    show({.type = ToastType::Info, .message = message});
}

void ToastController::showWarning(const QString &message)
{
    show({.type = ToastType::Warning, .message = message});
}

void ToastController::showError(const QString &message)
{
    // Only errors set a duration (4000 ms); the others leave it empty and get the 2500 ms default.
    show({.type = ToastType::Error, .message = message, .duration = errorDuration});
}

void ToastController::showAction(const QString &message, ToastAction action, ToastType::Value type,
    std::optional<std::chrono::milliseconds> duration)
{
    show({.type = type, .message = message, .duration = duration, .primaryAction = std::move(action)});
}

void ToastController::showActionNotice(
    const QString &message, const QString &actionLabel, int durationMs, const QJSValue &onPressed)
{
    // Each call makes a new ToastAction with its own callback pointer, so two notices built from
    // the same arguments still compare unequal. A non-function onPressed gives a button that does
    // nothing.
    showAction(message,
        ToastAction(actionLabel,
            [onPressed]() mutable {
                if (onPressed.isCallable())
                    onPressed.call();
            }),
        ToastType::Normal, std::chrono::milliseconds(durationMs));
}

void ToastController::showProgress(const QString &id, const QString &message, double progress)
{
    const double value = clampProgress(progress);
    // Copied so that setState can still compare against the old state.
    auto progressMap = state_.progressMap;
    progressMap.insert(id, value);
    // The map entry and the request are published as one change.
    addRequest({.id = id,
                   .type = ToastType::Progress,
                   .message = message,
                   .duration = std::chrono::milliseconds::zero(),
                   .progress = value},
        state_.copyWith({.progressMap = std::move(progressMap)}));
}

void ToastController::updateProgress(const QString &id, double progress)
{
    const double value = clampProgress(progress);
    const auto matches = [&id](const ToastRequest &request) { return request.id == id; };
    // Only the current notice and the queue are searched, so an id that was already dismissed gets
    // no new map entry.
    const bool isCurrent = state_.current && matches(*state_.current);
    if (!isCurrent && std::none_of(state_.queue.cbegin(), state_.queue.cend(), matches))
        return; // already dismissed: keep no entry for it

    ToastState next = state_;
    next.progressMap.insert(id, value);
    if (isCurrent)
        next.current->progress = value;
    for (auto &request : next.queue) {
        if (matches(request))
            request.progress = value;
    }
    // The current notice is not replaced, so its timer is left running as it was.
    setState(std::move(next), false);
}

void ToastController::show(ToastRequest request)
{
    addRequest(std::move(request), state_);
}

void ToastController::addRequest(ToastRequest request, const ToastState &base)
{
    request.position = ToastPosition::top;
    if (base.current) {
        // The current notice and its timer are untouched; no limit, no de-duplication.
        auto queue = base.queue;
        queue.append(std::move(request));
        setState(base.copyWith({.queue = std::move(queue)}), false);
    } else {
        // Becoming current starts this notice's timer through setState, with its full duration.
        setState(base.copyWith({.current = std::move(request)}), true);
    }
}

void ToastController::dismiss(const std::optional<QString> &id)
{
    // The optionals compare by value, so a current notice without an id never matches a given id.
    // With nothing current and an empty queue, the state stays equal and no signal is sent.
    if (!id || (state_.current && state_.current->id == id)) {
        // Stopped first, so the old timeout cannot end the notice that replaces it.
        timer_->cancel();
        ToastState next = withCurrentDismissed();
        if (id)
            next.progressMap.remove(*id);
        setState(std::move(next), true);
        return;
    }
    // Every queued request with this id goes; the current notice and its timer stay.
    auto queue = state_.queue;
    queue.removeIf([&id](const ToastRequest &request) { return request.id == id; });
    auto progressMap = state_.progressMap;
    progressMap.remove(*id);
    setState(state_.copyWith({.queue = std::move(queue), .progressMap = std::move(progressMap)}), false);
}

void ToastController::dismissToast(const QVariant &id)
{
    if (id.isNull() || !id.isValid())
        dismiss();
    else
        dismiss(id.toString());
}

void ToastController::scheduleAutoDismiss(const ToastRequest &request)
{
    timer_->cancel();
    const auto span = request.effectiveDuration();
    if (span <= std::chrono::milliseconds::zero())
        return; // stays until dismissed
    timer_->start(span, [this] {
        // Cleared before setState, which may start a new timeout for the promoted notice.
        timer_->cancel();
        setState(withCurrentDismissed(), true);
    });
}

ToastState ToastController::withCurrentDismissed() const
{
    if (state_.queue.isEmpty())
        return state_.copyWith({.clearCurrent = true});
    auto queue = state_.queue;
    ToastRequest next = queue.takeFirst();
    return state_.copyWith({.current = std::move(next), .queue = std::move(queue)});
}

void ToastController::setState(ToastState next, bool currentReplaced)
{
    // ToastRequest equality ignores id and progress, so a change to only those fields shows up
    // here through progressMap.
    const bool changed = !(next == state_);
    state_ = std::move(next);
    if (currentReplaced && state_.current)
        scheduleAutoDismiss(*state_.current);
    if (changed)
        Q_EMIT stateChanged();
}

ToastController *ToastController::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlSingleton(engine, toastProvider);
}

} // namespace quorvel
