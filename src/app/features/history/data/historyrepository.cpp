/*
 * Wraps each HistoryDao future in a QCoro task so callers can co_await history operations, turning
 * stored rows into HistoryEntity values on the way out and entities into companions on the way in.
 * List reads convert inside a synchronous continuation on the future, single reads convert after
 * the await, and writes only report completion. Nothing here catches a failure, so it reaches
 * whoever awaits the task.
 */
#include "data/historyrepository.h"

#include "daos/historydao.h"

#include <QCoroFuture>

namespace quorvel {

namespace {

// Reserves once for the whole result so the append loop does not reallocate; an empty input gives
// an empty list.
QList<HistoryEntity> toEntities(const QList<OptimizationHistory> &rows)
{
    QList<HistoryEntity> entities;
    entities.reserve(rows.size());
    for (const OptimizationHistory &row : rows)
        entities.append(HistoryEntity::fromRow(row));
    return entities;
}

// Coroutine parameters are moved into the coroutine frame, so the future stays alive across the
// suspension.
QCoro::Task<QList<HistoryEntity>> awaitEntities(QFuture<QList<HistoryEntity>> future)
{
    QList<HistoryEntity> entities = co_await future;
    co_return entities;
}

// A missing row becomes nullopt rather than an error; a failed query instead throws at the
// co_await.
QCoro::Task<std::optional<HistoryEntity>> entityOf(QFuture<std::optional<OptimizationHistory>> future)
{
    const std::optional<OptimizationHistory> row = co_await future;
    if (!row)
        co_return std::nullopt;
    co_return HistoryEntity::fromRow(*row);
}

// The task ends when the write does, and a failed write surfaces at the co_await.
QCoro::Task<void> completionOf(QFuture<void> future)
{
    co_await future;
}

} // namespace

HistoryRepository::HistoryRepository(std::shared_ptr<HistoryDao> dao)
    : dao_(std::move(dao))
{ }

QCoro::Task<QList<HistoryEntity>> HistoryRepository::getAll() const
{
    // Converted on the database worker as soon as the rows are read: with tens of thousands of
    // records the conversion would otherwise hold up the UI thread.
    return awaitEntities(dao_->getAllHistories().then(QtFuture::Launch::Sync, toEntities));
}

QCoro::Task<QList<HistoryEntity>> HistoryRepository::getRecent(qsizetype count) const
{
    // Same conversion path as getAll, so the first page also arrives already converted.
    return awaitEntities(dao_->getRecentHistories(count).then(QtFuture::Launch::Sync, toEntities));
}

QCoro::Task<std::optional<HistoryEntity>> HistoryRepository::getById(QString id) const
{
    return entityOf(dao_->getHistoryById(std::move(id)));
}

QCoro::Task<void> HistoryRepository::create(HistoryEntity entity) const
{
    // The entity is turned into an insert companion before the DAO sees it.
    return completionOf(dao_->insertHistory(entity.toCompanion()));
}

QCoro::Task<void> HistoryRepository::remove(QString id) const
{
    return completionOf(dao_->deleteHistory(std::move(id)));
}

QCoro::Task<void> HistoryRepository::deleteAll() const
{
    return completionOf(dao_->deleteAllHistories());
}

} // namespace quorvel
