/*
 * Forwards each template operation to the shared TemplateRepository. String and entity arguments
 * are moved through, and the repository's task is returned as it is, so results and exceptions are
 * the repository's own.
 */
#include "domain/templateusecases.h"

namespace quorvel {

TemplateUseCases::TemplateUseCases(std::shared_ptr<TemplateRepository> repository)
    : repository_(std::move(repository))
{ }

QCoro::Task<QList<TemplateEntity>> TemplateUseCases::getAll() const
{
    return repository_->getAll();
}

QCoro::Task<QList<TemplateEntity>> TemplateUseCases::getByType(QString type) const
{
    return repository_->getByType(std::move(type));
}

QCoro::Task<std::optional<TemplateEntity>> TemplateUseCases::getById(QString id) const
{
    return repository_->getById(std::move(id));
}

QCoro::Task<void> TemplateUseCases::create(TemplateEntity entity) const
{
    // Copies of an entity share one record, so moving it on passes only the shared pointer.
    return repository_->create(std::move(entity));
}

QCoro::Task<void> TemplateUseCases::update(TemplateEntity entity) const
{
    return repository_->update(std::move(entity));
}

QCoro::Task<void> TemplateUseCases::remove(QString id) const
{
    return repository_->remove(std::move(id));
}

} // namespace quorvel
