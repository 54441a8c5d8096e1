/*
 * Declares the screens' template operations over one TemplateRepository, with the same signatures
 * as the repository.
 */
#pragma once

#include "data/templaterepository.h"

#include <memory>

namespace quorvel {

/// @brief The template operations the screens use; each forwards to TemplateRepository unchanged.
class TemplateUseCases {
public:
    explicit TemplateUseCases(std::shared_ptr<TemplateRepository> repository);

    [[nodiscard]] QCoro::Task<QList<TemplateEntity>> getAll() const;
    [[nodiscard]] QCoro::Task<QList<TemplateEntity>> getByType(QString type) const;
    [[nodiscard]] QCoro::Task<std::optional<TemplateEntity>> getById(QString id) const;
    [[nodiscard]] QCoro::Task<void> create(TemplateEntity entity) const;
    [[nodiscard]] QCoro::Task<void> update(TemplateEntity entity) const;
    [[nodiscard]] QCoro::Task<void> remove(QString id) const;

private:
    // Shared ownership keeps the repository alive as long as these use cases exist.
    std::shared_ptr<TemplateRepository> repository_;
};

} // namespace quorvel
