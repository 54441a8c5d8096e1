#pragma once

#include "connection/databaseconnection.h"
#include "tables/schema.h"

#include <memory>

namespace quorvel {

/// @brief The application's database: the four tables on one lazily opened connection.
/// One instance per process, handed out by appDatabaseProvider.
class AppDatabase {
public:
    static constexpr int schemaVersion = schema::currentVersion;

    explicit AppDatabase(std::shared_ptr<DatabaseConnection> connection);
    ~AppDatabase();
    AppDatabase(const AppDatabase &) = delete;
    AppDatabase &operator=(const AppDatabase &) = delete;

    [[nodiscard]] DatabaseConnection &connection() const { return *connection_; }

    template <class F> auto run(F fn) { return connection_->run(std::move(fn)); }
    template <class F> auto runInTransaction(F fn) { return connection_->runInTransaction(std::move(fn)); }

    // The access objects (aIAppConfigDao(), apiConfigDao(), templateDao(), historyDao()) are
    // created here on first use and live as long as the database.

private:
    std::shared_ptr<DatabaseConnection> connection_;
};

} // namespace quorvel
