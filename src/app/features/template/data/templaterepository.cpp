/*
 * Adapts TemplateDao's futures to coroutine tasks over entities. Reads pass the DAO's future to
 * entitiesOf or entityOf, which await the rows and convert each with TemplateEntity::fromRow.
 * Writes build a full column record from the entity and await the DAO through completionOf,
 * dropping its result. An exception raised while awaiting leaves the task and reaches whoever
 * awaits it.
 */
#include "data/templaterepository.h"

#include "daos/templatedao.h"

#include <QCoroFuture>

namespace quorvel {

namespace {

// The task keeps the future until the rows arrive; the result list is sized once from the row
// count.
QCoro::Task<QList<TemplateEntity>> entitiesOf(QFuture<QList<PromptTemplate>> future)
{
    const QList<PromptTemplate> rows = co_await future;
    QList<TemplateEntity> entities;
    entities.reserve(rows.size());
    for (const PromptTemplate &row : rows)
        entities.append(TemplateEntity::fromRow(row));
    co_return entities;
}

QCoro::Task<std::optional<TemplateEntity>> entityOf(QFuture<std::optional<PromptTemplate>> future)
{
    const std::optional<PromptTemplate> row = co_await future;
    // An absent row maps to nullopt, not to an empty entity, so callers can tell a missing id from
    // an empty template.
    if (!row)
        co_return std::nullopt;
    co_return TemplateEntity::fromRow(*row);
}

// Whatever value the DAO's future carries is dropped; only completion or failure reaches the
// caller.
template <class T> QCoro::Task<void> completionOf(QFuture<T> future)
{
    co_await future;
}

} // namespace

TemplateRepository::TemplateRepository(std::shared_ptr<TemplateDao> dao)
    : dao_(std::move(dao))
{ }

QCoro::Task<QList<TemplateEntity>> TemplateRepository::getAll() const
{
    return entitiesOf(dao_->getAllTemplates());
}

QCoro::Task<QList<TemplateEntity>> TemplateRepository::getByType(QString type) const
{
    return entitiesOf(dao_->getTemplatesByType(std::move(type)));
}

QCoro::Task<std::optional<TemplateEntity>> TemplateRepository::getById(QString id) const
{
    return entityOf(dao_->getTemplateById(std::move(id)));
}

namespace {

// Every column of the entity; an update drops the ones it must not touch.
PromptTemplatesCompanion recordOf(const TemplateEntity &entity)
{
    PromptTemplatesCompanion record;
    record.id = entity.id();
    record.name = entity.name();
    record.content = entity.content();
    record.templateType = entity.templateType();
    record.description = entity.description();
    record.author = entity.author();
    record.version = entity.version();
    record.isBuiltin = entity.isBuiltin();
    record.lastModified = entity.lastModified();
    record.createdAt = entity.createdAt();
    return record;
}

} // namespace

QCoro::Task<void> TemplateRepository::create(TemplateEntity entity) const
{
    return completionOf(dao_->insertTemplate(recordOf(entity)));
}

QCoro::Task<void> TemplateRepository::update(TemplateEntity entity) const
{
    // isBuiltin and createdAt stay as stored; whether a row changed is of no interest here.
    PromptTemplatesCompanion record = recordOf(entity);
    // Resetting these two leaves them out of the update, so an edit cannot make a user template
    // built-in or move its creation time.
    record.isBuiltin.reset();
    record.createdAt.reset();
    return completionOf(dao_->updateTemplate(std::move(record)));
}

QCoro::Task<void> TemplateRepository::remove(QString id) const
{
    return completionOf(dao_->deleteTemplate(std::move(id)));
}

} // namespace quorvel
