#pragma once

#include "data/templateentity.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace quorvel {

class TemplateDao;

/// @brief Templates as entities over TemplateDao. Database failures reach the caller unchanged.
class TemplateRepository {
public:
    explicit TemplateRepository(std::shared_ptr<TemplateDao> dao);

    /// Unsorted.
    [[nodiscard]] QCoro::Task<QList<TemplateEntity>> getAll() const;
    /// Unsorted.
    [[nodiscard]] QCoro::Task<QList<TemplateEntity>> getByType(QString type) const;
    [[nodiscard]] QCoro::Task<std::optional<TemplateEntity>> getById(QString id) const;
    /// Inserts all ten fields as the entity holds them; a taken id fails.
    [[nodiscard]] QCoro::Task<void> create(TemplateEntity entity) const;
    /// Writes every field except isBuiltin and createdAt; a missing id does nothing.
    [[nodiscard]] QCoro::Task<void> update(TemplateEntity entity) const;
    /// A missing id does nothing.
    [[nodiscard]] QCoro::Task<void> remove(QString id) const;

private:
    std::shared_ptr<TemplateDao> dao_;
};

} // namespace quorvel
