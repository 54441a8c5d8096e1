#pragma once

#include "connection/databaseconnection.h"
#include "tables/schema.h"

#include <memory>

namespace quorvel {

class AIAppConfigDao;
class ApiConfigDao;
class HistoryDao;
class TemplateDao;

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

    // The access objects, created on first use and kept as long as the database (UI thread only).
    [[nodiscard]] AIAppConfigDao &aIAppConfigDao();
    [[nodiscard]] ApiConfigDao &apiConfigDao();
    [[nodiscard]] TemplateDao &templateDao();
    [[nodiscard]] HistoryDao &historyDao();

private:
    std::shared_ptr<DatabaseConnection> connection_;
    std::unique_ptr<AIAppConfigDao> aIAppConfigDao_;
    std::unique_ptr<ApiConfigDao> apiConfigDao_;
    std::unique_ptr<TemplateDao> templateDao_;
    std::unique_ptr<HistoryDao> historyDao_;
};

} // namespace quorvel
