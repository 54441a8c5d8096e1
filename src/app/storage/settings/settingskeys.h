#pragma once

/// Every box and every key that the application reads or writes; nothing else names them.
namespace quorvel {

namespace BoxNames {
/// The main settings box; its keys other than "hasSeenOnboarding" are reached through SettingsRepository.
inline constexpr const char *appSettingsUi = "app_settings_ui";
/// Opened at startup; no key is read or written.
inline constexpr const char *aiAppLauncherState = "ai_app_launcher_state";
/// Booleans only: the display name of a built-in AI app → shown in the launcher (absent: true).
inline constexpr const char *aiAppEnabledStates = "ai_app_enabled_states";
/// The ignored update.
inline constexpr const char *versionUpdateState = "version_update_state";
} // namespace BoxNames

/// Keys of the box "app_settings_ui".
namespace SettingsKeys {
inline constexpr const char *themeMode = "theme_mode"; ///< text, absent: "system"
inline constexpr const char *locale = "locale"; ///< text, absent: "zh"
inline constexpr const char *selectedApiConfigId = "selected_api_config_id"; ///< text, absent: none
inline constexpr const char *selectedUserTemplateId = "selected_user_template_id"; ///< text, absent: none
inline constexpr const char *selectedSystemTemplateId = "selected_system_template_id"; ///< text, absent: none
inline constexpr const char *hasSeenOnboarding = "hasSeenOnboarding"; ///< boolean, absent: false
} // namespace SettingsKeys

/// Keys of the box "version_update_state".
namespace VersionUpdateKeys {
inline constexpr const char *ignoreTimestamp = "ignore_timestamp"; ///< integer, milliseconds since the epoch
inline constexpr const char *ignoredVersion = "ignored_version"; ///< integer, the ignored version number
} // namespace VersionUpdateKeys

} // namespace quorvel
