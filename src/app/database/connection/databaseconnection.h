#pragma once

#include "databaseclock.h"
#include "error/appexception.h"

#include <QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <QRunnable>
#include <QString>
#include <QThreadPool>

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

namespace SQLite {
class Database;
}

namespace quorvel {

class StandardDirectories;

/// @brief The database file could not be opened or brought to the current schema. `damaged()`:
/// SQLite found it is not a database or is corrupt (the file is left as it is).
class DatabaseOpenError : public AppException {
public:
    DatabaseOpenError(QString path, QString reason, bool damaged)
        : AppException(QStringLiteral("Cannot open the database %1: %2").arg(path, reason))
        , path_(std::move(path))
        , reason_(std::move(reason))
        , damaged_(damaged)
    { }
    [[nodiscard]] QString path() const { return path_; }
    [[nodiscard]] QString reason() const { return reason_; }
    [[nodiscard]] bool damaged() const { return damaged_; }

private:
    QString path_;
    QString reason_;
    bool damaged_;
};

/// @brief One BEGIN IMMEDIATE … COMMIT on a connection; rolls back when left without commit().
/// `deferred`: BEGIN … COMMIT, which write-locks only the files it writes (BEGIN IMMEDIATE
/// write-locks every attached file).
class TransactionScope {
public:
    enum class Lock { immediate, deferred };
    explicit TransactionScope(SQLite::Database &db, Lock lock = Lock::immediate);
    ~TransactionScope();
    TransactionScope(const TransactionScope &) = delete;
    TransactionScope &operator=(const TransactionScope &) = delete;

    void commit();

private:
    SQLite::Database &db_;
    bool open_ = true;
};

/// @brief The application's SQLite connection, owned by one background worker thread.
///
/// Constructing it touches no file. The first statement opens the file (creating it), switches it to
/// WAL and migrates the schema; when that fails, the statement fails and the next one tries again.
/// Statements run one at a time in the order they were sent. A statement must not wait for another
/// one of the same connection (it would wait for itself).
class DatabaseConnection {
public:
    /// The file is "quorvel.sqlite" in the documents directory; SQLite's temporary files go to the
    /// platform's temporary directory.
    explicit DatabaseConnection(std::shared_ptr<StandardDirectories> directories, DatabaseClock clock = {});
    explicit DatabaseConnection(QString filePath, DatabaseClock clock = {});
    ~DatabaseConnection();
    DatabaseConnection(const DatabaseConnection &) = delete;
    DatabaseConnection &operator=(const DatabaseConnection &) = delete;

    /// The file the connection opens; empty when the platform has no documents directory.
    [[nodiscard]] QString filePath() const;

    /// Runs `fn(SQLite::Database &)` on the worker; the future carries its result or its exception.
    template <class F> auto run(F fn) -> QFuture<std::invoke_result_t<F, SQLite::Database &>>
    {
        using Result = std::invoke_result_t<F, SQLite::Database &>;
        auto promise = std::make_shared<QPromise<Result>>();
        QFuture<Result> future = promise->future();
        promise->start();
        post(makeJob([this, promise, fn = std::move(fn)]() mutable {
            const ThreadClockScope clockScope(&clock_);
            try {
                SQLite::Database &db = openedDatabase();
                const JobEnd end(db);
                if constexpr (std::is_void_v<Result>) {
                    fn(db);
                } else {
                    Result result = fn(db);
                    end.finish(); // whoever awaits the result finds the search index in step
                    promise->addResult(std::move(result));
                }
            } catch (...) {
                promise->setException(std::current_exception());
            }
            promise->finish();
        }));
        return future;
    }

    /// Like run(), inside one transaction that is rolled back when `fn` throws.
    template <class F> auto runInTransaction(F fn) -> QFuture<std::invoke_result_t<F, SQLite::Database &>>
    {
        using Result = std::invoke_result_t<F, SQLite::Database &>;
        return run([fn = std::move(fn)](SQLite::Database &db) mutable -> Result {
            TransactionScope transaction(db);
            if constexpr (std::is_void_v<Result>) {
                fn(db);
                transaction.commit();
            } else {
                Result result = fn(db);
                transaction.commit();
                return result;
            }
        });
    }

private:
    template <class Job> class Runnable final : public QRunnable {
    public:
        explicit Runnable(Job job)
            : job_(std::move(job))
        { }
        void run() override { job_(); }

    private:
        Job job_;
    };

    template <class Job> static QRunnable *makeJob(Job job) { return new Runnable<Job>(std::move(job)); }

    // Brings what is derived from the history (its search index) up to date with the job's writes,
    // whether the job ended normally or threw; never throws.
    class JobEnd {
    public:
        explicit JobEnd(SQLite::Database &db)
            : db_(db)
        { }
        ~JobEnd() { finish(); }
        JobEnd(const JobEnd &) = delete;
        JobEnd &operator=(const JobEnd &) = delete;
        void finish() const noexcept;

    private:
        SQLite::Database &db_;
    };

    void post(QRunnable *job);
    // Worker thread only.
    SQLite::Database &openedDatabase();

    std::shared_ptr<StandardDirectories> directories_;
    QString filePath_;
    DatabaseClock clock_;
    std::unique_ptr<SQLite::Database> db_;
    QThreadPool worker_;
};

} // namespace quorvel
