#pragma once

#include "di/providercontainer.h"

#include <QQmlEngine>

#include <functional>

namespace quorvel {

/// Gives the provider scope whose objects an engine's QML singletons are. The function is asked
/// at each singleton's first use (the application's scope exists only once start-up is ready) and
/// may answer null while none is available.
void setQmlScope(QQmlEngine &engine, std::function<ProviderContainer *()> scope);

/// The scope set for `engine`, or null.
[[nodiscard]] ProviderContainer *qmlScope(QQmlEngine *engine);

/// What a state holder's static `create()` returns: the provider's value in the engine's scope,
/// kept in C++ ownership. Null, with a warning, when the engine has no scope yet or the value
/// cannot be built there.
[[nodiscard]] QObject *qmlSingletonObject(
    QQmlEngine *engine, const char *providerName, const std::function<QObject *(ProviderContainer &)> &read);

template <class T> [[nodiscard]] T *qmlSingleton(QQmlEngine *engine, const Provider<T> &provider)
{
    return static_cast<T *>(qmlSingletonObject(engine, provider.name, [&provider](ProviderContainer &scope) {
        return static_cast<QObject *>(scope.read(provider).get());
    }));
}

} // namespace quorvel
