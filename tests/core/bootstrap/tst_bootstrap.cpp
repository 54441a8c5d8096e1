/*
 * Drives application start-up against a temporary folder and checks the result. fakeServices roots
 * the standard directories in that folder and can inject a database seed step. The outcome is read
 * from the notifier behind appInitProvider, which is polled by waitForOutcome until it reports
 * ready or error. Other tests call openSettingsBox directly on a BoxStore to check how lock files
 * are handled. AppScope is used to check that the database and settings box can only be read
 * through the gate scope, which exists only after a successful start.
 */
#include "appbootstrapper.h"
#include "appdatabase.h"
#include "appinitnotifier.h"
#include "appscope.h"
#include "box.h"
#include "boxproviders.h"
#include "boxstore.h"
#include "databaseproviders.h"
#include "error/appexception.h"
#include "fakeplatformservices.h"
#include "platform/platformproviders.h"
#include "settingsproviders.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorvel;

namespace {

// Builds the provider overrides for one test. Directories always resolve under root, and a
// non-empty seed replaces the default seed step.
std::vector<ProviderOverride> fakeServices(const QString &root, DatabaseSeedStep seed = {})
{
    std::vector<ProviderOverride> overrides{
        overrideWithValue<StandardDirectories>(standardDirectoriesProvider,
                                               std::make_shared<FakeStandardDirectories>(root))};
    // An empty std::function is falsy, so callers that pass no seed keep the default seed step.
    if (seed)
        overrides.push_back(overrideWithValue(databaseSeedStepProvider, std::make_shared<DatabaseSeedStep>(seed)));
    return overrides;
}

// Folder under the fake root where the boxes' files and their lock files are placed.
QString boxDir(const QString &root)
{
    return root + QStringLiteral("/support/tessil_data");
}

void touch(const QString &path)
{
    // Opening for writing creates an empty file. A failed QVERIFY only returns from this helper,
    // though it still marks the test as failed.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// Returns the notifier state after at most ten seconds of event processing. On timeout the state
// is returned as it is, so callers must check the status themselves.
AppInitState waitForOutcome(ProviderContainer &scope)
{
    auto notifier = scope.read(appInitProvider);
    // qWaitFor keeps processing events while it polls, which lets the start-up coroutines make
    // progress.
    QTest::qWaitFor([&] {
        const auto status = notifier->state().status;
        return status == AppInitState::Status::ready || status == AppInitState::Status::error;
    }, 10000);
    // Logging the error text makes a failed start-up readable in the test output before the
    // assertions fail.
    if (notifier->state().errorMessage)
        qInfo().noquote() << "bootstrap error:" << *notifier->state().errorMessage;
    return notifier->state();
}

} // namespace

class TestBootstrap : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstStartCreatesDirectoryAndOpensEveryBox()
    {
        QTemporaryDir dir;
        ProviderContainer root(fakeServices(dir.path()));
        const auto state = waitForOutcome(root);
        QVERIFY2(state.status == AppInitState::Status::ready, qPrintable(state.errorMessage.value_or(QString())));
        QVERIFY(state.result && state.result->settingsBox && state.result->database);
        QCOMPARE(state.result->settingsBox->name(), QStringLiteral("app_settings_ui"));
        const auto store = root.read(boxStoreProvider);
        // All four named boxes must be open after start-up, not only the settings box returned in
        // the result.
        for (const char *name : {"app_settings_ui", "ai_app_launcher_state", "ai_app_enabled_states", "version_update_state"})
            QVERIFY2(store->isBoxOpen(QString::fromLatin1(name)), name);
        // The seeding step opened and migrated the database file.
        QVERIFY(QFile::exists(dir.path() + "/documents/quorvel.sqlite"));
    }

    // Only the lock file named after the box being opened is a candidate for removal. Names that
    // merely contain "lock" must survive.
    void staleLockFilesAreRemovedOthersStay()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(boxDir(dir.path())));
        touch(boxDir(dir.path()) + "/app_settings_ui.lock");
        touch(boxDir(dir.path()) + "/notes.lock.txt");
        touch(boxDir(dir.path()) + "/lockfile");

        // This bypasses the providers and calls openSettingsBox directly with its own store and
        // the fake directories.
        auto store = std::make_shared<BoxStore>();
        FakeStandardDirectories directories(dir.path());
        auto box = QCoro::waitFor(openSettingsBox(*store, directories, QStringLiteral("app_settings_ui")));
        QVERIFY(box);
        QVERIFY(QFile::exists(boxDir(dir.path()) + "/notes.lock.txt"));
        QVERIFY(QFile::exists(boxDir(dir.path()) + "/lockfile"));
    }

    // The first box stays open, so its lock file is in use when the second box is opened and the
    // cleanup tries to remove it.
    void lockOfAnOpenBoxIsKeptWithDiagnostic()
    {
        QTemporaryDir dir;
        auto store = std::make_shared<BoxStore>();
        FakeStandardDirectories directories(dir.path());
        (void)QCoro::waitFor(openSettingsBox(*store, directories, QStringLiteral("app_settings_ui")));
        const QString lock = boxDir(dir.path()) + "/app_settings_ui.lock";
        // ignoreMessage both hides this debug line and makes the test fail if it is not emitted.
        // The pattern requires the file name followed by a comma and the reason.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Failed to delete Tessil lock file: .*app_settings_ui\\.lock, "));
        (void)QCoro::waitFor(openSettingsBox(*store, directories, QStringLiteral("version_update_state")));
        // The failed deletion leaves the open box's lock file in place.
        QVERIFY(QFile::exists(lock));
    }

    void pendingResultFromTheEntryPointIsAwaited()
    {
        QTemporaryDir dir;
        ProviderContainer root(fakeServices(dir.path()));
        // Starts bootstrapping outside the providers, as the entry point would, and hands the
        // pending future to a child scope through bootstrapResultFutureProvider.
        auto pending = startBootstrap(AppBootstrapper::servicesFrom(root));
        ProviderContainer scope({overrideWithValue(bootstrapResultFutureProvider,
                                                   std::make_shared<std::optional<QFuture<AppBootstrapResult>>>(pending))},
                                &root);
        auto notifier = scope.read(appInitProvider);
        QCOMPARE(notifier->state().status, AppInitState::Status::idle); // build returns at once
        QCOMPARE(waitForOutcome(scope).status, AppInitState::Status::ready);
    }

    void failuresEndInErrorWithTheirText_data()
    {
        QTest::addColumn<bool>("failSeed");
        QTest::addColumn<QString>("expected");
        // The thrown AppException reaches the state with an "Exception: " prefix in front of its
        // text.
        QTest::newRow("seeding fails") << true << QStringLiteral("Exception: seed broke");
        // The text of a failure to open the database depends on the platform, so the empty value
        // skips the exact comparison below.
        QTest::newRow("database cannot be opened") << false << QString();
    }

    void failuresEndInErrorWithTheirText()
    {
        QFETCH(bool, failSeed);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        DatabaseSeedStep seed;
        if (failSeed) {
            // The lambda must return a QCoro::Task. The unreachable co_return is what makes it a
            // coroutine, so the throw happens while the task runs, not when it is created.
            seed = [](std::shared_ptr<AppDatabase>) -> QCoro::Task<void> {
                throw AppException(QStringLiteral("seed broke"));
                co_return;
            };
        } else {
            // The documents "directory" is a plain file: the database file cannot be created.
            touch(dir.path() + "/documents");
        }
        ProviderContainer root(fakeServices(dir.path(), seed));
        // The app scope wraps a child container of root, so the fake services from root are
        // visible to it.
        AppScope scope(std::make_unique<ProviderContainer>(std::vector<ProviderOverride>{}, &root));
        const auto state = waitForOutcome(scope.container());
        QCOMPARE(state.status, AppInitState::Status::error);
        QVERIFY(!state.result);
        QVERIFY(state.errorMessage && !state.errorMessage->isEmpty());
        // An empty expectation still requires the non-empty message checked above.
        if (!expected.isEmpty())
            QCOMPARE(*state.errorMessage, expected);
        QCOMPARE(scope.gateScope(), nullptr); // the gate stays empty
    }

    void gateScopeOverridesDatabaseAndSettingsBox()
    {
        QTemporaryDir dir;
        ProviderContainer root(fakeServices(dir.path()));
        AppScope scope(std::make_unique<ProviderContainer>(std::vector<ProviderOverride>{}, &root));
        QCOMPARE(waitForOutcome(scope.container()).status, AppInitState::Status::ready);

        // Reading either provider from the outer container must throw UnimplementedError with its
        // exact message, since only the gate scope supplies these values.
        const auto outside = [&](auto &provider, const QString &message) {
            try {
                (void)scope.container().read(provider);
                QFAIL("expected a failure outside the gate's scope");
            } catch (const UnimplementedError &e) {
                QCOMPARE(QString::fromUtf8(e.what()), message);
            }
        };
        outside(appDatabaseProvider, QStringLiteral("appDatabaseProvider must be overridden"));
        outside(settingsBoxProvider, QStringLiteral("settingsBoxProvider must be overridden"));

        AppScope *gate = scope.gateScope();
        QVERIFY(gate);
        // Repeated calls must return the same gate, not build a new scope each time.
        QCOMPARE(gate, scope.gateScope());
        const auto &result = *scope.container().read(appInitProvider)->state().result;
        // Pointer equality shows that the gate serves the very objects in the start-up result, not
        // copies or new instances.
        QCOMPARE(gate->container().read(appDatabaseProvider).get(), result.database.get());
        QCOMPARE(gate->container().read(settingsBoxProvider).get(), result.settingsBox.get());
    }
};

QTEST_GUILESS_MAIN(TestBootstrap)
#include "tst_bootstrap.moc"
