#pragma once

#include <QTimer>

#include <coroutine>

namespace quorvel {

/// @brief An awaitable that resumes the awaiting coroutine from the event loop, after the call
/// stack has unwound.
///
/// The pieces of one network chunk are handed from coroutine to coroutine (stream client, use case,
/// engine) without returning. Where the compiler does not turn those hand-overs into tail calls
/// (unoptimised builds, sanitisers), every piece deepens the stack until a large chunk overflows
/// it; a consumer that takes such a turn every few pieces keeps the stack flat.
struct EventLoopTurn {
    [[nodiscard]] bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiter) const
    {
        QTimer::singleShot(0, [waiter] { waiter.resume(); });
    }
    void await_resume() const noexcept { }
};

} // namespace quorvel
