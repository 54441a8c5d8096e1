// The table of the screens each route opens.
#include "shellpages.h"

#include <QMetaEnum>
#include <QTest>

using namespace quorvel;

class TestShellPages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Iterating the enum's keys covers every route, including ones added later. Each route needs a
    // URL and a name ending in "Page".
    void everyRouteOpensOneScreenThatIsBuiltIn()
    {
        QCOMPARE(ShellPages::problems(ShellPages::table()), QStringList());
        const QMetaEnum routes = QMetaEnum::fromType<Route::Value>();
        for (int i = 0; i < routes.keyCount(); ++i) {
            const auto route = static_cast<Route::Value>(routes.value(i));
            QVERIFY2(!ShellPages::url(route).isEmpty(), routes.key(i));
            QVERIFY2(ShellPages::name(route).endsWith(QLatin1String("Page")), routes.key(i));
        }
        QCOMPARE(ShellPages::name(Route::HistoryDetail), QStringLiteral("HistoryDetailPage"));
    }

    // One route is dropped and another doubled. The expected list also fixes the order: doubled
    // routes are reported before missing ones.
    void aMissingOrDoubledRouteIsReported()
    {
        QList<ShellPages::Page> pages = ShellPages::table();
        pages.removeIf([](const ShellPages::Page &page) { return page.route == Route::History; });
        pages.append({Route::Settings, QUrl(QStringLiteral("qrc:/Quorvel/Other/SettingsPage.qml"))});
        QCOMPARE(ShellPages::problems(pages),
            (QStringList {QStringLiteral("Settings has 2 pages"), QStringLiteral("History has no page")}));
    }

    void placeholdersHideEveryScreen()
    {
        // The placeholder switch is shared state. It is turned off before any check, so a failure
        // cannot leave it on for later tests.
        ShellPages::showPlaceholders(true);
        const QUrl url = ShellPages::url(Route::Home);
        ShellPages::showPlaceholders(false);
        QVERIFY(url.isEmpty());
        QVERIFY(!ShellPages::url(Route::Home).isEmpty());
    }
};

QTEST_MAIN(TestShellPages)
#include "tst_shellpages.moc"
