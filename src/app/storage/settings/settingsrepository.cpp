/*
 * Stores the application's UI settings as strings in one shared Box. Getters read synchronously
 * and fall back to defaults. Each setter returns the box's write task unchanged, so the caller's
 * co_await is what waits for the write. The two optional selections go through putOrRemove, so an
 * absent id removes the key instead of storing a value. Template selections pick their key per
 * kind through templateKey.
 */
#include "settingsrepository.h"

#include "box.h"
#include "settingskeys.h"

namespace quorvel {

namespace {

// Only the exact kind "userOptimize" selects the user key. Any other string, including
// "systemOptimize" or a misspelt "userOptimise", reads and writes the system-template key.
QString templateKey(const QString &kind)
{
    return QString::fromLatin1(kind == QLatin1String("userOptimize")
            ? SettingsKeys::selectedUserTemplateId
            : SettingsKeys::selectedSystemTemplateId);
}

// A present value is moved into put, and nullopt turns into remove. For example,
// saveSelectedApiConfigId(std::nullopt) deletes the stored selection.
QCoro::Task<void> putOrRemove(Box &box, QString key, std::optional<QString> value)
{
    if (value)
        return box.put(std::move(key), std::move(*value));
    return box.remove(std::move(key));
}

} // namespace

SettingsRepository::SettingsRepository(std::shared_ptr<Box> box)
    : box_(std::move(box))
{ }

AppSettings SettingsRepository::getSettings() const
{
    // Missing keys fall back to the "system" theme and the "zh" locale. parseThemeMode receives
    // the raw stored string.
    return {
        .themeMode = parseThemeMode(
            box_->getString(QString::fromLatin1(SettingsKeys::themeMode), QStringLiteral("system"))),
        .locale = box_->getString(QString::fromLatin1(SettingsKeys::locale), QStringLiteral("zh")),
    };
}

QCoro::Task<void> SettingsRepository::saveThemeMode(ThemeMode::Value mode)
{
    return box_->put(QString::fromLatin1(SettingsKeys::themeMode), themeModeName(mode));
}

QCoro::Task<void> SettingsRepository::saveLocale(QString locale)
{
    return box_->put(QString::fromLatin1(SettingsKeys::locale), std::move(locale));
}

std::optional<QString> SettingsRepository::getSelectedApiConfigId() const
{
    return box_->getOptionalString(QString::fromLatin1(SettingsKeys::selectedApiConfigId));
}

QCoro::Task<void> SettingsRepository::saveSelectedApiConfigId(std::optional<QString> id)
{
    return putOrRemove(*box_, QString::fromLatin1(SettingsKeys::selectedApiConfigId), std::move(id));
}

std::optional<QString> SettingsRepository::getSelectedTemplateId(const QString &kind) const
{
    return box_->getOptionalString(templateKey(kind));
}

QCoro::Task<void> SettingsRepository::saveSelectedTemplateId(QString kind, std::optional<QString> id)
{
    return putOrRemove(*box_, templateKey(kind), std::move(id));
}

} // namespace quorvel
