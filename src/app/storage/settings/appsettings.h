#pragma once

#include "thememode.h"

#include <QString>

#include <optional>

namespace quorvel {

// The stored forms of the choices.
/// "system", "light" or "dark".
[[nodiscard]] QString themeModeName(ThemeMode::Value mode);
/// The mode named `name`; any other text gives System.
[[nodiscard]] ThemeMode::Value parseThemeMode(const QString &name);

/// @brief The inputs of AppSettings::copyWith; a field left empty keeps its value.
struct AppSettingsPatch {
    std::optional<QString> locale = std::nullopt;
    std::optional<ThemeMode::Value> themeMode = std::nullopt;
};

/// @brief The main settings: theme choice and language code ("zh" or "en", kept as stored).
struct AppSettings {
    ThemeMode::Value themeMode = ThemeMode::System;
    QString locale = QStringLiteral("zh");

    [[nodiscard]] AppSettings copyWith(const AppSettingsPatch &patch) const
    {
        return {.themeMode = patch.themeMode.value_or(themeMode), .locale = patch.locale.value_or(locale)};
    }

    friend bool operator==(const AppSettings &, const AppSettings &) = default;
};

} // namespace quorvel
