#pragma once

#include "appsettings.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace quorvel {

class Box;

/// @brief Reads and writes the main settings box "app_settings_ui". Reads are immediate;
/// writes complete once the box has the change in its file, and fail with the box's BoxError.
class SettingsRepository {
public:
    explicit SettingsRepository(std::shared_ptr<Box> box);

    [[nodiscard]] AppSettings getSettings() const;
    QCoro::Task<void> saveThemeMode(ThemeMode::Value mode);
    QCoro::Task<void> saveLocale(QString locale);

    [[nodiscard]] std::optional<QString> getSelectedApiConfigId() const;
    /// No id deletes the selection.
    QCoro::Task<void> saveSelectedApiConfigId(std::optional<QString> id);

    /// The key of kind "userOptimize" or, for every other kind, of the system template.
    [[nodiscard]] std::optional<QString> getSelectedTemplateId(const QString &kind) const;
    QCoro::Task<void> saveSelectedTemplateId(QString kind, std::optional<QString> id);

private:
    std::shared_ptr<Box> box_;
};

} // namespace quorvel
