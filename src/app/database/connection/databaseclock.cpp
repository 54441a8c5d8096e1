/*
 * A thread-local pointer chooses the clock that currentTimeMs reads. Each scope restores the
 * pointer it replaced, so nested scopes unwind in order.
 */
#include "databaseclock.h"

#include <QDateTime>

namespace quorvel {

namespace {
thread_local const DatabaseClock *threadClock = nullptr;
}

qint64 currentTimeMs()
{
    // A null pointer or an empty function, such as the default {} clock, falls back to the system
    // time.
    if (threadClock != nullptr && *threadClock)
        return (*threadClock)();
    return QDateTime::currentMSecsSinceEpoch();
}

ThreadClockScope::ThreadClockScope(const DatabaseClock *clock)
    : previous_(threadClock)
{
    threadClock = clock;
}

ThreadClockScope::~ThreadClockScope()
{
    threadClock = previous_;
}

} // namespace quorvel
