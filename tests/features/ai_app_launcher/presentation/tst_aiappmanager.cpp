// The launcher's commands and list as the screens get them from the container: outcomes reported as
// toasts, and the list that follows every change.
#include "aiappproviders.h"
#include "aiapptesting.h"
#include "faketoasttimer.h"

#include <QTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Fixed custom id used by the add, toggle and reorder cases.
const QString customA = QStringLiteral("0f8c2a7e-1d3b-4c5a-9e6f-7a8b9c0d1e2f");

/// The container scope the gate builds, over the fixture's stores and a fake toast clock.
struct Scope {
    // Shared with the container through toastTimerProvider, which expects the ToastTimer base
    // type.
    std::shared_ptr<FakeToastTimer> timer = std::make_shared<FakeToastTimer>();
    ProviderContainer container;

    // The overrides put the fixture's database and box store behind the providers, so the manager
    // and the fixture use the same storage.
    explicit Scope(AIAppFixture &f)
        : container(
            {overrideWithValue(appDatabaseProvider, f.database), overrideWithValue(boxStoreProvider, f.boxes),
                overrideWithValue(toastTimerProvider, std::static_pointer_cast<ToastTimer>(timer))})
    { }

    AIAppManager &manager() { return *container.read(aIAppManagerProvider); }
    const ToastState &toasts() { return container.read(toastProvider)->state(); }
};

} // namespace

class TestAIAppManager : public QObject {
    Q_OBJECT

private slots:
    void outcomesAreReportedAsToasts_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("brokenDatabase");
        QTest::addColumn<int>("toastType"); // -1: no toast
        QTest::addColumn<QString>("message");

        // Toast types are carried as int so that -1 can mean no toast.
        const int success = int(ToastType::Success);
        const int error = int(ToastType::Error);
        QTest::newRow("add") << "add" << false << success << QStringLiteral("添加应用成功");
        QTest::newRow("add with a taken id")
            << "addTwice" << false << error << QStringLiteral("添加应用失败");
        QTest::newRow("add on broken database") << "add" << true << error << QStringLiteral("添加应用失败");
        // A successful toggle or reorder shows no toast; only a successful add reports success.
        QTest::newRow("toggle built-in") << "toggleKimi" << false << -1 << QString();
        QTest::newRow("toggle unknown built-in")
            << "toggleUnknown" << false << error << QStringLiteral("切换应用状态失败");
        QTest::newRow("reorder") << "reorder" << false << -1 << QString();
        // The manager's reorder message differs from the repository's "批量更新应用位置失败" prefix.
        QTest::newRow("reorder on broken database")
            << "reorder" << true << error << QStringLiteral("更新应用位置失败");
    }

    void outcomesAreReportedAsToasts()
    {
        QFETCH(QString, operation);
        QFETCH(bool, brokenDatabase);
        QFETCH(int, toastType);
        QFETCH(QString, message);
        AIAppFixture f(brokenDatabase);
        Scope scope(f);
        QVERIFY(scope.manager().isSetUp());

        if (operation == "add")
            awaitTask(
                scope.manager().addCustomApp(customA, QStringLiteral("Mine"), QStringLiteral("mine://")));
        else if (operation == "addTwice") {
            // The first add goes straight to the repository, so only the second, failing add can
            // show a toast.
            awaitTask(f.repository->addCustomApp(customA, QStringLiteral("Mine"), QStringLiteral("mine://")));
            awaitTask(
                scope.manager().addCustomApp(customA, QStringLiteral("Again"), QStringLiteral("again://")));
        } else if (operation == "toggleKimi") {
            awaitTask(
                scope.manager().toggleAppEnabled(AIAppConfigModel::builtinIdFor(QStringLiteral("Kimi"))));
            // getBool defaults to true, so false can only come from a stored value.
            QVERIFY(!f.enabledStates->getBool(QStringLiteral("Kimi"), true));
        } else if (operation == "toggleUnknown")
            awaitTask(scope.manager().toggleAppEnabled(QStringLiteral("builtin_0")));
        else if (operation == "reorder")
            awaitTask(scope.manager().updateAppPositions(QMap<QString, qint64> {{customA, 3}}));

        // Only the current toast is checked; when none is expected, none may be current.
        const std::optional<ToastRequest> &shown = scope.toasts().current;
        if (toastType < 0) {
            QVERIFY(!shown);
            return;
        }
        QVERIFY(shown);
        QCOMPARE(int(shown->type), toastType);
        QCOMPARE(shown->message, message);
    }

    void listFollowsTheCommands()
    {
        AIAppFixture f;
        Scope scope(f);
        AIAppListNotifier &list = *scope.container.read(aIAppListProvider);
        // Right after it is read, the notifier is still loading and holds no records; the first
        // list arrives asynchronously.
        QVERIFY(list.loading());
        QVERIFY(list.records().isEmpty());

        QTRY_VERIFY(!list.loading());
        QCOMPARE(list.records().size(), 9);
        QVERIFY(!list.hasError());

        awaitTask(scope.manager().addCustomApp(customA, QStringLiteral("Mine"), QStringLiteral("mine://")));
        QTRY_COMPARE(list.records().size(), 10);
        // records()[2] is Kimi in catalogue order.
        awaitTask(scope.manager().toggleAppEnabled(list.records()[2].id));
        QTRY_VERIFY(!list.records()[2].isEnabled);

        // The rows QML sees, and the parts the manager screen shows.
        QCOMPARE(list.rowCount(), 10);
        // roleOf turns a role name into the role number that data() takes.
        QCOMPARE(list.index(9).data(list.roleOf("name")).toString(), QStringLiteral("Mine"));
        // The enabled and disabled sub-lists split the records between them: together they hold
        // all ten, and the toggled app is only in the disabled one.
        QCOMPARE(list.enabledApps()->count() + list.disabledApps()->count(), 10);
        QVERIFY(!list.enabledApps()->records().contains(list.records()[2]));
        QVERIFY(list.disabledApps()->records().contains(list.records()[2]));
    }

    void listOnABrokenDatabaseIsInErrorState()
    {
        AIAppFixture f(true);
        Scope scope(f);
        AIAppListNotifier &list = *scope.container.read(aIAppListProvider);
        QTRY_VERIFY(list.hasError());
        QVERIFY(!list.loading());
        QVERIFY2(list.errorMessage().startsWith(QStringLiteral("Exception: 获取应用列表失败: ")),
            qPrintable(list.errorMessage()));
    }

    void repositoryNeedsTheOpenEnabledStatesBox()
    {
        AIAppFixture f;
        // A box store set up in another folder with no box opened.
        auto unopened = std::make_shared<BoxStore>();
        unopened->init(f.dir.filePath(QStringLiteral("other")));
        ProviderContainer container({overrideWithValue(appDatabaseProvider, f.database),
            overrideWithValue(boxStoreProvider, unopened)});
        // Reading the repository provider throws UnimplementedError when the store lacks the open
        // enabled states box.
        QVERIFY_THROWS_EXCEPTION(UnimplementedError, container.read(aiAppRepositoryProvider));
    }
};

QTEST_GUILESS_MAIN(TestAIAppManager)
#include "tst_aiappmanager.moc"
