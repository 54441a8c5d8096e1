#pragma once

// Waiting for a task or a future from a test's plain code, failures included.

#include "error/appexception.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QEventLoop>
#include <QFuture>
#include <QString>
#include <QTimer>

#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace quorvel::test {

/// Runs the event loop until `task` finishes and returns its result or rethrows its failure.
/// (QCoro 0.8's waitFor never returns when the task throws.)
template <class T> T awaitTask(QCoro::Task<T> task, int timeoutMs = 20000)
{
    QEventLoop loop;
    bool done = false;
    std::exception_ptr failure;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
    auto runner = [&]() -> QCoro::Task<void> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await task;
                result = true;
            } else {
                result = co_await task;
            }
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto running = runner(); // the lambda outlives its coroutine: both live until this function returns
    if (!done) {
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!done)
        throw std::runtime_error("task did not finish in time");
    if (failure)
        std::rethrow_exception(failure);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}

/// co_awaits the future the way application code does.
template <class T> QCoro::Task<T> taskOf(QFuture<T> future)
{
    if constexpr (std::is_void_v<T>) {
        co_await future;
    } else {
        T value = co_await future;
        co_return value;
    }
}

/// Waits for the future's result (a database statement's, say); rethrows its exception.
template <class T> T await(QFuture<T> future)
{
    return awaitTask(taskOf(std::move(future)));
}

/// The failure's what() text, or an empty text when the future succeeded.
template <class T> QString failureOf(QFuture<T> future)
{
    try {
        await(std::move(future));
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

/// The message of the `Error` that `task` fails with, or an empty text when it succeeds.
template <class Error, class T> QString messageOf(QCoro::Task<T> task)
{
    try {
        awaitTask(std::move(task));
    } catch (const Error &error) {
        return error.message();
    }
    return {};
}

/// The message of the AppException that `task` fails with, or an empty text when it succeeds.
template <class T> QString appErrorOf(QCoro::Task<T> task)
{
    return messageOf<AppException>(std::move(task));
}

} // namespace quorvel::test
