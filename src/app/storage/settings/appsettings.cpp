#include "appsettings.h"

namespace quorvel {

QString themeModeSettingName(ThemeModeSetting mode)
{
    switch (mode) {
    case ThemeModeSetting::light:
        return QStringLiteral("light");
    case ThemeModeSetting::dark:
        return QStringLiteral("dark");
    case ThemeModeSetting::system:
        break;
    }
    return QStringLiteral("system");
}

ThemeModeSetting parseThemeModeSetting(const QString &name)
{
    if (name == QLatin1String("light"))
        return ThemeModeSetting::light;
    if (name == QLatin1String("dark"))
        return ThemeModeSetting::dark;
    return ThemeModeSetting::system;
}

} // namespace quorvel
