#pragma once

#include "box.h"
#include "boxstore.h"

#include <QByteArray>
#include <QCoroTask>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <exception>
#include <optional>
#include <stdexcept>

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

/// The message of the BoxError that `task` fails with, or an empty text when it succeeds.
template <class T> QString boxErrorOf(QCoro::Task<T> task)
{
    try {
        awaitTask(std::move(task));
    } catch (const BoxError &error) {
        return error.message();
    }
    return {};
}

inline std::shared_ptr<Box> openBox(BoxStore &store, const QString &name)
{
    return awaitTask(store.openBox(name));
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

/// A frame built by hand from its fields, for files the application would not write.
QByteArray handFrame(const QByteArray &keyAndValue);

/// Little-endian bytes of a 32-bit number.
QByteArray le32(quint32 value);

} // namespace quorvel::test
