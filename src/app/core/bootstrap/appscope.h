#pragma once

#include "di/providercontainer.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <type_traits>

namespace quorvel {

class AppInitNotifier;

/// Reads a QObject-valued provider from a scope, for QML.
using QmlProviderReader = std::function<QObject *(ProviderContainer &)>;

/// Makes a provider readable from QML as `scope.object("<providerName>")`.
void registerQmlProvider(const QString &name, QmlProviderReader reader);

template <class T> void registerQmlProvider(const Provider<T> &provider)
{
    static_assert(std::is_base_of_v<QObject, T>, "only QObject state holders reach QML");
    registerQmlProvider(QString::fromLatin1(provider.name),
                        [&provider](ProviderContainer &scope) { return static_cast<QObject *>(scope.read(provider).get()); });
}

/// @brief A provider-container scope handed to QML: the root scope, or the nested scope the
/// bootstrap gate opens around the application once start-up is ready.
class AppScope : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Scopes are created in C++")
    Q_PROPERTY(quorvel::AppInitNotifier *initNotifier READ initNotifier CONSTANT)

public:
    explicit AppScope(std::unique_ptr<ProviderContainer> container, QObject *parent = nullptr);
    ~AppScope() override;

    [[nodiscard]] ProviderContainer &container() const { return *container_; }
    [[nodiscard]] AppInitNotifier *initNotifier() const;

    /// The gate's nested scope: the database and the settings box of the finished bootstrap
    /// override their providers there. Created once; null until the bootstrap is ready.
    Q_INVOKABLE quorvel::AppScope *gateScope();

    /// The value of a registered QObject provider in this scope (created on first read), or null
    /// with a warning when no provider of that name is registered or it cannot be built here.
    Q_INVOKABLE QObject *object(const QString &providerName) const;

private:
    std::unique_ptr<ProviderContainer> container_;
    AppScope *gateScope_ = nullptr;
};

} // namespace quorvel
