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

class QObject;
class QQmlEngine;
class QQuickView;

namespace quorvel {

/// @brief The platform services the host registered before the entry point runs.
struct PlatformRegistry {
    std::vector<ProviderOverride> overrides;
};

/// Registers the platform-side services (file dialogs, version information, standard directories,
/// sharing, opening URLs); each registration is guarded on its own.
QUORVEL_APP_EXPORT void registerPlatformServices(PlatformRegistry &registry);

class AppScope;

/// The scope the application's QML starts from: a root scope with the platform services and the
/// bootstrap started in it (not waited for), and the nested scope the gate reads that from.
QUORVEL_APP_EXPORT AppScope *createApplicationScope(PlatformRegistry registry, QObject *parent);

/// Readies `engine` for the application's QML: QCoro's types, the fonts, the controls' style and
/// the import path. Call before loading any QML.
QUORVEL_APP_EXPORT void prepareQmlEngine(QQmlEngine &engine);

/// Makes the state holders of `scope`'s ready nested scope (AppScope::gateScope) the typed
/// singletons of `engine`'s QML. Each singleton is created at its first use.
QUORVEL_APP_EXPORT void setApplicationScope(QQmlEngine &engine, AppScope *scope);

/// The entry point: starts the bootstrap without waiting for it and shows the gate in `view`.
/// `arguments` are the host's command-line arguments after the program (UTF-8); no option is
/// defined yet. Returns false when the view could not be created.
QUORVEL_APP_EXPORT bool startApplication(
    QQuickView &view, const QStringList &arguments, PlatformRegistry registry);

} // namespace quorvel
