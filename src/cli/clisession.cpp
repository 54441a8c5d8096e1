#include "clisession.h"

#include "box.h"
#include "boxproviders.h"
#include "databaseproviders.h"
#include "settingskeys.h"
#include "settingsproviders.h"

namespace quorvel::cli {

namespace {

const char *const boxNames[] = {BoxNames::appSettingsUi, BoxNames::aiAppLauncherState,
    BoxNames::aiAppEnabledStates, BoxNames::versionUpdateState};

} // namespace

DataInUseError::DataInUseError()
    : std::runtime_error(message().toStdString())
{ }

QString DataInUseError::message()
{
    return QStringLiteral("Quorvel is running; close it and try again.");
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
    AppBootstrapper::Services services = AppBootstrapper::servicesFrom(*root);
    return finishOpening(std::move(root), std::move(services));
}

QCoro::Task<std::unique_ptr<CliSession>> CliSession::finishOpening(
    std::unique_ptr<ProviderContainer> root, AppBootstrapper::Services services)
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
