/*
 * Passes each API configuration operation straight to the shared repository and returns its task
 * unchanged. Values, empty optionals and exceptions therefore reach the caller exactly as the
 * repository produces them. The repository is held through a pointer to const, and the use cases
 * keep no state of their own beyond it.
 */
#include "apiconfigusecases.h"

#include "apiconfigrepository.h"

namespace quorvel {

ApiConfigUseCases::ApiConfigUseCases(std::shared_ptr<const ApiConfigRepository> repository)
    : repository_(std::move(repository))
{ }

QCoro::Task<QList<ApiConfigEntity>> ApiConfigUseCases::getAll() const
{
    return repository_->getAll();
}

QCoro::Task<std::optional<ApiConfigEntity>> ApiConfigUseCases::getById(const QString &id) const
{
    return repository_->getById(id);
}

QCoro::Task<> ApiConfigUseCases::create(const ApiConfigEntity &config) const
{
    return repository_->create(config);
}

QCoro::Task<> ApiConfigUseCases::update(
    const ApiConfigEntity &config, const std::optional<QString> &newApiKey) const
{
    return repository_->update(config, newApiKey);
}

QCoro::Task<> ApiConfigUseCases::remove(const QString &id) const
{
    return repository_->remove(id);
}

QCoro::Task<> ApiConfigUseCases::toggleEnabled(const QString &id) const
{
    return repository_->toggleEnabled(id);
}

QCoro::Task<QString> ApiConfigUseCases::getDecryptedApiKey(const QString &id) const
{
    return repository_->getDecryptedApiKey(id);
}

} // namespace quorvel
