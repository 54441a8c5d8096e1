#pragma once

#include <QCoroFuture>
#include <QCoroTask>
#include <QFuture>
#include <QSemaphore>
#include <QString>
#include <QStringList>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <exception>
#include <optional>
#include <type_traits>
#include <variant>

namespace quorvel::testing {

template <class T> struct Settled {
    std::optional<std::conditional_t<std::is_void_v<T>, std::monostate, T>> value;
    std::exception_ptr error;
};

// co_awaits the future the way application code does; catches here because QCoro::waitFor
// would never return from a coroutine that throws.
template <class T> QCoro::Task<Settled<T>> settle(QFuture<T> future)
{
    Settled<T> settled;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await future;
            settled.value.emplace();
        } else {
            settled.value.emplace(co_await future);
        }
    } catch (...) {
        settled.error = std::current_exception();
    }
    co_return settled;
}

/// Waits in a nested event loop for the statement's result; rethrows its exception.
template <class T> T await(QFuture<T> future)
{
    Settled<T> settled = QCoro::waitFor(settle(std::move(future)));
    if (settled.error)
        std::rethrow_exception(settled.error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*settled.value);
}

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

/// Keeps the database worker of `database` busy until `release` is released, so that statements
/// sent meanwhile are all pending at once (no read can finish before the next one is sent).
template <class Database> QFuture<void> holdWorker(Database &database, QSemaphore &release)
{
    return database.run([&release](SQLite::Database &) { release.acquire(); });
}

/// The failure's what() text, or an empty text when the statement succeeded.
template <class T> QString failureOf(QFuture<T> future)
{
    try {
        await(std::move(future));
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

inline QStringList queryTexts(SQLite::Database &db, const char *sql)
{
    QStringList texts;
    SQLite::Statement statement(db, sql);
    while (statement.executeStep())
        texts << QString::fromUtf8(statement.getColumn(0).getText());
    return texts;
}

inline QStringList tableNames(SQLite::Database &db)
{
    return queryTexts(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid");
}

inline QStringList columnNames(SQLite::Database &db, const QString &table)
{
    return queryTexts(
        db, ("SELECT name FROM pragma_table_info('" + table.toStdString() + "') ORDER BY cid").c_str());
}

inline int userVersion(SQLite::Database &db)
{
    return db.execAndGet("PRAGMA user_version").getInt();
}

} // namespace quorvel::testing
