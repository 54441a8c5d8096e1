#pragma once

#include "appdatabase.h"
#include "connection/databaseconnection.h"
#include "databasetesting.h"
#include "error/appexception.h"

#include <QCoroTask>
#include <QTemporaryDir>

#include <atomic>
#include <memory>

namespace quorvel::testing {

// Key texts of the tests' own cipher services; nothing real is encrypted with them.
inline const QString testKeyText = QStringLiteral("records-test-key-text");
inline const QString otherKeyText = QStringLiteral("another-test-key-text");

/// @brief A database in a temporary file whose insert times come from `now`.
struct TemporaryDatabase {
    QTemporaryDir dir;
    std::atomic<qint64> now {1'700'000'000'000};
    std::shared_ptr<AppDatabase> database;

    TemporaryDatabase()
        : database(std::make_shared<AppDatabase>(std::make_shared<DatabaseConnection>(
            dir.filePath(QStringLiteral("records.sqlite")), [this] { return now.load(); })))
    { }

    template <class F> auto run(F fn) { return await(database->run(std::move(fn))); }
};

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

} // namespace quorvel::testing
