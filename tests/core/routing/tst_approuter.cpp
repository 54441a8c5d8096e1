// The route table, its location functions and the navigation stack.
#include "approuter.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

using namespace quorvel;

class TestAppRouter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyLocationOpensItsScreen_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QVariantMap>("params");
        const QVariantMap none;
        QTest::newRow("home") << "/"
                              << "HomePage" << none;
        QTest::newRow("result") << "/result"
                                << "ResultPage" << none;
        QTest::newRow("settings") << "/settings"
                                  << "SettingsPage" << none;
        QTest::newRow("about") << "/settings/about-app"
                               << "AboutAppPage" << none;
        QTest::newRow("api configs") << "/settings/api-configs"
                                     << "ApiConfigListPage" << none;
        QTest::newRow("new api config") << "/settings/api-configs/new"
                                        << "ApiConfigFormPage" << none;
        QTest::newRow("edit api config") << "/settings/api-configs/c-7/edit"
                                         << "ApiConfigFormPage" << QVariantMap {{"id", "c-7"}};
        QTest::newRow("templates") << "/settings/templates"
                                   << "TemplateListPage" << none;
        QTest::newRow("new template") << "/settings/templates/new"
                                      << "TemplateFormPage" << none;
        QTest::newRow("edit template") << "/settings/templates/builtin-1/edit"
                                       << "TemplateFormPage" << QVariantMap {{"id", "builtin-1"}};
        QTest::newRow("privacy") << "/settings/privacy-policy"
                                 << "PrivacyPolicyPage" << none;
        QTest::newRow("agreement") << "/settings/user-agreement"
                                   << "UserAgreementPage" << none;
        QTest::newRow("open source") << "/settings/open-source"
                                     << "OpenSourcePage" << none;
        QTest::newRow("community") << "/settings/discussion-group"
                                   << "DiscussionGroupPage" << none;
        QTest::newRow("ai apps") << "/settings/ai-app-manager"
                                 << "AIAppManagerPage" << none;
        QTest::newRow("history") << "/history"
                                 << "HistoryListPage" << none;
        QTest::newRow("history detail")
            << "/history/8f14e45f-ceea-467a-9575-3fa1b2c7d9e0"
            << "HistoryDetailPage" << QVariantMap {{"id", "8f14e45f-ceea-467a-9575-3fa1b2c7d9e0"}};
        QTest::newRow("encoded parameter") << "/history/a%20b"
                                           << "HistoryDetailPage" << QVariantMap {{"id", "a b"}};
        QTest::newRow("trailing slash") << "/settings/"
                                        << "SettingsPage" << none;
        QTest::newRow("query") << "/history?from=home"
                               << "HistoryListPage" << none;
    }

    void everyLocationOpensItsScreen()
    {
        QFETCH(QString, location);
        QFETCH(QString, page);
        QFETCH(QVariantMap, params);
        const RouteMatch match = RouteTable::match(location);
        QVERIFY(match.found);
        QCOMPARE(match.page, page);
        QCOMPARE(match.params, params);
    }

    void unknownLocationsMatchNothing_data()
    {
        QTest::addColumn<QString>("location");
        QTest::newRow("unknown") << "/nowhere";
        QTest::newRow("too deep") << "/history/1/extra";
        QTest::newRow("edit without id") << "/settings/templates/edit";
        QTest::newRow("relative") << "settings";
        QTest::newRow("empty") << "";
        QTest::newRow("case differs") << "/Settings";
    }

    void unknownLocationsMatchNothing()
    {
        QFETCH(QString, location);
        QVERIFY(!RouteTable::match(location).found);
    }

    void queryParametersAreKept()
    {
        const RouteMatch match = RouteTable::match(QStringLiteral("/history?from=home&q=a%20b"));
        QCOMPARE(match.query.value("from").toString(), QStringLiteral("home"));
        QCOMPARE(match.query.value("q").toString(), QStringLiteral("a b"));
    }

    void locationFunctions()
    {
        QCOMPARE(AppRouter::historyDetailPath("h1"), QStringLiteral("/history/h1"));
        QCOMPARE(AppRouter::apiConfigEditPath("c1"), QStringLiteral("/settings/api-configs/c1/edit"));
        QCOMPARE(AppRouter::templateEditPath("t1"), QStringLiteral("/settings/templates/t1/edit"));
        // What they build leads back to the screen with the id.
        QCOMPARE(RouteTable::match(AppRouter::templateEditPath("t1")).params.value("id").toString(),
            QStringLiteral("t1"));
    }

    void stackOperations()
    {
        AppRouter router;
        QCOMPARE(router.stack(), QStringList {"/"});
        QVERIFY(!router.pop());

        QSignalSpy pushed(&router, &AppRouter::pushed);
        router.push("/settings");
        router.push("/settings/templates/new");
        QCOMPARE(router.stack(), (QStringList {"/", "/settings", "/settings/templates/new"}));
        QCOMPARE(pushed.count(), 2);
        QVERIFY(router.canPop());

        router.replace("/settings/templates");
        QCOMPARE(router.currentLocation(), QStringLiteral("/settings/templates"));
        QCOMPARE(router.depth(), 3);

        QVERIFY(router.pop());
        QCOMPARE(router.currentLocation(), QStringLiteral("/settings"));

        router.go("/history");
        QCOMPARE(router.stack(), QStringList {"/history"});
        QVERIFY(!router.canPop());
    }

    void poppedValueReachesThePusher()
    {
        QQmlEngine engine;
        auto *router = AppRouter::create(&engine, &engine);
        (void)engine.newQObject(router);
        engine.globalObject().setProperty("router", engine.newQObject(router));
        engine.evaluate(
            "var got = 'nothing';"
            "router.push('/settings/templates/new', function (value) { got = value });"
            "router.push('/settings/about-app', function (value) { got = 'no value: ' + value });");
        QVERIFY(router->pop());
        QCOMPARE(engine.globalObject().property("got").toString(), QStringLiteral("no value: undefined"));
        QVERIFY(router->pop(QVariant(true)));
        QCOMPARE(engine.globalObject().property("got").toBool(), true);
    }
};

QTEST_MAIN(TestAppRouter)
#include "tst_approuter.moc"
