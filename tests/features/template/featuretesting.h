#pragma once

// A real database file per test and a way to wait for a task that may fail.

#include "appdatabase.h"
#include "connection/databaseconnection.h"
#include "databasetesting.h"

#include <QCoroTask>
#include <QSemaphore>
#include <QTemporaryDir>

#include <memory>

namespace quorvel::testing {

/// @brief A fresh database file in a temporary directory.
struct TestDatabase {
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> database;

    explicit TestDatabase(DatabaseClock clock = {})
        : database(std::make_shared<AppDatabase>(std::make_shared<DatabaseConnection>(
            dir.filePath(QStringLiteral("test.sqlite")), std::move(clock))))
    { }

    template <class F> auto run(F fn) { return await(database->run(std::move(fn))); }

    /// Keeps the database worker busy until `release` is released, so that statements sent
    /// meanwhile are all pending at once (no read can finish before the next one is sent).
    QFuture<void> holdWorker(QSemaphore &release)
    {
        return database->run([&release](SQLite::Database &) { release.acquire(); });
    }
};

template <class T> QCoro::Task<Settled<T>> settleTask(QCoro::Task<T> task)
{
    Settled<T> settled;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            settled.value.emplace();
        } else {
            T value = co_await task;
            settled.value.emplace(std::move(value));
        }
    } catch (...) {
        settled.error = std::current_exception();
    }
    co_return settled;
}

/// Runs the task to its end in a nested event loop; rethrows its failure.
template <class T> T awaitTask(QCoro::Task<T> task)
{
    Settled<T> settled = QCoro::waitFor(settleTask(std::move(task)));
    if (settled.error)
        std::rethrow_exception(settled.error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*settled.value);
}

} // namespace quorvel::testing
