/*
 * Prepares the application for measurement from outside, blocking in QCoro::waitFor while the
 * event loop keeps running. markOnboardingSeen writes the settings flag under home's tessil_data
 * folder before the application opens it. The constructor takes the optimization notifier from the
 * scope's provider container, and useLocalModel and runUntil both drive that same notifier.
 * useLocalModel waits on its own until start-up has selected a configuration.
 */
#include "homedriver.h"

#include "apiconfigproviders.h"
#include "appscope.h"
#include "boxstore.h"
#include "optimizationnotifier.h"
#include "optimizationproviders.h"
#include "settingskeys.h"
#include "shelltool.h"

#include <QCoroTask>
#include <QDir>

#include <cstdio>

namespace quorvel::tools {

namespace {

QCoro::Task<bool> storeFlag(QString directory)
{
    try {
        BoxStore store;
        store.init(directory);
        const std::shared_ptr<Box> box = co_await store.openBox(QString::fromLatin1(BoxNames::appSettingsUi));
        co_await box->put(QString::fromLatin1(SettingsKeys::hasSeenOnboarding), true);
        co_await box->close();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "cannot store the onboarding flag: %s\n", e.what());
        co_return false;
    }
    co_return true;
}

// Every stored configuration is removed before `config` is created, so the list ends with that one
// entry; an exception midway leaves the removals done and returns false.
QCoro::Task<bool> replaceConfigs(std::shared_ptr<ApiConfigRepository> repository, ApiConfigEntity config)
{
    try {
        const QList<ApiConfigEntity> existing = co_await repository->getAll();
        for (const ApiConfigEntity &old : existing) {
            const QString id = old.id();
            co_await repository->remove(id);
        }
        co_await repository->create(config);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "cannot store the configuration: %s\n", e.what());
        co_return false;
    }
    co_return true;
}

} // namespace

bool HomeDriver::markOnboardingSeen(const QString &home)
{
    // waitFor runs the event loop until the coroutine ends, so this works before any application
    // window exists, as useDataFolder calls it.
    return QCoro::waitFor(storeFlag(QDir(home).filePath(QStringLiteral("tessil_data"))));
}

HomeDriver::HomeDriver(AppScope &scope)
    : scope_(scope)
    , engine_(scope.container().read(optimizationProvider).get())
{ }

bool HomeDriver::useLocalModel(const QString &url)
{
    // The start-up selects the first enabled configuration once it has read them; ours comes after.
    ShellTool::waitFor([this] { return engine_->state().selectedApiConfigId().has_value(); });
    ProviderContainer &container = scope_.container();
    const ApiConfigEntity config({
        .id = QStringLiteral("local-model"),
        .name = QStringLiteral("Local model"),
        .apiKey = QStringLiteral("sk-local"),
        .baseUrl = url,
        .modelId = QStringLiteral("local-1"),
        .isEnabled = true,
        .createdAt = 1'700'000'000'000,
    });
    if (!QCoro::waitFor(replaceConfigs(container.read(apiConfigRepositoryProvider), config)))
        return false;
    // The list provider is reloaded before selecting by id, so the screens see the replacement
    // entry.
    QCoro::waitFor(container.read(apiConfigListProvider)->load());
    engine_->selectApiConfig(config.id());
    return true;
}

bool HomeDriver::runUntil(const QString &prompt, const QString &status, int timeoutMs)
{
    engine_->start(prompt);
    return ShellTool::waitFor(
        [this, status] { return optimizationStatusName(engine_->state().status()) == status; }, timeoutMs);
}

} // namespace quorvel::tools
