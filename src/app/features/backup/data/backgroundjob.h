#pragma once

#include <QFuture>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <memory>
#include <type_traits>

namespace quorvel {

/// Runs `fn` on Qt's global thread pool. Unlike a bare QtConcurrent::run, the future keeps the
/// exception's own type (QtConcurrent wraps anything that is not a QException), so callers can
/// tell a format error from a data error after `co_await`.
template <class F> auto runInBackground(F fn) -> QFuture<std::invoke_result_t<F &>>
{
    using Result = std::invoke_result_t<F &>;
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    (void)QtConcurrent::run([promise, fn = std::move(fn)]() mutable {
        try {
            if constexpr (std::is_void_v<Result>)
                fn();
            else
                promise->addResult(fn());
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return future;
}

} // namespace quorvel
