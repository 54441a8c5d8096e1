/*
 * Maps theme modes to their stored names and back; matching is exact and case-sensitive, and any
 * unknown text falls back to System.
 */
#include "appsettings.h"

namespace quorvel {

QString themeModeName(ThemeMode::Value mode)
{
    switch (mode) {
    case ThemeMode::Light:
        return QStringLiteral("light");
    case ThemeMode::Dark:
        return QStringLiteral("dark");
    case ThemeMode::System:
        // System leaves the switch to share the final return.
        break;
    }
    return QStringLiteral("system");
}

ThemeMode::Value parseThemeMode(const QString &name)
{
    if (name == QLatin1String("light"))
        return ThemeMode::Light;
    if (name == QLatin1String("dark"))
        return ThemeMode::Dark;
    return ThemeMode::System;
}

} // namespace quorvel
