/*
 * Maps each api_configs operation onto one AppDatabase::run call, whose future carries either the
 * lambda's result or the exception it throws. The lambdas capture the id or row by value, since
 * they run after the calling method has returned.
 */
#include "apiconfigdao.h"

#include "appdatabase.h"
#include "error/appexception.h"

#include <SQLiteCpp/Database.h>

namespace quorvel {

ApiConfigDao::ApiConfigDao(AppDatabase &database)
    : database_(database)
{ }

QFuture<std::vector<ApiConfig>> ApiConfigDao::getAllApiConfigs() const
{
    return database_.run([](SQLite::Database &db) { return selectRows<ApiConfig>(db); });
}

QFuture<std::optional<ApiConfig>> ApiConfigDao::getApiConfigById(const QString &id) const
{
    return database_.run([id](SQLite::Database &db) -> std::optional<ApiConfig> {
        std::vector<ApiConfig> rows = selectRows<ApiConfig>(db, QStringLiteral("WHERE id = ?"), id);
        if (rows.empty())
            return std::nullopt;
        // Moving out of the local vector hands the row to the optional without copying it.
        return std::move(rows.front());
    });
}

QFuture<qint64> ApiConfigDao::insertApiConfig(const ApiConfigsCompanion &row) const
{
    return database_.run([row](SQLite::Database &db) -> qint64 {
        insertRow(db, row);
        // This is SQLite's rowid of the row just inserted on this connection, not the value of the
        // row's id column.
        return db.getLastInsertRowid();
    });
}

QFuture<bool> ApiConfigDao::updateApiConfig(const ApiConfigsCompanion &row) const
{
    return database_.run([row](SQLite::Database &db) {
        // Without an id the update would have no row to aim at; refusing beats touching every row.
        if (!row.id)
            throw InvalidDataError(QStringLiteral("The field id is required for an update of api_configs"));
        return updateRows(db, row, QStringLiteral("id = ?"), *row.id) > 0;
    });
}

QFuture<int> ApiConfigDao::deleteApiConfig(const QString &id) const
{
    return database_.run(
        [id](SQLite::Database &db) { return deleteRows<ApiConfig>(db, QStringLiteral("id = ?"), id); });
}

} // namespace quorvel
