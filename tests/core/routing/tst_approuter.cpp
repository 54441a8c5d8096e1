// The route table, the locations it builds and the navigation stack.
#include "approuter.h"

#include <QJSEngine>
#include <QMetaEnum>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

using namespace quorvel;

// Tests the route table's matching and building of locations and the router's stack, including
// values returned from pop to script callbacks.
class TestAppRouter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives a location, the route it must match and the parameters extracted from it.
    void everyLocationOpensItsScreen_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<Route::Value>("route");
        QTest::addColumn<QVariantMap>("params");
        const QVariantMap none;
        QTest::newRow("home") << "/" << Route::Home << none;
        QTest::newRow("result") << "/result" << Route::Result << none;
        QTest::newRow("settings") << "/settings" << Route::Settings << none;
        QTest::newRow("about") << "/settings/about-app" << Route::AboutApp << none;
        QTest::newRow("api configs") << "/settings/api-configs" << Route::ApiConfigs << none;
        QTest::newRow("new api config") << "/settings/api-configs/new" << Route::NewApiConfig << none;
        // The id segment is returned as the "id" parameter.
        QTest::newRow("edit api config")
            << "/settings/api-configs/c-7/edit" << Route::EditApiConfig << QVariantMap {{"id", "c-7"}};
        QTest::newRow("templates") << "/settings/templates" << Route::Templates << none;
        QTest::newRow("new template") << "/settings/templates/new" << Route::NewTemplate << none;
        QTest::newRow("edit template") << "/settings/templates/builtin-1/edit" << Route::EditTemplate
                                       << QVariantMap {{"id", "builtin-1"}};
        QTest::newRow("privacy") << "/settings/privacy-policy" << Route::PrivacyPolicy << none;
        QTest::newRow("agreement") << "/settings/user-agreement" << Route::UserAgreement << none;
        QTest::newRow("open source") << "/settings/open-source" << Route::OpenSource << none;
        QTest::newRow("community") << "/settings/discussion-group" << Route::DiscussionGroup << none;
        QTest::newRow("ai apps") << "/settings/ai-app-manager" << Route::AIAppManager << none;
        QTest::newRow("history") << "/history" << Route::History << none;
        QTest::newRow("history detail")
            << "/history/8f14e45f-ceea-467a-9575-3fa1b2c7d9e0" << Route::HistoryDetail
            << QVariantMap {{"id", "8f14e45f-ceea-467a-9575-3fa1b2c7d9e0"}};
        // Percent-encoding is decoded in parameters, so %20 becomes a space.
        QTest::newRow("encoded parameter")
            << "/history/a%20b" << Route::HistoryDetail << QVariantMap {{"id", "a b"}};
        // A trailing slash is ignored.
        QTest::newRow("trailing slash") << "/settings/" << Route::Settings << none;
        // The query string does not affect which route matches.
        QTest::newRow("query") << "/history?from=home" << Route::History << none;
        QTest::newRow("compare") << "/compare" << Route::Compare << none;
        QTest::newRow("stored compare")
            << "/compare/h-3" << Route::CompareRecord << QVariantMap {{"id", "h-3"}};
    }

    void everyLocationOpensItsScreen()
    {
        QFETCH(QString, location);
        QFETCH(Route::Value, route);
        QFETCH(QVariantMap, params);
        const RouteMatch match = RouteTable::match(location);
        QVERIFY(match.found);
        QCOMPARE(match.route, route);
        QCOMPARE(match.params, params);
    }

    void unknownLocationsMatchNothing_data()
    {
        QTest::addColumn<QString>("location");
        QTest::newRow("unknown") << "/nowhere";
        // An extra segment after the id matches no route.
        QTest::newRow("too deep") << "/history/1/extra";
        // This three-segment path matches neither the Templates route nor the four-segment edit
        // route.
        QTest::newRow("edit without id") << "/settings/templates/edit";
        // Locations must start with a slash.
        QTest::newRow("relative") << "settings";
        QTest::newRow("empty") << "";
        // Matching is case-sensitive.
        QTest::newRow("case differs") << "/Settings";
    }

    void unknownLocationsMatchNothing()
    {
        QFETCH(QString, location);
        QVERIFY(!RouteTable::match(location).found);
    }

    void queryParametersAreKept()
    {
        // Query values are decoded and kept in match.query, apart from the route's parameters.
        const RouteMatch match = RouteTable::match(QStringLiteral("/history?from=home&q=a%20b"));
        QCOMPARE(match.query.value("from").toString(), QStringLiteral("home"));
        QCOMPARE(match.query.value("q").toString(), QStringLiteral("a b"));
    }

    // Every route builds a location that leads back to it, with its id where it takes one.
    void everyRouteBuildsItsLocation()
    {
        const QMetaEnum routes = QMetaEnum::fromType<Route::Value>();
        // The table has one entry per enumerator, so the loop covers every route.
        QCOMPARE(RouteTable::routes().size(), routes.keyCount());
        for (int i = 0; i < routes.keyCount(); ++i) {
            const auto route = static_cast<Route::Value>(routes.value(i));
            // The id holds a space and a slash, so path() must encode it to keep it one segment
            // that decodes back to the same text.
            const QString location = AppRouter::path(route, QStringLiteral("a b/c"));
            const RouteMatch match = RouteTable::match(location);
            QVERIFY2(match.found, routes.key(i));
            QCOMPARE(match.route, route);
            // A ':' in the pattern marks a route that takes an id.
            if (RouteTable::pattern(route).contains(u':')) {
                QCOMPARE(match.id(), QStringLiteral("a b/c"));
                // Without an id, path() gives an empty string for such a route.
                QVERIFY2(AppRouter::path(route).isEmpty(), "a route with an id needs one");
            } else {
                // A route without a parameter ignores the id and builds exactly its pattern.
                QCOMPARE(location, RouteTable::pattern(route));
            }
        }
        QCOMPARE(AppRouter::path(Route::EditTemplate, "t1"), QStringLiteral("/settings/templates/t1/edit"));
    }

    void openWithoutANeededIdIsRefused()
    {
        AppRouter router;
        // With the id missing, nothing is opened and the stack stays at the root.
        router.open(Route::HistoryDetail);
        QCOMPARE(router.stack(), QStringList {"/"});
        router.open(Route::HistoryDetail, "h1");
        QCOMPARE(router.currentLocation(), QStringLiteral("/history/h1"));
    }

    void stackOperations()
    {
        AppRouter router;
        QCOMPARE(router.stack(), QStringList {"/"});
        // The root entry cannot be popped, so pop() reports false.
        QVERIFY(!router.pop());

        // Counts the pushed signal, which fires once for each push.
        QSignalSpy pushed(&router, &AppRouter::pushed);
        router.push("/settings");
        router.push("/settings/templates/new");
        QCOMPARE(router.stack(), (QStringList {"/", "/settings", "/settings/templates/new"}));
        QCOMPARE(pushed.count(), 2);
        QVERIFY(router.canPop());

        // Only the top entry is swapped, so the depth stays 3.
        router.replace("/settings/templates");
        QCOMPARE(router.currentLocation(), QStringLiteral("/settings/templates"));
        QCOMPARE(router.depth(), 3);

        QVERIFY(router.pop());
        QCOMPARE(router.currentLocation(), QStringLiteral("/settings"));

        // go() clears the stack down to the given location alone, so nothing is left to pop.
        router.go("/history");
        QCOMPARE(router.stack(), QStringList {"/history"});
        QVERIFY(!router.canPop());
    }

    // Script callbacks passed to push receive what pop gives back. The second push is on top, so
    // the first pop, which has no value, calls its callback with undefined; the second pop passes
    // true to the first callback.
    void poppedValueReachesThePusher()
    {
        QQmlEngine engine;
        auto *router = AppRouter::create(&engine, &engine);
        (void)engine.newQObject(router);
        // Exposes the router to the script as the global "router".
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
