#pragma once

#include <QFuture>
#include <QFutureWatcher>

#include <coroutine>

namespace quorvel::detail {

/// @brief Awaits a QFuture and always resumes from the event loop, even when the future has already
/// finished, so a box call never completes (or undoes a failed write) before it returns to its caller.
template <class T> struct ResumeFromEventLoop {
    QFuture<T> future;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting)
    {
        auto *watcher = new QFutureWatcher<T>();
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, awaiting]() {
            watcher->deleteLater();
            awaiting.resume();
        });
        watcher->setFuture(future); // an already finished future still reports finished() later
    }
    T await_resume()
    {
        if constexpr (!std::is_void_v<T>)
            return future.result();
    }
};

template <class T> ResumeFromEventLoop<T> resumeFromEventLoop(QFuture<T> future)
{
    return {std::move(future)};
}

} // namespace quorvel::detail
