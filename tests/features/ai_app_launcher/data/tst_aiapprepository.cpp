// The merged app list: built-in catalogue with enabled states from the box, custom apps from the
// table, their positions, the watch, and the prefixed failures.
#include "aiapptesting.h"

#include <QPointer>
#include <QSemaphore>
#include <QTest>

#include <vector>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// The nine built-in apps in catalogue order. A fresh installation lists them in exactly this
// order, with positions 0 to 8.
const QStringList catalogueNames {QStringLiteral("通义千问"), QStringLiteral("Qwen Chat"),
    QStringLiteral("Kimi"), QStringLiteral("豆包"), QStringLiteral("DeepSeek"), QStringLiteral("元宝"),
    QStringLiteral("文心一言"), QStringLiteral("讯飞星火"), QStringLiteral("智谱AI")};

// Fixed custom ids, so tests can add and look up apps by known ids.
const QString customA = QStringLiteral("0f8c2a7e-1d3b-4c5a-9e6f-7a8b9c0d1e2f");
const QString customB = QStringLiteral("5b6c7d8e-9f0a-4b1c-8d2e-3f4a5b6c7d8e");
const QString customC = QStringLiteral("9a8b7c6d-5e4f-4a3b-9c2d-1e0f9a8b7c6d");

// Linear search by name. A missing name stops the run through qFatal, so callers never get a
// default model.
AIAppConfigModel appNamed(const QList<AIAppConfigModel> &apps, const QString &name)
{
    for (const AIAppConfigModel &app : apps) {
        if (app.name == name)
            return app;
    }
    qFatal("no app named %s", qPrintable(name));
}

/// Every list a watch emitted, in order.
struct Recorder {
    // Lists in signal order; the newest state is lists.back().
    std::vector<QList<AIAppConfigModel>> lists;
    // Messages from failed, kept apart so a failed read adds no list.
    QStringList failures;

    explicit Recorder(AIAppListWatch &watch)
    {
        // The connections use the watch as context, so they go away with the watch.
        QObject::connect(&watch, &AIAppListWatch::appsChanged, &watch,
            [this](const QList<AIAppConfigModel> &apps) { lists.push_back(apps); });
        QObject::connect(
            &watch, &AIAppListWatch::failed, &watch, [this](const QString &message) { failures << message; });
    }
};

// Wraps a listing so it has the same Task type as noNames, which lets one conditional expression
// start any of the operations.
QCoro::Task<QStringList> namesFrom(QCoro::Task<QList<AIAppConfigModel>> listing)
{
    const QList<AIAppConfigModel> apps = co_await listing;
    co_return namesOf(apps);
}

// Waits for a void operation and yields an empty list, only so it matches namesFrom's type.
QCoro::Task<QStringList> noNames(QCoro::Task<void> operation)
{
    co_await operation;
    co_return QStringList();
}

} // namespace

class TestAIAppRepository : public QObject {
    Q_OBJECT

private:
    // A fresh fixture for each test function, made in init and destroyed in cleanup, so no stored
    // state crosses from one test to the next.
    std::unique_ptr<AIAppFixture> f_;

    AIAppRepository &repo() { return *f_->repository; }
    // Runs getAllApps to completion and returns the merged list as it stands at that moment.
    QList<AIAppConfigModel> all() { return awaitTask(repo().getAllApps()); }

private slots:
    void init() { f_ = std::make_unique<AIAppFixture>(); }
    void cleanup() { f_.reset(); }

    void freshInstallationHasTheNineBuiltinAppsEnabledInCatalogueOrder()
    {
        const QList<AIAppConfigModel> apps = all();
        QCOMPARE(namesOf(apps), catalogueNames);
        for (qsizetype i = 0; i < apps.size(); ++i) {
            QCOMPARE(apps[i].position, i);
            QVERIFY(apps[i].isEnabled);
            QVERIFY(apps[i].isBuiltin);
            QVERIFY(apps[i].id.startsWith(QLatin1String("builtin_")));
        }
        QCOMPARE(apps[4].scheme, QStringLiteral("dpsk://chat/new"));
        QCOMPARE(apps[8].iconPath, QStringLiteral("assets/icon/icom.zhipu.svg"));
        // rows() reads the custom table. It stays empty because built-in apps come from the
        // catalogue and their state from the boxes.
        QVERIFY(f_->rows().isEmpty()); // built-in apps never reach the table
    }

    void togglingABuiltinAppWritesTheNegationUnderItsNameAndPersists()
    {
        const QString kimi = appNamed(all(), QStringLiteral("Kimi")).id;

        // For a built-in app the toggle writes the negation of its current state into the enabled
        // states box, keyed by app name rather than id.
        awaitTask(repo().toggleAppEnabled(kimi));
        QCOMPARE(f_->enabledStates->get(QStringLiteral("Kimi")), std::optional<BoxValue>(BoxValue(false)));
        QVERIFY(!appNamed(all(), QStringLiteral("Kimi")).isEnabled);
        QVERIFY(appNamed(all(), QStringLiteral("豆包")).isEnabled);

        // The state survives a restart of the box store.
        awaitTask(f_->enabledStates->close());
        // Both boxes are closed before openBoxes reopens them. The repository is then rebuilt over
        // the reopened boxes, so the next read comes from storage.
        awaitTask(f_->launcherState->close());
        f_->openBoxes();
        f_->reopenRepository();
        QVERIFY(!appNamed(all(), QStringLiteral("Kimi")).isEnabled);

        awaitTask(repo().toggleAppEnabled(kimi));
        QCOMPARE(f_->enabledStates->get(QStringLiteral("Kimi")), std::optional<BoxValue>(BoxValue(true)));
        QVERIFY(appNamed(all(), QStringLiteral("Kimi")).isEnabled);
    }

    void customAppsGoAfterTheLastStoredPosition()
    {
        awaitTask(repo().addCustomApp(customA, QStringLiteral("Mine"), QStringLiteral("mine://")));
        // Moving the fixture clock by 1000 ms gives the two apps different createdAt values, so
        // the check on a.createdAt shows which time was used.
        f_->now += 1000;
        awaitTask(repo().addCustomApp(customB, QStringLiteral("Other"), QStringLiteral("other://")));

        const QList<AIAppConfigModel> apps = all();
        QCOMPARE(apps.size(), 11);
        const AIAppConfigModel a = apps[9];
        QCOMPARE(a.id, customA);
        QCOMPARE(a.scheme, QStringLiteral("mine://"));
        QCOMPARE(a.iconPath, QStringLiteral("assets/icon/placeholder.png"));
        QVERIFY(a.isEnabled);
        QVERIFY(!a.isBuiltin);
        // Custom positions follow the largest position in the table, counted from 0 when it is
        // empty. So the first custom app gets 1, not 9, and the second gets 2.
        QCOMPARE(a.position, 1);
        QCOMPARE(a.createdAt.toMSecsSinceEpoch(), f_->now - 1000);
        QCOMPARE(apps[10].position, 2);

        awaitTask(repo().updateAppPositions({{customA, 40}, {customB, 7}}));
        awaitTask(repo().addCustomApp(customC, QStringLiteral("Third"), QStringLiteral("third://")));
        // After the update the table holds 40 and 7, so the new app gets 40 + 1 = 41.
        QCOMPARE(appNamed(all(), QStringLiteral("Third")).position, 41);
    }

    void positionsOfBuiltinAppsAreKeptInTheLauncherStateBox()
    {
        awaitTask(repo().addCustomApp(customA, QStringLiteral("Mine"), QStringLiteral("mine://")));
        const QList<AIAppConfigModel> before = all();

        awaitTask(repo().updateAppPositions(
            {{before[0].id, 5}, {before[2].id, 0}, {customA, 3}, {QStringLiteral("no-such-id"), 9}}));

        // Named apps take their new places, the others keep their catalogue index; only the
        // custom app has a row. The places survive a restart of the box store.
        const auto check = [this] {
            const QList<AIAppConfigModel> after = all();
            // The first built-in app moves to 5 and Kimi (index 2) moves to 0, while the others
            // keep indexes 1 and 3 to 8. So two apps share position 5, and the list itself stays
            // in catalogue order.
            const QList<qint64> expected {5, 1, 0, 3, 4, 5, 6, 7, 8};
            for (qsizetype i = 0; i < 9; ++i)
                QCOMPARE(after[i].position, expected[i]);
            QCOMPARE(after[9].position, 3);
        };
        check();
        QCOMPARE(f_->rows().size(), 1);
        // Built-in positions are stored under the app name in the launcher state box.
        QCOMPARE(f_->launcherState->getInt(QStringLiteral("Kimi"), -1), 0);
        QVERIFY(!f_->launcherState->containsKey(QStringLiteral("no-such-id")));

        awaitTask(f_->enabledStates->close());
        awaitTask(f_->launcherState->close());
        f_->openBoxes();
        f_->reopenRepository();
        check();
    }

    void withoutTheLauncherStateBoxBuiltinAppsKeepTheirCatalogueIndex()
    {
        // Over a repository built without the launcher state box, the built-in apps still show
        // their catalogue index after the update.
        f_->repository = std::make_shared<AIAppRepository>(f_->database, f_->enabledStates);
        const QList<AIAppConfigModel> before = all();
        awaitTask(repo().updateAppPositions({{before[0].id, 5}, {before[2].id, 0}}));
        const QList<AIAppConfigModel> after = all();
        for (qsizetype i = 0; i < 9; ++i)
            QCOMPARE(after[i].position, i);
    }

    void togglingACustomAppFlipsItsRow()
    {
        awaitTask(repo().addCustomApp(customA, QStringLiteral("Mine"), QStringLiteral("mine://")));
        awaitTask(repo().toggleAppEnabled(customA));
        QVERIFY(!f_->rows().front().isEnabled);
        awaitTask(repo().toggleAppEnabled(customA));
        QVERIFY(f_->rows().front().isEnabled);
        // Toggling a custom app changes only its row and writes nothing to the enabled states box.
        QVERIFY(f_->enabledStates->keys().isEmpty());
    }

    void getAppByIdLooksInTheRightSource()
    {
        awaitTask(repo().addCustomApp(customA, QStringLiteral("Mine"), QStringLiteral("mine://")));
        const QString deepSeek = appNamed(all(), QStringLiteral("DeepSeek")).id;

        const std::optional<AIAppConfigModel> builtin = awaitTask(repo().getAppById(deepSeek));
        QVERIFY(builtin && builtin->isBuiltin);
        // DeepSeek is the fifth catalogue entry, so its position is 4 while nothing has been
        // moved.
        QCOMPARE(builtin->position, 4);
        const std::optional<AIAppConfigModel> custom = awaitTask(repo().getAppById(customA));
        QVERIFY(custom);
        QCOMPARE(custom->name, QStringLiteral("Mine"));
        // An id found in neither source gives an empty optional, not a failure.
        QVERIFY(!awaitTask(repo().getAppById(customB)));
    }

    void watchEmitsTheMergedListAfterEveryChange()
    {
        std::unique_ptr<AIAppListWatch> watch = repo().watchAllApps();
        Recorder seen(*watch);
        // The watch emits the current list once before any change. QTRY_ is needed because that
        // first read arrives asynchronously.
        QTRY_COMPARE(seen.lists.size(), size_t {1});
        QCOMPARE(seen.lists.back().size(), 9);

        awaitTask(repo().addCustomApp(customA, QStringLiteral("Mine"), QStringLiteral("mine://")));
        awaitTask(repo().addCustomApp(customB, QStringLiteral("Other"), QStringLiteral("other://")));
        // Each add emits one list, so there are three after two adds.
        QTRY_COMPARE(seen.lists.size(), size_t {3});
        QCOMPARE(namesOf(seen.lists.back()).mid(9), QStringList({"Mine", "Other"}));

        // Index 2 is Kimi in catalogue order.
        const QString kimi = seen.lists.back()[2].id;
        awaitTask(repo().toggleAppEnabled(kimi));
        QTRY_COMPARE(seen.lists.size(), size_t {4});
        QVERIFY(!seen.lists.back()[2].isEnabled);
        // A built-in toggle writes only to the box, yet the emitted list is still merged with the
        // custom rows.
        QCOMPARE(seen.lists.back().size(), 11); // the custom apps are still there

        awaitTask(repo().toggleAppEnabled(customA));
        QTRY_COMPARE(seen.lists.size(), size_t {5});
        QVERIFY(!seen.lists.back()[9].isEnabled);

        // One batch: a single emission carries both new positions.
        awaitTask(repo().updateAppPositions({{customA, 20}, {customB, 10}}));
        // Only one more emission.
        QTRY_COMPARE(seen.lists.size(), size_t {6});
        QCOMPARE(seen.lists.back()[9].position, 20);
        QCOMPARE(seen.lists.back()[10].position, 10);
        QVERIFY(seen.failures.isEmpty());
    }

    void watchEndsWithTheLatestRowsWhenWritesOverlap()
    {
        std::unique_ptr<AIAppListWatch> watch = repo().watchAllApps();
        Recorder seen(*watch);
        awaitTask(repo().addCustomApp(customA, QStringLiteral("Mine"), QStringLiteral("mine://")));

        // Issued back to back without waiting. Each write publishes before its future completes, so
        // once all are done every list has arrived, and the last one must be the final state.
        QList<QFuture<bool>> writes;
        // These go through the DAO directly and alternate starting with true at i = 0. The last
        // one, i = 19, writes false, so the final list must show the app disabled.
        for (int i = 0; i < 20; ++i)
            writes << f_->dao().toggleAppEnabled(customA, i % 2 == 0);
        for (QFuture<bool> &write : writes)
            await(write);
        // Nine built-in apps plus the one custom app.
        QCOMPARE(seen.lists.back().size(), 10);
        QVERIFY(!seen.lists.back()[9].isEnabled);
    }

    void failuresCarryTheOperationsPrefix_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("brokenDatabase");
        QTest::addColumn<QString>("expected");

        // Each row gives an operation, whether the database is broken, and the prefix the message
        // must start with. The unknown-app cases also fix the "Exception: 应用不存在" part after the
        // prefix.
        QTest::newRow("toggle unknown built-in")
            << "toggleBuiltin" << false << QStringLiteral("切换应用状态失败: Exception: 应用不存在");
        QTest::newRow("toggle unknown custom")
            << "toggleCustom" << false << QStringLiteral("切换应用状态失败: Exception: 应用不存在");
        // Only the prefix is fixed because the rest comes from the database. The addTwice branch
        // checks separately that the rest mentions UNIQUE.
        QTest::newRow("add with a taken id") << "addTwice" << false << QStringLiteral("添加自定义应用失败: ");
        QTest::newRow("detail of unknown built-in")
            << "detailBuiltin" << false << QStringLiteral("获取应用详情失败: Exception: 应用不存在");
        QTest::newRow("list on broken database") << "list" << true << QStringLiteral("获取应用列表失败: ");
        QTest::newRow("detail on broken database")
            << "detailCustom" << true << QStringLiteral("获取应用详情失败: ");
        QTest::newRow("positions on broken database")
            << "positions" << true << QStringLiteral("批量更新应用位置失败: ");
        QTest::newRow("add on broken database") << "add" << true << QStringLiteral("添加自定义应用失败: ");
        QTest::newRow("toggle custom on broken database")
            << "toggleCustom" << true << QStringLiteral("切换应用状态失败: ");
        // A non-boolean value in the enabled states box makes listing fail with the list prefix.
        QTest::newRow("list with a non-boolean state")
            << "badBox" << false << QStringLiteral("获取应用列表失败: ");
    }

    void failuresCarryTheOperationsPrefix()
    {
        QFETCH(QString, operation);
        QFETCH(bool, brokenDatabase);
        QFETCH(QString, expected);
        if (brokenDatabase)
            f_ = std::make_unique<AIAppFixture>(true);

        QString message;
        if (operation == "toggleBuiltin")
            message = appErrorOf(repo().toggleAppEnabled(QStringLiteral("builtin_0")));
        else if (operation == "toggleCustom")
            message = appErrorOf(repo().toggleAppEnabled(customA));
        else if (operation == "addTwice") {
            awaitTask(repo().addCustomApp(customA, QStringLiteral("Mine"), QStringLiteral("mine://")));
            message = appErrorOf(
                repo().addCustomApp(customA, QStringLiteral("Again"), QStringLiteral("again://")));
            QVERIFY2(message.contains(QLatin1String("UNIQUE")), qPrintable(message));
            // The failed insert leaves the first row as the only one.
            QCOMPARE(f_->rows().size(), 1);
        } else if (operation == "detailBuiltin")
            message = appErrorOf(repo().getAppById(QStringLiteral("builtin_0")));
        else if (operation == "detailCustom")
            message = appErrorOf(repo().getAppById(customA));
        else if (operation == "list")
            message = appErrorOf(repo().getAllApps());
        else if (operation == "positions")
            message = appErrorOf(repo().updateAppPositions({{customA, 1}}));
        else if (operation == "add")
            message
                = appErrorOf(repo().addCustomApp(customA, QStringLiteral("Mine"), QStringLiteral("mine://")));
        else if (operation == "badBox") {
            // Stores a string where a boolean is expected.
            awaitTask(f_->enabledStates->put(QStringLiteral("Kimi"), BoxValue(QStringLiteral("no"))));
            message = appErrorOf(repo().getAllApps());
        }
        QVERIFY2(message.startsWith(expected), qPrintable(message));
    }

    void operationsFinishAfterTheRepositoryIsGone_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("list") << "list";
        QTest::newRow("toggle built-in") << "toggleBuiltin";
        QTest::newRow("toggle custom") << "toggleCustom";
        QTest::newRow("add") << "add";
    }

    void operationsFinishAfterTheRepositoryIsGone()
    {
        QFETCH(QString, operation);
        awaitTask(repo().addCustomApp(customA, QStringLiteral("Mine"), QStringLiteral("mine://")));
        // Read before the worker is held, while it still answers.
        const QString kimi = appNamed(all(), QStringLiteral("Kimi")).id;

        // The database worker is held, so every operation is still waiting when the repository goes.
        QSemaphore release;
        // The worker is kept busy until `release` gets a permit, so the operation started next
        // waits behind it.
        QFuture<void> held = f_->holdWorker(release);
        // Every operation starts before the repository is dropped; namesFrom and noNames give them
        // one task type.
        QCoro::Task<QStringList> pending = operation == "list" ? namesFrom(repo().getAllApps())
            : operation == "toggleBuiltin"                     ? noNames(repo().toggleAppEnabled(kimi))
            : operation == "toggleCustom"
            ? noNames(repo().toggleAppEnabled(customA))
            : noNames(repo().addCustomApp(customB, QStringLiteral("Other"), QStringLiteral("other://")));
        const QPointer<AIAppRepository> repository = f_->repository.get();
        f_->repository.reset();
        // The QPointer turning null shows the repository object was destroyed, not only released
        // by the fixture.
        QVERIFY(!repository);
        // Only now does the worker go on, so the pending operation runs with its repository
        // already gone.
        release.release();
        test::await(held);

        const QStringList names = awaitTask(std::move(pending));
        if (operation == "list")
            QCOMPARE(names.size(), 10);
        if (operation == "toggleBuiltin")
            QCOMPARE(
                f_->enabledStates->get(QStringLiteral("Kimi")), std::optional<BoxValue>(BoxValue(false)));
        if (operation == "toggleCustom")
            QVERIFY(!f_->rows().front().isEnabled);
        if (operation == "add")
            QCOMPARE(f_->rows().size(), 2);
    }

    void watchReportsAFailedRead()
    {
        // With a broken database the watch's first read fails. It reports through failed, with
        // "Exception: " before the list prefix, and emits no list.
        f_ = std::make_unique<AIAppFixture>(true);
        std::unique_ptr<AIAppListWatch> watch = repo().watchAllApps();
        Recorder seen(*watch);
        QTRY_COMPARE(seen.failures.size(), 1);
        QVERIFY2(seen.failures.front().startsWith(QStringLiteral("Exception: 获取应用列表失败: ")),
            qPrintable(seen.failures.front()));
        QVERIFY(seen.lists.empty());
    }
};

QTEST_GUILESS_MAIN(TestAIAppRepository)
#include "tst_aiapprepository.moc"
