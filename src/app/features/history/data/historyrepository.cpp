#include "data/historyrepository.h"

#include "daos/historydao.h"

#include <QCoroFuture>

namespace quorvel {

namespace {

QCoro::Task<QList<HistoryEntity>> entitiesOf(QFuture<QList<OptimizationHistory>> future)
{
    const QList<OptimizationHistory> rows = co_await future;
    QList<HistoryEntity> entities;
    entities.reserve(rows.size());
    for (const OptimizationHistory &row : rows)
        entities.append(HistoryEntity::fromRow(row));
    co_return entities;
}

QCoro::Task<std::optional<HistoryEntity>> entityOf(QFuture<std::optional<OptimizationHistory>> future)
{
    const std::optional<OptimizationHistory> row = co_await future;
    if (!row)
        co_return std::nullopt;
    co_return HistoryEntity::fromRow(*row);
}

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
    return entitiesOf(dao_->getAllHistories());
}

QCoro::Task<std::optional<HistoryEntity>> HistoryRepository::getById(QString id) const
{
    return entityOf(dao_->getHistoryById(std::move(id)));
}

QCoro::Task<void> HistoryRepository::create(HistoryEntity entity) const
{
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
