#pragma once

#include "di/providercontainer.h"

#include <QStringList>
#include <QtGlobal>

#include <vector>

#if defined(QUORVEL_APP_LIBRARY)
#define QUORVEL_APP_EXPORT Q_DECL_EXPORT
#else
#define QUORVEL_APP_EXPORT Q_DECL_IMPORT
#endif

class QQuickView;

namespace quorvel {

/// @brief The platform services the host registered before the entry point runs.
struct PlatformRegistry {
    std::vector<ProviderOverride> overrides;
};

/// Registers the platform-side services (file dialogs, version information, standard directories,
/// sharing, opening URLs); each registration is guarded on its own.
QUORVEL_APP_EXPORT void registerPlatformServices(PlatformRegistry &registry);

/// The entry point: starts the bootstrap without waiting for it and shows the gate in `view`.
/// Returns false when the view could not be created.
QUORVEL_APP_EXPORT bool startApplication(QQuickView &view, const QStringList &arguments, PlatformRegistry registry);

} // namespace quorvel
