/*
 * Wraps a provider container in a QObject for QML. It lazily derives the gate scope, a child
 * container whose database and settings box providers are overridden with the finished bootstrap's
 * result.
 */
#include "appscope.h"

#include "appdatabase.h"
#include "appinitnotifier.h"
#include "databaseproviders.h"
#include "settingsproviders.h"

#include <QQmlEngine>

namespace quorvel {

AppScope::AppScope(std::unique_ptr<ProviderContainer> container, QObject *parent)
    : QObject(parent)
    , container_(std::move(container))
{ }

AppScope::~AppScope()
{
    // The nested scope reads through this one: it must go first.
    delete gateScope_;
}

AppInitNotifier *AppScope::initNotifier() const
{
    auto notifier = container_->read(appInitProvider).get();
    // Stops QML from collecting the notifier, which the container's shared pointer owns.
    QQmlEngine::setObjectOwnership(notifier, QQmlEngine::CppOwnership);
    return notifier;
}

AppScope *AppScope::gateScope()
{
    if (gateScope_)
        return gateScope_;
    const auto &state = container_->read(appInitProvider)->state();
    // No scope is built until both hold, so callers can keep polling this until start-up
    // completes.
    if (state.status != AppInitStatus::Ready || !state.result)
        return nullptr;
    auto nested = std::make_unique<ProviderContainer>(
        std::vector<ProviderOverride> {overrideWithValue(appDatabaseProvider, state.result->database),
            overrideWithValue(settingsBoxProvider, state.result->settingsBox)},
        container_.get());
    gateScope_ = new AppScope(std::move(nested));
    QQmlEngine::setObjectOwnership(gateScope_, QQmlEngine::CppOwnership);
    return gateScope_;
}

} // namespace quorvel
