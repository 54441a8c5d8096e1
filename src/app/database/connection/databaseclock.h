#pragma once

#include <QtGlobal>

#include <functional>

namespace quorvel {

/// Milliseconds since the Unix epoch. A connection may be given its own, so tests can move time.
using DatabaseClock = std::function<qint64()>;

/// The time the database layer writes by itself (insert and upgrade times): the clock of the
/// connection whose worker runs the caller, or the system clock elsewhere.
[[nodiscard]] qint64 currentTimeMs();

/// @brief Makes `clock` the one `currentTimeMs()` reads on this thread while the scope lives.
class ThreadClockScope {
public:
    explicit ThreadClockScope(const DatabaseClock *clock);
    ~ThreadClockScope();
    ThreadClockScope(const ThreadClockScope &) = delete;
    ThreadClockScope &operator=(const ThreadClockScope &) = delete;

private:
    const DatabaseClock *previous_;
};

} // namespace quorvel
