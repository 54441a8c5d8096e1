/*
 * Keeps the templates of the current type filter, sorted newest lastModified first, and serves
 * them to QML as a singleton. Every change (filter, create, update, delete, replaced data) ends in
 * load, which picks the repository query for filterType_ and hands the fetch, with the generation
 * from beginLoad, to the base list. The QML-invokable methods start these tasks without awaiting
 * them.
 */
#include "presentation/templatelistnotifier.h"

#include "databaseevents.h"
#include "di/qmlscope.h"
#include "presentation/providers/templateproviders.h"

#include <QTimer>

#include <algorithm>

namespace quorvel {

TemplateListNotifier::TemplateListNotifier(
    std::shared_ptr<TemplateRepository> repository, const DatabaseEvents *events, QObject *parent)
    : RecordList(parent)
    , repository_(std::move(repository))
{
    reloadOn(events, &DatabaseEvents::dataReplaced);
    // Deferred to the next event loop pass, so the first load starts only after construction has
    // finished.
    QTimer::singleShot(0, this, [this] { load(); });
}

QCoro::Task<> TemplateListNotifier::load()
{
    const quint64 generation = beginLoad();
    QCoro::Task<QList<TemplateEntity>> fetch
        = filterType_ == TemplateType::all ? repository_->getAll() : repository_->getByType(filterType_);
    return finishLoad(generation, std::move(fetch));
}

void TemplateListNotifier::arrange(QList<TemplateEntity> &templates) const
{
    // Stable, so templates with equal lastModified keep the order the repository returned.
    std::stable_sort(templates.begin(), templates.end(),
        [](const TemplateEntity &a, const TemplateEntity &b) { return a.lastModified() > b.lastModified(); });
}

QCoro::Task<> TemplateListNotifier::filterByType(QString type)
{
    filterType_ = std::move(type);
    // Emitted before loading, so the filter property changes at once rather than after the fetch.
    Q_EMIT stateChanged();
    return load();
}

QCoro::Task<std::optional<QString>> TemplateListNotifier::createTemplate(TemplateEntity entity)
{
    return reloadAfter(repository_->create(std::move(entity)));
}

QCoro::Task<std::optional<QString>> TemplateListNotifier::updateTemplate(TemplateEntity entity)
{
    return reloadAfter(repository_->update(std::move(entity)));
}

QCoro::Task<std::optional<QString>> TemplateListNotifier::deleteTemplate(QString id)
{
    return reloadAfter(repository_->remove(std::move(id)));
}

void TemplateListNotifier::reload()
{
    load();
}

void TemplateListNotifier::setFilter(TemplateFilter::Value filter)
{
    filterByType(TemplateFilter::nameOf(filter));
}

void TemplateListNotifier::remove(const QString &id)
{
    deleteTemplate(id);
}

TemplateListNotifier *TemplateListNotifier::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlSingleton(engine, templateListProvider);
}

} // namespace quorvel
