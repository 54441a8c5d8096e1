/*
 * Keeps the configuration list in step with the repository. load fetches every configuration and
 * hands them to the base list together with the generation number that beginLoad gave out, and
 * arrange orders them newest first. Each change goes to the repository and reloads the list
 * through reloadAfter, and a dataReplaced event from the database reloads it as well.
 */
#include "apiconfiglistnotifier.h"

#include "apiconfigproviders.h"
#include "di/qmlscope.h"

#include "apiconfigrepository.h"
#include "databaseevents.h"

#include <QTimer>

#include <algorithm>

namespace quorvel {

ApiConfigListNotifier::ApiConfigListNotifier(
    std::shared_ptr<const ApiConfigRepository> repository, const DatabaseEvents *events, QObject *parent)
    : RecordList(parent)
    , repository_(std::move(repository))
{
    reloadOn(events, &DatabaseEvents::dataReplaced);
    // The first load waits for the event loop's next pass, so it never runs inside the constructor
    // and the creator can connect to the list first; the returned task is not kept.
    QTimer::singleShot(0, this, [this] { load(); });
}

ApiConfigListNotifier::~ApiConfigListNotifier() = default;

QCoro::Task<> ApiConfigListNotifier::load()
{
    const quint64 generation = beginLoad();
    return finishLoad(generation, repository_->getAll());
}

void ApiConfigListNotifier::arrange(QList<ApiConfigEntity> &configs) const
{
    // stable_sort keeps ties in the repository's order: createdAt 5, 9, 5 becomes 9, 5, 5, with
    // the two fives in the order they came.
    std::stable_sort(configs.begin(), configs.end(),
        [](const ApiConfigEntity &a, const ApiConfigEntity &b) { return a.createdAt() > b.createdAt(); });
}

QCoro::Task<std::optional<QString>> ApiConfigListNotifier::createConfig(const ApiConfigEntity &config)
{
    return reloadAfter(repository_->create(config));
}

QCoro::Task<std::optional<QString>> ApiConfigListNotifier::updateConfig(
    const ApiConfigEntity &config, const std::optional<QString> &newApiKey)
{
    return reloadAfter(repository_->update(config, newApiKey));
}

QCoro::Task<std::optional<QString>> ApiConfigListNotifier::deleteConfig(const QString &id)
{
    return reloadAfter(repository_->remove(id));
}

QCoro::Task<std::optional<QString>> ApiConfigListNotifier::toggleEnabled(const QString &id)
{
    return reloadAfter(repository_->toggleEnabled(id));
}

ApiConfigListNotifier *ApiConfigListNotifier::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlSingleton(engine, apiConfigListProvider);
}

} // namespace quorvel
