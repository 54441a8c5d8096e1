#pragma once

#include "di/providercontainer.h"

#include <QCoroTask>
#include <QFuture>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

class AppDatabase;
class Box;
class BoxStore;
class StandardDirectories;

/// @brief What a finished bootstrap hands on: the open "app_settings_ui" box and the database.
struct AppBootstrapResult {
    std::shared_ptr<Box> settingsBox;
    std::shared_ptr<AppDatabase> database;
};

/// The first use of the database at start-up: fills a new database with its default rows.
using DatabaseSeedStep = std::function<QCoro::Task<void>(std::shared_ptr<AppDatabase>)>;

/// @brief Opens the settings boxes, creates the lazy database and seeds it, strictly in that order.
/// Stateless: a fresh instance runs each bootstrap.
class AppBootstrapper {
public:
    struct Services {
        std::shared_ptr<BoxStore> boxStore;
        std::shared_ptr<StandardDirectories> directories;
        DatabaseSeedStep seed;
    };

    explicit AppBootstrapper(Services services)
        : services_(std::move(services))
    { }

    /// Reads the services the bootstrap needs from a container scope.
    [[nodiscard]] static Services servicesFrom(ProviderContainer &container);

    [[nodiscard]] QCoro::Task<AppBootstrapResult> bootstrap();

private:
    Services services_;
};

/// Prepares the box directory (removing stale lock files) and opens the box `name`.
[[nodiscard]] QCoro::Task<std::shared_ptr<Box>> openSettingsBox(
    BoxStore &store, const StandardDirectories &directories, QString name);

/// Starts a bootstrap without waiting for it; the future carries its result or its failure.
[[nodiscard]] QFuture<AppBootstrapResult> startBootstrap(AppBootstrapper::Services services);

/// The pending bootstrap handed from the entry point to the init state holder; absent by default.
inline const Provider<std::optional<QFuture<AppBootstrapResult>>> bootstrapResultFutureProvider {
    "bootstrapResultFutureProvider",
    [](Ref &) { return std::make_shared<std::optional<QFuture<AppBootstrapResult>>>(); }};

/// The seeding step of the bootstrap; the records layer installs the default-data seeder here.
extern const Provider<DatabaseSeedStep> databaseSeedStepProvider;

} // namespace quorvel
