#pragma once

#include "di/providercontainer.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quorvel {

class AppInitNotifier;

/// @brief A provider-container scope: the root scope, or the nested scope the bootstrap gate
/// opens around the application once start-up is ready. QML reads the state holders of the
/// nested scope through typed singletons (see di/qmlscope.h), never from the scope itself.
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
    AppScope *gateScope();

private:
    std::unique_ptr<ProviderContainer> container_;
    AppScope *gateScope_ = nullptr;
};

} // namespace quorvel
