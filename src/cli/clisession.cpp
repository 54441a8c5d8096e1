#include "clisession.h"

#include "box.h"
#include "boxproviders.h"
#include "databaseproviders.h"
#include "platform/platformproviders.h"
#include "platform/privatefiles.h"
#include "settingskeys.h"
#include "settingsproviders.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

#include <chrono>

namespace quorvel::cli {

namespace {

const char *const boxNames[] = {BoxNames::appSettingsUi, BoxNames::aiAppLauncherState,
    BoxNames::aiAppEnabledStates, BoxNames::versionUpdateState};

} // namespace

namespace {

// One quorvel-cli command at a time holds this lock for its whole run, so a second one can tell a
// running command (wait a little, then say so) from the running application.
constexpr auto commandLockWait = std::chrono::seconds(3);

std::unique_ptr<detail::FileLock> takeCommandLock(const StandardDirectories &directories)
{
    const auto support = directories.applicationSupport();
    if (!support)
        return nullptr; // the bootstrap reports it
    const QString folder = QDir(*support).filePath(QStringLiteral("tessil_data"));
    privatefiles::makeFolder(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("quorvel-cli.lock"));
    auto lock = std::make_unique<detail::FileLock>();
    QDeadlineTimer deadline(commandLockWait);
    for (;;) {
        QString error;
        bool held = false;
        if (lock->acquire(path, &error, &held))
            return lock;
        if (!held)
            return nullptr; // an unwritable folder: the bootstrap says what is wrong
        if (deadline.hasExpired())
            throw DataInUseError(true);
        QThread::msleep(100);
    }
}

} // namespace

DataInUseError::DataInUseError(bool byCommand)
    : std::runtime_error(message(byCommand).toStdString())
{ }

QString DataInUseError::message(bool byCommand)
{
    return byCommand
        ? QStringLiteral("Another quorvel-cli command is running; try again when it has finished.")
        : QStringLiteral("Quorvel is running; close it and try again.");
}

CliSession::~CliSession()
{
    // The gate scope reads through the root scope: it goes first.
    scope_.reset();
    root_.reset();
}

QCoro::Task<std::unique_ptr<CliSession>> CliSession::open()
{
    auto root = std::make_unique<ProviderContainer>();
    std::unique_ptr<detail::FileLock> commandLock = takeCommandLock(*root->read(standardDirectoriesProvider));
    AppBootstrapper::Services services = AppBootstrapper::servicesFrom(*root);
    return finishOpening(std::move(root), std::move(services), std::move(commandLock));
}

QCoro::Task<std::unique_ptr<CliSession>> CliSession::finishOpening(std::unique_ptr<ProviderContainer> root,
    AppBootstrapper::Services services, std::unique_ptr<detail::FileLock> commandLock)
{
    AppBootstrapResult result;
    bool inUse = false;
    try {
        AppBootstrapper bootstrapper(std::move(services));
        QCoro::Task<AppBootstrapResult> bootstrapping = bootstrapper.bootstrap();
        AppBootstrapResult finished = co_await bootstrapping;
        result = std::move(finished);
    } catch (const BoxLockedError &) {
        // The bootstrap only removes lock files nobody holds; a held one means a live process.
        inUse = true;
    }
    if (inUse)
        throw DataInUseError();

    std::unique_ptr<CliSession> session(new CliSession());
    session->scope_ = std::make_unique<ProviderContainer>(
        std::vector<ProviderOverride> {overrideWithValue(appDatabaseProvider, result.database),
            overrideWithValue(settingsBoxProvider, result.settingsBox)},
        root.get());
    session->root_ = std::move(root);
    session->commandLock_ = std::move(commandLock);
    co_return session;
}

QCoro::Task<void> CliSession::close()
{
    const std::shared_ptr<BoxStore> store = root_->read(boxStoreProvider);
    std::vector<std::shared_ptr<Box>> boxes;
    for (const char *name : boxNames) {
        if (std::shared_ptr<Box> box = store->box(QString::fromLatin1(name)))
            boxes.push_back(std::move(box));
    }
    return closeBoxes(std::move(boxes));
}

QCoro::Task<void> CliSession::closeBoxes(std::vector<std::shared_ptr<Box>> boxes)
{
    for (const std::shared_ptr<Box> &box : boxes) {
        try {
            QCoro::Task<void> closing = box->close();
            co_await closing;
        } catch (const std::exception &) {
            // The process ends next; the system releases the lock anyway.
        }
    }
}

} // namespace quorvel::cli
