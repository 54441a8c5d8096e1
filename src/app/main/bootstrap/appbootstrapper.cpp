#include "appbootstrapper.h"

#include "aescryptoproviders.h"
#include "appdatabase.h"
#include "boxproviders.h"
#include "boxstore.h"
#include "connection/databaseconnection.h"
#include "error/appexception.h"
#include "filelock.h"
#include "logging/logcategories.h"
#include "platform/platformproviders.h"
#include "platform/privatefiles.h"
#include "seed/databaseseeder.h"
#include "settingskeys.h"

#include <QCoroFuture>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPromise>
#include <QtConcurrent>

namespace quorvel {

namespace {

// The first use of the database: opens and migrates the file, then fills empty tables.
QCoro::Task<void> seedDatabase(std::shared_ptr<AppDatabase> database, InstallationSettings settings,
    std::shared_ptr<const AesCryptoService> crypto)
{
    DatabaseSeeder seeder(database->templateDao(), database->apiConfigDao(), std::move(settings),
        [crypto](const QString &key) { return crypto->encryptText(key); });
    co_await seeder.seedAll();
}

void removeStaleLockFiles(const QString &boxDirectory)
{
    try {
        QDir dir(boxDirectory);
        if (!dir.exists())
            return;
        const auto entries
            = dir.entryInfoList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QFileInfo &entry : entries) {
            const QString path = entry.filePath();
            if (!path.endsWith(QStringLiteral(".lock")))
                continue;
            // Taking the lock first keeps the file of a box that is still open (here or in another
            // running instance): deleting it would let a second instance open the same box.
            QString error;
            detail::FileLock probe;
            if (probe.acquire(path, &error)) {
                probe.release(); // deletes the stale file
                if (QFileInfo::exists(path))
                    error = QStringLiteral("the file could not be removed");
            }
            if (!error.isEmpty())
                qCDebug(lcBox).noquote()
                    << QStringLiteral("Failed to delete Tessil lock file: %1, %2").arg(path, error);
        }
    } catch (const std::exception &e) {
        qCDebug(lcBox).noquote()
            << QStringLiteral("Failed to cleanup Tessil lock files: %1").arg(errorText(e));
    }
}

} // namespace

const Provider<DatabaseSeedStep> databaseSeedStepProvider {
    "databaseSeedStepProvider", [](Ref &ref) {
        const auto settings = ref.read(installationSettingsProvider);
        const std::shared_ptr<const AesCryptoService> crypto = ref.read(aesCryptoServiceProvider);
        return std::make_shared<DatabaseSeedStep>([settings, crypto](std::shared_ptr<AppDatabase> database) {
            return seedDatabase(std::move(database), *settings, crypto);
        });
    }};

AppBootstrapper::Services AppBootstrapper::servicesFrom(ProviderContainer &container)
{
    return {
        .boxStore = container.read(boxStoreProvider),
        .directories = container.read(standardDirectoriesProvider),
        .seed = *container.read(databaseSeedStepProvider),
    };
}

namespace {

QCoro::Task<std::shared_ptr<Box>> prepareAndOpen(
    BoxStore &store, QString boxDirectory, QString name, QFuture<bool> prepared)
{
    const bool created = co_await prepared;
    if (!created)
        throw AppException(QStringLiteral("Cannot create the box directory %1").arg(boxDirectory));
    store.init(boxDirectory);
    auto box = co_await store.openBox(name);
    co_return box;
}

} // namespace

// Plain entry point: GCC 12 miscompiles lambdas and locals held across co_await in some coroutine
// bodies, so the directory work is started here and only awaited in the coroutine.
QCoro::Task<std::shared_ptr<Box>> openSettingsBox(
    BoxStore &store, const StandardDirectories &directories, QString name)
{
    const auto support = directories.applicationSupport();
    if (!support) {
        return [](QString) -> QCoro::Task<std::shared_ptr<Box>> {
            throw AppException(QStringLiteral("No application-support directory on this system"));
            co_return std::shared_ptr<Box>();
        }(name);
    }
    QString boxDirectory = QDir(*support).filePath(QStringLiteral("tessil_data"));
    // Once per store, before its first box: later the clean-up would only find the locks of the boxes
    // opened since, and report another process's lock again.
    const bool cleanUp = QDir::cleanPath(store.directory()) != QDir::cleanPath(boxDirectory);
    QFuture<bool> prepared = QtConcurrent::run([boxDirectory, cleanUp] {
        if (cleanUp)
            removeStaleLockFiles(boxDirectory);
        return privatefiles::makeFolder(boxDirectory);
    });
    return prepareAndOpen(store, std::move(boxDirectory), std::move(name), std::move(prepared));
}

QCoro::Task<AppBootstrapResult> AppBootstrapper::bootstrap()
{
    // Copies: the services must outlive every suspension even if the bootstrapper does not.
    const auto store = services_.boxStore;
    const auto directories = services_.directories;
    const auto seed = services_.seed;

    auto settingsBox
        = co_await openSettingsBox(*store, *directories, QString::fromLatin1(BoxNames::appSettingsUi));
    co_await openSettingsBox(*store, *directories, QString::fromLatin1(BoxNames::aiAppLauncherState));
    co_await store->openBox(QString::fromLatin1(BoxNames::aiAppEnabledStates));
    co_await openSettingsBox(*store, *directories, QString::fromLatin1(BoxNames::versionUpdateState));

    auto database = std::make_shared<AppDatabase>(std::make_shared<DatabaseConnection>(directories));
    co_await seed(database);

    co_return AppBootstrapResult {.settingsBox = std::move(settingsBox), .database = std::move(database)};
}

QFuture<AppBootstrapResult> startBootstrap(AppBootstrapper::Services services)
{
    auto promise = std::make_shared<QPromise<AppBootstrapResult>>();
    promise->start();
    auto future = promise->future();
    [](std::shared_ptr<QPromise<AppBootstrapResult>> promise,
        AppBootstrapper::Services services) -> QCoro::Task<void> {
        try {
            AppBootstrapper bootstrapper(std::move(services));
            promise->addResult(co_await bootstrapper.bootstrap());
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    }(promise, std::move(services));
    return future;
}

} // namespace quorvel
