#pragma once

// A real database file per test, and reading back what SQLite holds.

#include "appdatabase.h"
#include "asynctesting.h"
#include "connection/databaseconnection.h"
#include "databaseproviders.h"

#include <QFile>
#include <QFuture>
#include <QSemaphore>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <atomic>
#include <memory>
#include <vector>

namespace quorvel::test {

/// @brief A fresh database file in a temporary directory. The database's clock (insert and upgrade
/// times) stands still at `now` until a test moves it.
struct TemporaryDatabase {
    /// `unopenable`: the file cannot be created, so every statement fails.
    enum class File { usable, unopenable };

    QTemporaryDir dir;
    std::atomic<qint64> now {1'700'000'000'000};
    std::shared_ptr<AppDatabase> database;

    explicit TemporaryDatabase(File file = File::usable)
        : database(std::make_shared<AppDatabase>(
            std::make_shared<DatabaseConnection>(filePath(file), [this] { return now.load(); })))
    { }

    template <class F> auto run(F fn) { return await(database->run(std::move(fn))); }

    /// Keeps the database worker busy until `release` is released, so that statements sent
    /// meanwhile are all pending at once (no read can finish before the next one is sent).
    QFuture<void> holdWorker(QSemaphore &release)
    {
        return database->run([&release](SQLite::Database &) { release.acquire(); });
    }

    /// A provider scope that reads this database, with `more` overrides.
    [[nodiscard]] std::unique_ptr<ProviderContainer> scope(std::vector<ProviderOverride> more = {}) const
    {
        more.push_back(overrideWithValue(appDatabaseProvider, database));
        return std::make_unique<ProviderContainer>(std::move(more));
    }

    /// Renames a table behind the application's back, so that statements on it fail (and, renamed
    /// back, work again).
    void renameTable(const char *from, const char *to)
    {
        run([=](SQLite::Database &db) {
            db.exec(QStringLiteral("ALTER TABLE \"%1\" RENAME TO \"%2\"")
                        .arg(QLatin1String(from), QLatin1String(to))
                        .toStdString());
        });
    }

private:
    QString filePath(File file)
    {
        if (file == File::usable)
            return dir.filePath(QStringLiteral("test.sqlite"));
        QFile blocker(dir.filePath(QStringLiteral("blocker")));
        blocker.open(QIODevice::WriteOnly);
        return dir.filePath(QStringLiteral("blocker/test.sqlite"));
    }
};

// Key texts of the tests' own cipher services; nothing real is encrypted with them.
inline const QString testKeyText = QStringLiteral("records-test-key-text");
inline const QString otherKeyText = QStringLiteral("another-test-key-text");

/// The stored "api_key" column of a row, as SQLite holds it.
inline QString storedApiKey(TemporaryDatabase &db, const QString &id)
{
    return db.run([id](SQLite::Database &sql) {
        SQLite::Statement statement(sql, "SELECT api_key FROM api_configs WHERE id = ?");
        statement.bind(1, id.toStdString());
        return statement.executeStep() ? QString::fromStdString(statement.getColumn(0).getString())
                                       : QString();
    });
}

/// The ids of records in their order (entities have id(), table rows an id field).
template <class Records> QStringList idsOf(const Records &records)
{
    QStringList ids;
    for (const auto &record : records) {
        if constexpr (requires { record.id(); })
            ids << record.id();
        else
            ids << record.id;
    }
    return ids;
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

} // namespace quorvel::test
