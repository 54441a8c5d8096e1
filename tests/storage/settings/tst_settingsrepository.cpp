// SettingsRepository over a real "app_settings_ui" box.
#include "boxtestsupport.h"
#include "di/providercontainer.h"
#include "error/appexception.h"
#include "settingskeys.h"
#include "settingsproviders.h"
#include "settingsrepository.h"

#include <QTemporaryDir>
#include <QTest>

using namespace quorvel;
using namespace quorvel::test;

// Every test gets a new temporary directory, store and settings box, opened under the name
// BoxNames::appSettingsUi.
class TestSettingsRepository : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<BoxStore> store_;
    std::shared_ptr<Box> box_;

    // Builds a new repository over box_ on each call, so every check reads through whatever the
    // box currently holds.
    SettingsRepository repository() const { return SettingsRepository(box_); }

    // Replaces box_ through reopenBox, so the checks that follow see the box as it was opened
    // again.
    void restart() { box_ = reopenBox(store_, QString::fromLatin1(BoxNames::appSettingsUi)); }

private slots:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        store_ = std::make_unique<BoxStore>();
        store_->init(dir_->path());
        box_ = openBox(*store_, QString::fromLatin1(BoxNames::appSettingsUi));
    }

    void cleanup()
    {
        // Teardown runs from the box to the store to the directory, the reverse of the order
        // init() creates them in.
        box_.reset();
        store_.reset();
        dir_.reset();
    }

    void freshInstallationIsSystemAndChinese()
    {
        // With an empty box, getSettings falls back to System and "zh", and both selection getters
        // return empty.
        QCOMPARE(repository().getSettings(), (AppSettings {.themeMode = ThemeMode::System, .locale = "zh"}));
        QVERIFY(!repository().getSelectedApiConfigId());
        QVERIFY(!repository().getSelectedTemplateId(QStringLiteral("userOptimize")));
    }

    void storedThemeText_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<ThemeMode::Value>("expected");
        QTest::newRow("light") << "light" << ThemeMode::Light;
        QTest::newRow("dark") << "dark" << ThemeMode::Dark;
        QTest::newRow("system") << "system" << ThemeMode::System;
        // Any text that is not exactly one of the three names, including a different case, reads
        // as System.
        QTest::newRow("blue") << "blue" << ThemeMode::System;
        QTest::newRow("Dark (case matters)") << "Dark" << ThemeMode::System;
    }

    void storedThemeText()
    {
        QFETCH(QString, stored);
        QFETCH(ThemeMode::Value, expected);
        // The raw text is written directly under the theme key, without going through the
        // repository.
        awaitTask(box_->put(QString::fromLatin1(SettingsKeys::themeMode), stored));
        QCOMPARE(repository().getSettings().themeMode, expected);
    }

    void saveThemeModeStoresItsName()
    {
        awaitTask(repository().saveThemeMode(ThemeMode::Dark));
        // The stored form is the lower-case mode name.
        QCOMPARE(box_->getString(QStringLiteral("theme_mode"), {}), QStringLiteral("dark"));
        awaitTask(repository().saveThemeMode(ThemeMode::Light));
        restart();
        QCOMPARE(repository().getSettings().themeMode, ThemeMode::Light);
    }

    void savedLocaleSurvivesARestart()
    {
        auto write = repository().saveLocale(QStringLiteral("en"));
        // saveLocale changes the box in memory before its append completes, so the repository
        // reads "en" straight away.
        QCOMPARE(repository().getSettings().locale, QStringLiteral("en")); // before the write completed
        awaitTask(std::move(write));
        restart();
        QCOMPARE(repository().getSettings(), (AppSettings {.themeMode = ThemeMode::System, .locale = "en"}));
    }

    void selectedApiConfigId()
    {
        awaitTask(repository().saveSelectedApiConfigId(QStringLiteral("cfg-7")));
        QCOMPARE(repository().getSelectedApiConfigId(), QStringLiteral("cfg-7"));
        // Saving nullopt deletes the key instead of storing an empty value, and the deletion
        // survives a restart.
        awaitTask(repository().saveSelectedApiConfigId(std::nullopt));
        QVERIFY(!repository().getSelectedApiConfigId());
        QVERIFY(!box_->containsKey(QStringLiteral("selected_api_config_id")));
        restart();
        QVERIFY(!repository().getSelectedApiConfigId());
    }

    void templateKindChoosesTheKey_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("key");
        QTest::newRow("userOptimize") << "userOptimize"
                                      << "selected_user_template_id";
        QTest::newRow("systemOptimize") << "systemOptimize"
                                        << "selected_system_template_id";
        // The kind is matched exactly, with case. Every kind other than "userOptimize" goes to the
        // system key.
        QTest::newRow("any other kind") << "UserOptimize"
                                        << "selected_system_template_id";
    }

    void templateKindChoosesTheKey()
    {
        QFETCH(QString, kind);
        QFETCH(QString, key);
        awaitTask(repository().saveSelectedTemplateId(kind, QStringLiteral("t-1")));
        QCOMPARE(box_->getOptionalString(key), QStringLiteral("t-1"));
        QCOMPARE(repository().getSelectedTemplateId(kind), QStringLiteral("t-1"));
        // Exactly one key is written for each save.
        QCOMPARE(box_->length(), 1);
    }

    void clearingTheSystemTemplateLeavesTheUserTemplate()
    {
        awaitTask(repository().saveSelectedTemplateId(QStringLiteral("userOptimize"), QStringLiteral("u-1")));
        awaitTask(
            repository().saveSelectedTemplateId(QStringLiteral("systemOptimize"), QStringLiteral("s-1")));
        // Clearing the system selection removes only its own key and leaves the user selection in
        // place.
        awaitTask(repository().saveSelectedTemplateId(QStringLiteral("systemOptimize"), std::nullopt));
        QVERIFY(!box_->containsKey(QStringLiteral("selected_system_template_id")));
        QCOMPARE(repository().getSelectedTemplateId(QStringLiteral("userOptimize")), QStringLiteral("u-1"));
    }

    void numberUnderLocaleIsATypeFailure()
    {
        awaitTask(box_->put(QString::fromLatin1(SettingsKeys::locale), qint64(5)));
        // A number stored under the locale key makes getSettings throw BoxTypeError instead of
        // falling back to the default.
        QVERIFY_THROWS_EXCEPTION(BoxTypeError, (void)repository().getSettings());
    }

    void untoggledBuiltInAppIsEnabled()
    {
        // A key that was never written reads as enabled through the default of true. The toggle
        // stores the inverse of that reading, and other keys keep the default.
        auto states = openBox(*store_, QString::fromLatin1(BoxNames::aiAppEnabledStates));
        QVERIFY(states->getBool(QStringLiteral("Kimi"), true));
        awaitTask(states->put(QStringLiteral("Kimi"), !states->getBool(QStringLiteral("Kimi"), true)));
        QVERIFY(!states->getBool(QStringLiteral("Kimi"), true));
        QVERIFY(states->getBool(QStringLiteral("DeepSeek"), true));
    }

    void copyWithKeepsWhatIsNotGiven()
    {
        const AppSettings settings {.themeMode = ThemeMode::Dark, .locale = "zh"};
        // An empty copyWith argument gives an equal value. Fields that are given replace the old
        // ones, and the rest are kept.
        QCOMPARE(settings.copyWith({}), settings);
        QCOMPARE(settings.copyWith({.locale = "en"}),
            (AppSettings {.themeMode = ThemeMode::Dark, .locale = "en"}));
        QCOMPARE(settings.copyWith({.locale = "en", .themeMode = ThemeMode::Light}),
            (AppSettings {.themeMode = ThemeMode::Light, .locale = "en"}));
        // Equality also compares themeMode.
        QVERIFY(!(settings == settings.copyWith({.themeMode = ThemeMode::System})));
    }

    void themeModeNames()
    {
        // themeModeName and parseThemeMode are inverses for all three modes.
        for (auto mode : {ThemeMode::System, ThemeMode::Light, ThemeMode::Dark})
            QCOMPARE(parseThemeMode(themeModeName(mode)), mode);
        QCOMPARE(themeModeName(ThemeMode::System), QStringLiteral("system"));
    }

    void providers()
    {
        ProviderContainer root;
        // With no override, reading the repository provider fails with the box provider's message,
        // so the repository provider reads settingsBoxProvider.
        QVERIFY_THROWS_EXCEPTION(UnimplementedError, (void)root.read(settingsBoxProvider));
        try {
            (void)root.read(settingsRepositoryProvider);
            QFAIL("expected UnimplementedError");
        } catch (const UnimplementedError &error) {
            QCOMPARE(
                QString::fromUtf8(error.what()), QStringLiteral("settingsBoxProvider must be overridden"));
        }
        // A child scope overrides the box provider with box_, so the repository's writes land in
        // this test's box.
        ProviderContainer scope({overrideWithValue(settingsBoxProvider, box_)}, &root);
        awaitTask(scope.read(settingsRepositoryProvider)->saveLocale(QStringLiteral("en")));
        QCOMPARE(box_->getString(QStringLiteral("locale"), {}), QStringLiteral("en"));
    }
};

QTEST_GUILESS_MAIN(TestSettingsRepository)
#include "tst_settingsrepository.moc"
