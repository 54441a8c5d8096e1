/*
 * Gives the screens a layer over HistoryRepository in which every call forwards to the shared
 * repository and returns its task unchanged, so results, empty answers and failures reach the
 * caller exactly as the repository produces them. It offers no create.
 */
#include "domain/historyusecases.h"

namespace quorvel {

HistoryUseCases::HistoryUseCases(std::shared_ptr<HistoryRepository> repository)
    : repository_(std::move(repository))
{ }

QCoro::Task<QList<HistoryEntity>> HistoryUseCases::getAll() const
{
    return repository_->getAll();
}

QCoro::Task<QList<HistoryEntity>> HistoryUseCases::getRecent(qsizetype count) const
{
    return repository_->getRecent(count);
}

QCoro::Task<std::optional<HistoryEntity>> HistoryUseCases::getById(QString id) const
{
    return repository_->getById(std::move(id));
}

QCoro::Task<void> HistoryUseCases::remove(QString id) const
{
    return repository_->remove(std::move(id));
}

QCoro::Task<void> HistoryUseCases::deleteAll() const
{
    return repository_->deleteAll();
}

} // namespace quorvel
