#pragma once

#include <QString>

#include <optional>

namespace quorvel {

/// @brief The theme choice; its stored form is its name.
enum class ThemeModeSetting { system, light, dark };

/// "system", "light" or "dark".
[[nodiscard]] QString themeModeSettingName(ThemeModeSetting mode);
/// The setting named `name`; any other text gives `system`.
[[nodiscard]] ThemeModeSetting parseThemeModeSetting(const QString &name);

/// @brief The inputs of AppSettings::copyWith; a field left empty keeps its value.
struct AppSettingsPatch {
    std::optional<QString> locale = std::nullopt;
    std::optional<ThemeModeSetting> themeMode = std::nullopt;
};

/// @brief The main settings: theme choice and language code ("zh" or "en").
struct AppSettings {
    ThemeModeSetting themeMode = ThemeModeSetting::system;
    QString locale = QStringLiteral("zh");

    [[nodiscard]] AppSettings copyWith(const AppSettingsPatch &patch) const
    {
        return {.themeMode = patch.themeMode.value_or(themeMode), .locale = patch.locale.value_or(locale)};
    }

    friend bool operator==(const AppSettings &, const AppSettings &) = default;
};

} // namespace quorvel
