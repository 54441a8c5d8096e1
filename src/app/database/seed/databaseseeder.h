#pragma once

#include "config/installationsettings.h"
#include "defaultapiconfigs.h"

#include <QCoroTask>

namespace quorvel {

class ApiConfigDao;
class TemplateDao;

/// @brief Fills an empty template table and an empty API-configuration table with the defaults.
/// Each table is checked on its own: a table holding any row is left as it is.
class DatabaseSeeder {
public:
    DatabaseSeeder(TemplateDao &templateDao, ApiConfigDao &apiConfigDao, InstallationSettings settings,
        ApiKeyEncryptor encryptKey);

    /// Templates first, then API configurations; the first failure ends the seeding.
    [[nodiscard]] QCoro::Task<void> seedAll();

private:
    [[nodiscard]] QCoro::Task<void> seedTemplates();
    [[nodiscard]] QCoro::Task<void> seedApiConfigs();

    TemplateDao &templateDao_;
    ApiConfigDao &apiConfigDao_;
    InstallationSettings settings_;
    ApiKeyEncryptor encryptKey_;
};

} // namespace quorvel
