// The application theme: both colour schemes, the mode with the system followed, the animated change.
#include "apptheme.h"
#include "fakesystemcolorscheme.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using namespace quorvel;

// Each slot builds its own theme through themed(), so no theme state carries over between slots;
// the QTRY_ macros process events while waiting, which lets the animated blend advance.
class TestAppTheme : public QObject {
    Q_OBJECT

private:
    // Pairs the theme with a raw pointer to the fake system scheme, so a slot can still flip the
    // system's brightness after the theme has been given the fake.
    struct Themed {
        FakeSystemColorScheme *system;
        std::unique_ptr<AppTheme> theme;
    };

    // The raw pointer is read before the move hands the fake to AppTheme, because afterwards the
    // local unique_ptr can no longer be used to reach it.
    static Themed themed(bool systemDark)
    {
        auto system = std::make_unique<FakeSystemColorScheme>(systemDark);
        auto *raw = system.get();
        return {raw, std::make_unique<AppTheme>(std::move(system))};
    }

private Q_SLOTS:
    // One row per scheme role; the row name doubles as the property name read back from a live
    // theme in schemeColours. Roles whose light and dark values match check that switching the
    // scheme leaves them alone.
    void schemeColours_data()
    {
        QTest::addColumn<QColor>("light");
        QTest::addColumn<QColor>("dark");
        QTest::addColumn<QString>("name");
        const auto add = [](const char *name, const char *light, const char *dark) {
            QTest::newRow(name) << QColor(light) << QColor(dark) << QString::fromLatin1(name);
        };
        add("primary", "#635CFA", "#635CFA");
        add("onPrimary", "#FFFFFF", "#FFFFFF");
        add("secondary", "#AEAAFD", "#AEAAFD");
        add("onSecondary", "#FFFFFF", "#FFFFFF");
        add("error", "#E53935", "#E53935");
        add("onError", "#FFFFFF", "#FFFFFF");
        add("surface", "#FEFEFE", "#262624");
        add("onSurface", "#000000", "#E0E6F1");
        add("surfaceContainerHighest", "#F5F7FA", "#0E0E0C");
        add("onSurfaceVariant", "#666666", "#8892B0");
        // No container colours are given: the error container is the error colour.
        add("errorContainer", "#E53935", "#E53935");
        add("onErrorContainer", "#FFFFFF", "#FFFFFF");
    }

    void schemeColours()
    {
        QFETCH(QColor, light);
        QFETCH(QColor, dark);
        QFETCH(QString, name);
        // lightColors() and darkColors() are static, so the tables are checked without any theme;
        // a role missing from a table yields an invalid QColor and fails against the valid
        // expected colour.
        QCOMPARE(AppTheme::lightColors().value(name).value<QColor>(), light);
        QCOMPARE(AppTheme::darkColors().value(name).value<QColor>(), dark);
        // The live property of a settled theme is the scheme's colour.
        auto lightTheme = themed(false);
        // With no mode set the theme follows the fake system, as followsTheSystemOnlyInSystemMode
        // also relies on, so false gives the light colours and true the dark ones.
        auto darkTheme = themed(true);
        // property() goes through the meta-object, so each role must be exposed as a property
        // named exactly like the row; toLatin1 gives the char* name it takes.
        QCOMPARE(lightTheme.theme->property(name.toLatin1()).value<QColor>(), light);
        QCOMPARE(darkTheme.theme->property(name.toLatin1()).value<QColor>(), dark);
    }

    // The mode wins except in System mode: for example, Light over a dark system gives dark false.
    void modeAndSystemDecideTheBrightness_data()
    {
        QTest::addColumn<ThemeMode::Value>("mode");
        QTest::addColumn<bool>("systemDark");
        QTest::addColumn<bool>("dark");
        QTest::newRow("system light") << ThemeMode::System << false << false;
        QTest::newRow("system dark") << ThemeMode::System << true << true;
        QTest::newRow("light over a dark system") << ThemeMode::Light << true << false;
        QTest::newRow("dark over a light system") << ThemeMode::Dark << false << true;
    }

    void modeAndSystemDecideTheBrightness()
    {
        QFETCH(ThemeMode::Value, mode);
        QFETCH(bool, systemDark);
        QFETCH(bool, dark);
        auto t = themed(systemDark);
        t.theme->setMode(mode);
        // dark() switches at once, while darkness() is the animated blend, hence QTRY_COMPARE
        // waiting for 1.0 or 0.0.
        QCOMPARE(t.theme->dark(), dark);
        QTRY_COMPARE(t.theme->darkness(), dark ? 1.0 : 0.0);
    }

    void followsTheSystemOnlyInSystemMode()
    {
        auto t = themed(false);
        QSignalSpy darkChanges(t.theme.get(), &AppTheme::darkChanged);
        t.system->setDark(true);
        QVERIFY(t.theme->dark());
        // One flip of the system gives exactly one darkChanged.
        QCOMPARE(darkChanges.count(), 1);

        // Leaving System mode while dark flips dark back to false, the second emission.
        t.theme->setMode(ThemeMode::Light);
        QVERIFY(!t.theme->dark());
        t.system->setDark(false);
        t.system->setDark(true);
        // In Light mode the system's flips are ignored: dark stays false and no further
        // darkChanged arrives, so the count stays 2.
        QVERIFY(!t.theme->dark());
        QCOMPARE(darkChanges.count(), 2);
    }

    void changeIsAnimatedOverTwoHundredMilliseconds()
    {
        auto t = themed(false);
        QList<double> steps;
        // Records darkness at every colorsChanged, so steps traces the blend frame by frame; the
        // sender is t.theme, so the connection ends with it at the end of the slot.
        connect(t.theme.get(), &AppTheme::colorsChanged, this, [&] { steps.append(t.theme->darkness()); });
        QElapsedTimer clock;
        clock.start();
        t.theme->setMode(ThemeMode::Dark);
        // The brightness flips at once; the colours follow.
        QVERIFY(t.theme->dark());
        // A darkness below 1.0 right after setMode shows the colours have not jumped to their end.
        QVERIFY(t.theme->darkness() < 1.0);
        QTRY_COMPARE(t.theme->darkness(), 1.0);
        // The bound of 180 ms accepts a run finishing slightly under the nominal 200 ms; the
        // elapsed time is printed on failure.
        QVERIFY2(clock.elapsed() >= 180, qPrintable(QString::number(clock.elapsed())));
        // At least three emissions show intermediate frames rather than a single jump, and
        // is_sorted checks darkness never went back on the way up.
        QVERIFY(steps.size() >= 3);
        QVERIFY(std::is_sorted(steps.begin(), steps.end()));
        // Once darkness reaches 1.0, surface equals the dark scheme's value from
        // schemeColours_data.
        QCOMPARE(t.theme->surface(), QColor("#262624"));
    }

    void reversingMidwayStartsFromTheCurrentBlend()
    {
        auto t = themed(false);
        t.theme->setMode(ThemeMode::Dark);
        // Waiting until the blend is past 0.2 makes the reversal happen mid-way.
        QTRY_VERIFY(t.theme->darkness() > 0.2);
        const double reached = t.theme->darkness();
        t.theme->setMode(ThemeMode::Light);
        // The reversal must start from the current blend: if 0.3 was reached, darkness may be at
        // most 0.35, not jump to 1.0 or restart elsewhere.
        QVERIFY(t.theme->darkness() <= reached + 0.05);
        QTRY_COMPARE(t.theme->darkness(), 0.0);
        QCOMPARE(t.theme->surface(), QColor("#FEFEFE"));
    }
};

QTEST_MAIN(TestAppTheme)
#include "tst_apptheme.moc"
