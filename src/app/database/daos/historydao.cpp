/*
 * Wraps each optimization_histories operation in one AppDatabase::run call. Listing goes through
 * the search index helpers, which first read sorted row ids and then whole records for those ids.
 * Single-row reads and writes use the generic row helpers directly. Exceptions thrown in a lambda,
 * such as InvalidDataError, reach the caller through the future.
 */
#include "historydao.h"

#include "appdatabase.h"
#include "error/appexception.h"
#include "search/historysearchindex.h"

#include <SQLiteCpp/Database.h>

namespace quorvel {

HistoryDao::HistoryDao(AppDatabase &database)
    : database_(database)
{ }

QFuture<QList<OptimizationHistory>> HistoryDao::getAllHistories() const
{
    // The -1 ends up as LIMIT -1 in newestIds' query, which SQLite reads as no limit, so every row
    // comes back.
    return getRecentHistories(-1);
}

QFuture<QList<OptimizationHistory>> HistoryDao::getRecentHistories(qsizetype count) const
{
    return database_.run([count](SQLite::Database &db) {
        // The order comes from the ids alone; whole rows are read only for those asked for.
        return *historysearch::recordsOf(db, *historysearch::newestIds(db, count));
    });
}

QFuture<std::optional<OptimizationHistory>> HistoryDao::getHistoryById(QString id) const
{
    return database_.run([id = std::move(id)](SQLite::Database &db) -> std::optional<OptimizationHistory> {
        auto rows = selectRows<OptimizationHistory>(db, QStringLiteral("WHERE id = ? LIMIT 1"), id);
        if (rows.empty())
            return std::nullopt;
        return std::move(rows.front());
    });
}

QFuture<void> HistoryDao::insertHistory(OptimizationHistoriesCompanion record) const
{
    return database_.run([record = std::move(record)](SQLite::Database &db) { insertRow(db, record); });
}

QFuture<void> HistoryDao::updateHistory(OptimizationHistoriesCompanion record) const
{
    return database_.run([record = std::move(record)](SQLite::Database &db) {
        if (!record.id)
            throw InvalidDataError(QStringLiteral("An update of optimization_histories needs the row's id"));
        // The count of changed rows is dropped, so an id that matches nothing still completes the
        // future normally.
        updateRows(db, record, QStringLiteral("id = ?"), *record.id);
    });
}

QFuture<void> HistoryDao::deleteHistory(QString id) const
{
    return database_.run([id = std::move(id)](SQLite::Database &db) {
        deleteRows<OptimizationHistory>(db, QStringLiteral("id = ?"), id);
    });
}

QFuture<void> HistoryDao::deleteAllHistories() const
{
    // Through the search index, which empties itself in one step.
    return database_.run([](SQLite::Database &db) { historysearch::deleteAllHistories(db); });
}

} // namespace quorvel
