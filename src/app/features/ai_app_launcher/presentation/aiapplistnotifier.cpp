/*
 * Keeps the repository's watch of all apps for as long as the notifier lives. It turns each
 * emission into three views: the full list, the enabled apps in launcher order and the disabled
 * apps.
 */
#include "aiapplistnotifier.h"

#include "aiappproviders.h"
#include "di/qmlscope.h"

#include "aiapprepository.h"

#include <algorithm>
#include <iterator>

namespace quorvel {

AIAppListNotifier::AIAppListNotifier(std::shared_ptr<AIAppRepository> repository, QObject *parent)
    : RecordList(parent, true)
    , repository_(std::move(repository))
    , watch_(repository_->watchAllApps())
{
    connect(watch_.get(), &AIAppListWatch::appsChanged, this, [this](const QList<AIAppConfigModel> &apps) {
        // Disabled apps keep the order of the merged list, and only the enabled ones are
        // re-sorted.
        QList<AIAppConfigModel> disabled;
        std::copy_if(apps.cbegin(), apps.cend(), std::back_inserter(disabled),
            [](const AIAppConfigModel &app) { return !app.isEnabled; });
        enabled_.show(enabledAppsInOrder(apps));
        disabled_.show(std::move(disabled));
        // The full list replaces the records, ends loading and clears any earlier error.
        setRecords(apps, {.loading = false, .clearError = true});
    });
    connect(watch_.get(), &AIAppListWatch::failed, this,
        [this](const QString &message) { setState({.loading = false, .errorMessage = message}); });
}

AIAppListNotifier::~AIAppListNotifier() = default;

AIAppListNotifier *AIAppListNotifier::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlSingleton(engine, aIAppListProvider);
}

} // namespace quorvel
