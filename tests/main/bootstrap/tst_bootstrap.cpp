/*
 * Integration tests for application start-up. Each test builds a `ProviderContainer` whose
 * standard directories point into a temporary folder, optionally with a custom database seed step.
 * It then reads `appInitProvider` until the state is Ready or Error. The cases cover a first
 * start, leftover lock files, a lock held by a second process, a bootstrap future passed in from
 * outside, failing start-ups, and the gate scope of `AppScope`. The gate scope exists only after
 * success and is the only place that provides the database and settings box. `CleanupLines`
 * collects the lock clean-up's log lines, and `OtherProcessBox` runs a separate writer that holds
 * a box open.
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
#include <QMutex>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorvel;

namespace {

// The directories are always faked. The seed step is overridden only when one is given; otherwise
// the container's default provider applies.
std::vector<ProviderOverride> fakeServices(const QString &root, DatabaseSeedStep seed = {})
{
    std::vector<ProviderOverride> overrides {overrideWithValue<StandardDirectories>(
        standardDirectoriesProvider, std::make_shared<FakeStandardDirectories>(root))};
    if (seed)
        overrides.push_back(
            overrideWithValue(databaseSeedStepProvider, std::make_shared<DatabaseSeedStep>(seed)));
    return overrides;
}

// Where the boxes live under the fake root. Lock files are created and checked here.
QString boxDir(const QString &root)
{
    return root + QStringLiteral("/support/tessil_data");
}

// Creates an empty file or truncates one. A failing `QVERIFY` leaves only this helper, not the
// calling test.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// Spins the event loop for up to 10 seconds. The state is returned even after a timeout, so
// callers must check the status themselves.
AppInitState waitForOutcome(ProviderContainer &scope)
{
    auto notifier = scope.read(appInitProvider);
    QTest::qWaitFor(
        [&] {
            const auto status = notifier->state().status;
            return status == AppInitStatus::Ready || status == AppInitStatus::Error;
        },
        10000);
    if (notifier->state().errorMessage)
        qInfo().noquote() << "bootstrap error:" << *notifier->state().errorMessage;
    return notifier->state();
}

/// @brief Collects the lock clean-up's failure lines (from any thread) while it lives.
class CleanupLines {
public:
    // The lines are static and shared by all instances, so each new collector clears them first.
    // The previous handler is kept so it can be restored and used for forwarding.
    CleanupLines()
    {
        lines_.clear();
        previous_ = qInstallMessageHandler(collect);
    }
    ~CleanupLines() { qInstallMessageHandler(previous_); }

    [[nodiscard]] QStringList lines() const
    {
        const QMutexLocker locker(&mutex_);
        return lines_;
    }

private:
    // Must be static because `qInstallMessageHandler` takes a plain function pointer. Only
    // messages beginning with "Failed to" are kept, prefixed with their category; the rest go to
    // the previous handler.
    static void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (message.startsWith(QLatin1String("Failed to"))) {
            const QMutexLocker locker(&mutex_);
            lines_ << QLatin1String(context.category) + QLatin1String(": ") + message;
        } else if (previous_) {
            previous_(type, context, message);
        }
    }

    // Messages may be logged from any thread, so every access to `lines_` takes this mutex.
    static inline QMutex mutex_;
    static inline QStringList lines_;
    static inline QtMessageHandler previous_ = nullptr;
};

/// @brief Another process with the box "crash" open in `directory` (the storage tests' writer),
/// killed on destruction.
class OtherProcessBox {
public:
    explicit OtherProcessBox(const QString &directory)
    {
        // The writer's path is fixed at build time. Its error output is forwarded to this test's
        // so its failures stay visible.
        writer_.setProgram(QStringLiteral(BOX_WRITER_PATH));
        writer_.setArguments({directory, QStringLiteral("1"), QStringLiteral("1000000")});
        writer_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        writer_.start();
    }
    ~OtherProcessBox()
    {
        // Killing and then waiting makes sure the writer has exited, which lets go of the box,
        // before the temporary folder is removed.
        writer_.kill();
        writer_.waitForFinished();
    }

    /// True once the writer acknowledged its first write: the box is open from then on.
    bool waitUntilOpen()
    {
        QByteArray output;
        // Output may arrive in pieces, so it is accumulated until the whole acknowledgement
        // appears. Twenty seconds without new output counts as failure.
        while (!output.contains("ok 1\n")) {
            if (!writer_.waitForReadyRead(20000))
                return false;
            output += writer_.readAllStandardOutput();
        }
        return true;
    }

private:
    QProcess writer_;
};

} // namespace

class TestBootstrap : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstStartCreatesDirectoryAndOpensEveryBox()
    {
        QTemporaryDir dir;
        ProviderContainer root(fakeServices(dir.path()));
        const auto state = waitForOutcome(root);
        QVERIFY2(state.status == AppInitStatus::Ready, qPrintable(state.errorMessage.value_or(QString())));
        QVERIFY(state.result && state.result->settingsBox && state.result->database);
        QCOMPARE(state.result->settingsBox->name(), QStringLiteral("app_settings_ui"));
        const auto store = root.read(boxStoreProvider);
        // Each of the four boxes must be open after start-up, not just the settings box returned
        // in the result.
        for (const char *name :
            {"app_settings_ui", "ai_app_launcher_state", "ai_app_enabled_states", "version_update_state"})
            QVERIFY2(store->isBoxOpen(QString::fromLatin1(name)), name);
        // The seeding step opened and migrated the database file.
        QVERIFY(QFile::exists(dir.path() + "/documents/quorvel.sqlite"));
    }

    // A leftover lock file named after a box must not stop that box from opening. Files that
    // merely contain "lock" in their names must survive.
    void staleLockFilesAreRemovedOthersStay()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(boxDir(dir.path())));
        touch(boxDir(dir.path()) + "/app_settings_ui.lock");
        touch(boxDir(dir.path()) + "/notes.lock.txt");
        touch(boxDir(dir.path()) + "/lockfile");

        auto store = std::make_shared<BoxStore>();
        FakeStandardDirectories directories(dir.path());
        // `QCoro::waitFor` runs the coroutine to completion before the checks.
        auto box = QCoro::waitFor(openSettingsBox(*store, directories, QStringLiteral("app_settings_ui")));
        QVERIFY(box);
        QVERIFY(QFile::exists(boxDir(dir.path()) + "/notes.lock.txt"));
        QVERIFY(QFile::exists(boxDir(dir.path()) + "/lockfile"));
    }

    void startupReportsOnlyLocksHeldByAnotherProcess_data()
    {
        QTest::addColumn<bool>("otherProcess");
        QTest::newRow("normal start") << false;
        QTest::newRow("a box open in another process") << true;
    }

    void startupReportsOnlyLocksHeldByAnotherProcess()
    {
        QFETCH(bool, otherProcess);
        QTemporaryDir dir;
        const QString boxes = boxDir(dir.path());
        // Declared after `dir`, so the writer is killed before the temporary folder is deleted.
        std::optional<OtherProcessBox> other;
        if (otherProcess) {
            other.emplace(boxes);
            QVERIFY(other->waitUntilOpen());
        }
        // Installed after the writer is open, so only start-up's own messages are collected.
        const CleanupLines cleanup;

        // Four boxes open one after another: the locks of the earlier ones are this process's own.
        ProviderContainer root(fakeServices(dir.path()));
        const auto state = waitForOutcome(root);
        QVERIFY2(state.status == AppInitStatus::Ready, qPrintable(state.errorMessage.value_or(QString())));

        QStringList expected;
        // Only the lock held by the writer's box "crash" produces a line, and that file stays. A
        // normal start expects no lines at all.
        if (otherProcess) {
            const QString lock = boxes + "/crash.lock";
            expected << QStringLiteral(
                "quorvel.box: Failed to delete Tessil lock file: %1, The box is already "
                "open elsewhere: its lock file %1 is held.")
                            .arg(lock);
            QVERIFY(QFile::exists(lock));
        }
        QCOMPARE(cleanup.lines(), expected);
        // The settings box's own lock stays in place while the box is open.
        QVERIFY(QFile::exists(boxes + "/app_settings_ui.lock"));
    }

    void pendingResultFromTheEntryPointIsAwaited()
    {
        QTemporaryDir dir;
        ProviderContainer root(fakeServices(dir.path()));
        // The bootstrap is started from the root's services, and its future is handed to a child
        // scope through the provider override. The notifier must then await that future rather
        // than start its own.
        auto pending = startBootstrap(AppBootstrapper::servicesFrom(root));
        ProviderContainer scope({overrideWithValue(bootstrapResultFutureProvider,
                                    std::make_shared<std::optional<QFuture<AppBootstrapResult>>>(pending))},
            &root);
        auto notifier = scope.read(appInitProvider);
        QCOMPARE(notifier->state().status, AppInitStatus::Idle); // build returns at once
        QCOMPARE(waitForOutcome(scope).status, AppInitStatus::Ready);
    }

    void failuresEndInErrorWithTheirText_data()
    {
        QTest::addColumn<bool>("failSeed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("seeding fails") << true << QStringLiteral("Exception: seed broke");
        QTest::newRow("database cannot be opened") << false << QString();
    }

    void failuresEndInErrorWithTheirText()
    {
        QFETCH(bool, failSeed);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        DatabaseSeedStep seed;
        if (failSeed) {
            // The `co_return` makes this lambda a coroutine, so the exception is stored in the
            // task and surfaces when awaited, not when called.
            seed = [](std::shared_ptr<AppDatabase>) -> QCoro::Task<void> {
                throw AppException(QStringLiteral("seed broke"));
                co_return;
            };
        } else {
            // The documents "directory" is a plain file: the database file cannot be created.
            touch(dir.path() + "/documents");
        }
        ProviderContainer root(fakeServices(dir.path(), seed));
        AppScope scope(std::make_unique<ProviderContainer>(std::vector<ProviderOverride> {}, &root));
        const auto state = waitForOutcome(scope.container());
        QCOMPARE(state.status, AppInitStatus::Error);
        QVERIFY(!state.result);
        QVERIFY(state.errorMessage && !state.errorMessage->isEmpty());
        if (!expected.isEmpty())
            QCOMPARE(*state.errorMessage, expected);
        // A failed start-up never builds the gate scope.
        QCOMPARE(scope.gateScope(), nullptr); // the gate stays empty
    }

    void gateScopeOverridesDatabaseAndSettingsBox()
    {
        QTemporaryDir dir;
        ProviderContainer root(fakeServices(dir.path()));
        AppScope scope(std::make_unique<ProviderContainer>(std::vector<ProviderOverride> {}, &root));
        QCOMPARE(waitForOutcome(scope.container()).status, AppInitStatus::Ready);

        // Reading the provider from the outer container must throw `UnimplementedError` with
        // exactly this message. Returning a value fails the test.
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
        // Repeated calls return the same gate, not a new one each time.
        QCOMPARE(gate, scope.gateScope());
        const auto &result = *scope.container().read(appInitProvider)->state().result;
        // The gate serves the very objects the bootstrap produced, compared by pointer.
        QCOMPARE(gate->container().read(appDatabaseProvider).get(), result.database.get());
        QCOMPARE(gate->container().read(settingsBoxProvider).get(), result.settingsBox.get());
    }
};

// A core application, with no GUI, supplies the event loop that `QProcess`, `qWaitFor` and the
// coroutines need.
QTEST_GUILESS_MAIN(TestBootstrap)
#include "tst_bootstrap.moc"
