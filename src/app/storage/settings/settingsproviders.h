#pragma once

#include "box.h"
#include "di/providercontainer.h"
#include "error/appexception.h"
#include "settingsrepository.h"

namespace quorvel {

/// The open "app_settings_ui" box; only the gate's scope provides it.
inline const Provider<Box> settingsBoxProvider {
    "settingsBoxProvider", [](Ref &) -> std::shared_ptr<Box> {
        throw UnimplementedError(QStringLiteral("settingsBoxProvider must be overridden"));
    }};

inline const Provider<SettingsRepository> settingsRepositoryProvider {"settingsRepositoryProvider",
    [](Ref &ref) { return std::make_shared<SettingsRepository>(ref.read(settingsBoxProvider)); }};

} // namespace quorvel
