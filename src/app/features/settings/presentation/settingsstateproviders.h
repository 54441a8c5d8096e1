#pragma once

#include "di/providercontainer.h"
#include "settingsnotifier.h"
#include "settingsproviders.h"

namespace quorvel {

/// The theme and language choice; read in the gate's scope, where the settings box is open.
inline const Provider<SettingsNotifier> settingsProvider {"settingsProvider", [](Ref &ref) {
                                                              // The box must be open before the notifier
                                                              // reads it.
                                                              (void)ref.read(settingsBoxProvider);
                                                              return std::make_shared<SettingsNotifier>(
                                                                  ref.read(settingsRepositoryProvider));
                                                          }};

} // namespace quorvel
