/*
 * Checks how the registry's AppsUseLightTheme value maps to a title bar: 0 gives dark, any other
 * number gives light, and an unreadable value gives no answer. No answer means the title bar is
 * left as it is.
 */
#include "titlebartheme.h"

#include <QtTest>

using namespace quorvel::host;

// Both optionals are used as test columns, so they must be registered with the metatype system.
Q_DECLARE_METATYPE(std::optional<std::uint32_t>)
Q_DECLARE_METATYPE(std::optional<bool>)

class TestTitleBarTheme : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void followsAppsUseLightTheme_data()
    {
        QTest::addColumn<std::optional<std::uint32_t>>("appsUseLightTheme");
        QTest::addColumn<std::optional<bool>>("dark");

        QTest::newRow("dark mode (0)") << std::optional<std::uint32_t>(0) << std::optional<bool>(true);
        QTest::newRow("light mode (1)") << std::optional<std::uint32_t>(1) << std::optional<bool>(false);
        QTest::newRow("any other value is light")
            << std::optional<std::uint32_t>(0xFFFFFFFF) << std::optional<bool>(false);
        QTest::newRow("unreadable: leave as is") << std::optional<std::uint32_t>() << std::optional<bool>();
    }

    void followsAppsUseLightTheme()
    {
        QFETCH(std::optional<std::uint32_t>, appsUseLightTheme);
        QFETCH(std::optional<bool>, dark);
        QCOMPARE(darkTitleBarFor(appsUseLightTheme), dark);
    }
};

QTEST_APPLESS_MAIN(TestTitleBarTheme)
#include "tst_titlebartheme.moc"
