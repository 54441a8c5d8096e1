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

    QFuture<void> holdWorker(QSemaphore &release) { return testing::holdWorker(*database, release); }
};

} // namespace quorvel::testing
