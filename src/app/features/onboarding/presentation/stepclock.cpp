/*
 * Runs QML callbacks once after a delay, each on its own single-shot precise QTimer parented to
 * the clock. Each timer is kept in timers_ under an id from an increasing counter. Both the
 * timeout handler and cancel() take the entry out of the map before deleting the timer, so
 * whichever runs first does the cleanup and the other finds nothing.
 */
#include "stepclock.h"
#include "logging/logcategories.h"

#include <QTimer>

namespace quorvel {

StepClock::StepClock(QObject *parent)
    : QObject(parent)
{
    elapsed_.start();
}

StepClock::~StepClock() = default;

double StepClock::now() const
{
    return static_cast<double>(elapsed_.nsecsElapsed()) / 1e6;
}

int StepClock::schedule(int ms, const QJSValue &callback)
{
    const int id = nextId_++;
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    timers_.insert(id, timer);
    connect(timer, &QTimer::timeout, this, [this, id, callback]() mutable {
        // The entry is removed before the callback runs, so cancel(id) from inside the callback is
        // a no-op.
        if (QTimer *done = timers_.take(id))
            done->deleteLater();
        const QJSValue result = callback.call();
        if (result.isError())
            qCWarning(lcUi).noquote() << "StepClock callback failed:" << result.toString();
    });
    // Negative delays clamp to 0 and fire on the next timer pass.
    timer->start(std::max(0, ms));
    return id;
}

void StepClock::cancel(int id)
{
    if (QTimer *timer = timers_.take(id)) {
        timer->stop();
        timer->deleteLater();
    }
}

} // namespace quorvel
