#include "aiapplistnotifier.h"

#include "aiappproviders.h"
#include "di/qmlscope.h"

#include "aiapprepository.h"

#include <algorithm>
#include <iterator>

namespace quorvel {

AIAppListState AIAppListState::copyWith(const Patch &patch) const
{
    AIAppListState next = *this;
    if (patch.apps)
        next.apps = *patch.apps;
    if (patch.isLoading)
        next.isLoading = *patch.isLoading;
    if (patch.clearError)
        next.errorMessage.reset();
    else if (patch.errorMessage)
        next.errorMessage = patch.errorMessage;
    return next;
}

AIAppListNotifier::AIAppListNotifier(std::shared_ptr<AIAppRepository> repository, QObject *parent)
    : QObject(parent)
    , repository_(std::move(repository))
    , watch_(repository_->watchAllApps())
{
    connect(watch_.get(), &AIAppListWatch::appsChanged, this, [this](const QList<AIAppConfigModel> &apps) {
        setState(state_.copyWith({.apps = apps, .isLoading = false, .clearError = true}));
    });
    connect(watch_.get(), &AIAppListWatch::failed, this, [this](const QString &message) {
        setState(state_.copyWith({.isLoading = false, .errorMessage = message}));
    });
}

AIAppListNotifier::~AIAppListNotifier() = default;

namespace {

QVariantList forQml(const QList<AIAppConfigModel> &apps)
{
    QVariantList values;
    values.reserve(apps.size());
    for (const AIAppConfigModel &app : apps)
        values.append(QVariant::fromValue(app));
    return values;
}

} // namespace

QVariantList AIAppListNotifier::appsForQml() const
{
    return forQml(state_.apps);
}

QVariantList AIAppListNotifier::enabledAppsForQml() const
{
    return forQml(enabledAppsInOrder(state_.apps));
}

QVariantList AIAppListNotifier::disabledAppsForQml() const
{
    QList<AIAppConfigModel> disabled;
    std::copy_if(state_.apps.cbegin(), state_.apps.cend(), std::back_inserter(disabled),
        [](const AIAppConfigModel &app) { return !app.isEnabled; });
    return forQml(disabled);
}

void AIAppListNotifier::setState(AIAppListState next)
{
    state_ = std::move(next);
    Q_EMIT stateChanged();
}

AIAppListNotifier *AIAppListNotifier::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlSingleton(engine, aIAppListProvider);
}

} // namespace quorvel
