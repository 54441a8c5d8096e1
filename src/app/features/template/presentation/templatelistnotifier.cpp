#include "presentation/templatelistnotifier.h"

#include "di/qmlscope.h"
#include "presentation/providers/templateproviders.h"

#include "error/appexception.h"

#include <QTimer>
#include <QVariantMap>

#include <algorithm>

namespace quorvel {

TemplateListNotifier::TemplateListNotifier(std::shared_ptr<TemplateUseCases> useCases, QObject *parent)
    : QObject(parent)
    , useCases_(std::move(useCases))
{
    QTimer::singleShot(0, this, [this] { loadTemplates(); });
}

void TemplateListNotifier::setState(TemplateListState next)
{
    state_ = std::move(next);
    Q_EMIT stateChanged();
}

QCoro::Task<void> TemplateListNotifier::loadTemplates()
{
    const quint64 generation = ++loadGeneration_;
    setState(state_.copyWith({.isLoading = true, .clearError = true}));
    QCoro::Task<QList<TemplateEntity>> fetch = state_.filterType == TemplateType::all
        ? useCases_->getAll()
        : useCases_->getByType(state_.filterType);
    return finishLoad(QPointer(this), std::move(fetch), generation);
}

QCoro::Task<void> TemplateListNotifier::finishLoad(
    QPointer<TemplateListNotifier> self, QCoro::Task<QList<TemplateEntity>> fetch, quint64 generation)
{
    std::optional<QList<TemplateEntity>> loaded;
    QString failure;
    try {
        QList<TemplateEntity> templates = co_await fetch;
        std::stable_sort(
            templates.begin(), templates.end(), [](const TemplateEntity &a, const TemplateEntity &b) {
                return a.lastModified() > b.lastModified();
            });
        loaded = std::move(templates);
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    // A load started later owns the list now.
    if (!self || generation != self->loadGeneration_)
        co_return;
    if (loaded)
        self->setState(self->state_.copyWith({.templates = std::move(*loaded), .isLoading = false}));
    else
        self->setState(self->state_.copyWith({.isLoading = false, .errorMessage = failure}));
}

QCoro::Task<void> TemplateListNotifier::filterByType(QString type)
{
    setState(state_.copyWith({.filterType = std::move(type)}));
    return loadTemplates();
}

QCoro::Task<bool> TemplateListNotifier::reloadAfter(
    QPointer<TemplateListNotifier> self, QCoro::Task<void> operation)
{
    bool succeeded = false;
    try {
        co_await operation;
        succeeded = true;
    } catch (...) {
        if (self)
            self->setState(self->state_.copyWith({.errorMessage = errorText(std::current_exception())}));
    }
    if (!succeeded || !self)
        co_return succeeded;
    QCoro::Task<void> reload = self->loadTemplates();
    co_await reload;
    co_return true;
}

QCoro::Task<bool> TemplateListNotifier::createTemplate(TemplateEntity entity)
{
    return reloadAfter(QPointer(this), useCases_->create(std::move(entity)));
}

QCoro::Task<bool> TemplateListNotifier::updateTemplate(TemplateEntity entity)
{
    return reloadAfter(QPointer(this), useCases_->update(std::move(entity)));
}

QCoro::Task<bool> TemplateListNotifier::deleteTemplate(QString id)
{
    return reloadAfter(QPointer(this), useCases_->remove(std::move(id)));
}

void TemplateListNotifier::reload()
{
    loadTemplates();
}

void TemplateListNotifier::setFilter(TemplateFilter::Value filter)
{
    filterByType(TemplateFilter::nameOf(filter));
}

void TemplateListNotifier::remove(const QString &id)
{
    deleteTemplate(id);
}

QVariantList TemplateListNotifier::templatesForQml() const
{
    QVariantList list;
    list.reserve(state_.templates.size());
    for (const TemplateEntity &entity : state_.templates) {
        list.append(QVariantMap {
            {QStringLiteral("id"), entity.id()},
            {QStringLiteral("name"), entity.name()},
            {QStringLiteral("content"), entity.content()},
            {QStringLiteral("templateType"), entity.templateType()},
            {QStringLiteral("kind"), int(PromptKind::fromName(entity.templateType()))},
            {QStringLiteral("description"), entity.description()},
            {QStringLiteral("author"), entity.author()},
            {QStringLiteral("version"), entity.version()},
            {QStringLiteral("isBuiltin"), entity.isBuiltin()},
            {QStringLiteral("lastModified"), entity.lastModified()},
            {QStringLiteral("createdAt"), entity.createdAt()},
        });
    }
    return list;
}

TemplateListNotifier *TemplateListNotifier::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlSingleton(engine, templateListProvider);
}

} // namespace quorvel
