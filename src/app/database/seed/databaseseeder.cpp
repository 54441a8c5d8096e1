/*
 * Seeds the template and API-configuration tables with their defaults when each is empty. seedAll
 * awaits seedTemplates and then seedApiConfigs; each reads every row of its table through its DAO
 * and, only if none came back, inserts the defaults one at a time. The settings and the key
 * encryptor held since construction are used only to build the API-configuration defaults.
 */
#include "databaseseeder.h"

#include "daos/apiconfigdao.h"
#include "daos/templatedao.h"
#include "defaulttemplates.h"

#include <QCoroFuture>

namespace quorvel {

DatabaseSeeder::DatabaseSeeder(TemplateDao &templateDao, ApiConfigDao &apiConfigDao,
    InstallationSettings settings, ApiKeyEncryptor encryptKey)
    : templateDao_(templateDao)
    , apiConfigDao_(apiConfigDao)
    , settings_(std::move(settings))
    , encryptKey_(std::move(encryptKey))
{ }

QCoro::Task<void> DatabaseSeeder::seedAll()
{
    co_await seedTemplates();
    co_await seedApiConfigs();
}

// Each co_await stands alone: GCC 12 miscompiles awaits inside conditions and argument lists.
QCoro::Task<void> DatabaseSeeder::seedTemplates()
{
    QFuture<QList<PromptTemplate>> existing = templateDao_.getAllTemplates();
    const QList<PromptTemplate> rows = co_await existing;
    // Any row at all skips the whole table, so the defaults are never merged into a table that is
    // not empty.
    if (!rows.isEmpty())
        co_return;
    const std::vector<PromptTemplatesCompanion> defaults = DefaultTemplates::getAll();
    // Each insert is awaited before the next starts, so rows go in the order that getAll() returns
    // them.
    for (std::size_t i = 0; i < defaults.size(); ++i) {
        QFuture<qint64> inserted = templateDao_.insertTemplate(defaults[i]);
        co_await inserted;
    }
}

QCoro::Task<void> DatabaseSeeder::seedApiConfigs()
{
    QFuture<std::vector<ApiConfig>> existing = apiConfigDao_.getAllApiConfigs();
    const std::vector<ApiConfig> rows = co_await existing;
    if (!rows.empty())
        co_return;
    const std::vector<ApiConfigsCompanion> defaults = DefaultApiConfigs::getAll(settings_, encryptKey_);
    for (std::size_t i = 0; i < defaults.size(); ++i) {
        QFuture<qint64> inserted = apiConfigDao_.insertApiConfig(defaults[i]);
        co_await inserted;
    }
}

} // namespace quorvel
