/*
 * Hands provider-container scopes to QML. registerQmlProvider fills one process-wide table of
 * name-to-reader functions, and object() looks a name up there and runs the reader against this
 * scope's container. gateScope() builds a nested container the first time it is asked after the
 * init notifier reports a ready result. In that container the database and settings-box providers
 * take the bootstrap's values, and every other provider is read through the parent container.
 */
#include "appscope.h"

#include "appdatabase.h"
#include "appinitnotifier.h"
#include "databaseproviders.h"
#include "settingsproviders.h"

#include "error/appexception.h"

#include <QHash>
#include <QQmlEngine>
#include <QtDebug>

namespace quorvel {

namespace {

// A function-local static, so the table exists on first use whichever registration runs first;
// every scope, root or nested, shares it.
QHash<QString, QmlProviderReader> &qmlProviders()
{
    static QHash<QString, QmlProviderReader> providers;
    return providers;
}

} // namespace

void registerQmlProvider(const QString &name, QmlProviderReader reader)
{
    // insert replaces any earlier reader registered under the same name.
    qmlProviders().insert(name, std::move(reader));
}

AppScope::AppScope(std::unique_ptr<ProviderContainer> container, QObject *parent)
    : QObject(parent), container_(std::move(container))
{
}

AppScope::~AppScope()
{
    // The nested scope reads through this one: it must go first.
    delete gateScope_;
}

AppInitNotifier *AppScope::initNotifier() const
{
    auto notifier = container_->read(appInitProvider).get();
    // The container keeps the notifier; CppOwnership stops the QML engine's garbage collector from
    // deleting it.
    QQmlEngine::setObjectOwnership(notifier, QQmlEngine::CppOwnership);
    return notifier;
}

AppScope *AppScope::gateScope()
{
    if (gateScope_)
        return gateScope_;
    const auto &state = container_->read(appInitProvider)->state();
    // Nothing is cached on this path, so a QML caller can ask again once start-up finishes.
    if (state.status != AppInitState::Status::ready || !state.result)
        return nullptr;
    auto nested = std::make_unique<ProviderContainer>(
        std::vector<ProviderOverride>{overrideWithValue(appDatabaseProvider, state.result->database),
                                      overrideWithValue(settingsBoxProvider, state.result->settingsBox)},
        container_.get());
    // No Qt parent: the destructor deletes the nested scope itself, before this scope's container
    // goes away.
    gateScope_ = new AppScope(std::move(nested));
    QQmlEngine::setObjectOwnership(gateScope_, QQmlEngine::CppOwnership);
    return gateScope_;
}

} // namespace quorvel

namespace quorvel {

QObject *AppScope::object(const QString &providerName) const
{
    const auto reader = qmlProviders().constFind(providerName);
    if (reader == qmlProviders().constEnd()) {
        qWarning().noquote() << "No provider named" << providerName << "is readable from QML";
        return nullptr;
    }
    try {
        // The reader may throw when the provider cannot be built in this scope; that becomes a
        // warning and a null result.
        QObject *value = (*reader)(*container_);
        QQmlEngine::setObjectOwnership(value, QQmlEngine::CppOwnership);
        return value;
    } catch (const std::exception &e) {
        qWarning().noquote() << "Cannot read" << providerName << ":" << errorText(e);
        return nullptr;
    }
}

} // namespace quorvel
