// SettingsNotifier over a real settings box: it starts from what is stored, and stores a change
// before it shows it.
#include "boxtestsupport.h"
#include "settingskeys.h"
#include "settingsrepository.h"
#include "settingsstateproviders.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace quorvel;
using namespace quorvel::test;

// init gives every test its own temporary directory, box store and settings box, so stored values
// never leak between tests.
class TestSettingsNotifier : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<BoxStore> store_;
    std::shared_ptr<Box> box_;

    // Overrides settingsBoxProvider with the test's own box, so the notifier reads and writes the
    // same box that the test inspects and refills.
    std::unique_ptr<ProviderContainer> scope() const
    {
        return std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride> {overrideWithValue(settingsBoxProvider, box_)});
    }

private Q_SLOTS:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        store_ = std::make_unique<BoxStore>();
        // The store must be initialised on the directory before any box is opened from it.
        store_->init(dir_->path());
        box_ = openBox(*store_, QString::fromLatin1(BoxNames::appSettingsUi));
    }

    void cleanup()
    {
        // Releases in reverse order of creation, so the directory is removed only after the box
        // and the store let go of it.
        box_.reset();
        store_.reset();
        dir_.reset();
    }

    void startsFromTheStoredSettings()
    {
        // Both values are written before the container exists, so the notifier's first state is
        // built from them.
        awaitTask(box_->put(QString::fromLatin1(SettingsKeys::themeMode), QStringLiteral("dark")));
        awaitTask(box_->put(QString::fromLatin1(SettingsKeys::locale), QStringLiteral("en")));
        auto container = scope();
        auto notifier = container->read(settingsProvider);
        QCOMPARE(notifier->state(), (AppSettings {.themeMode = ThemeMode::Dark, .locale = "en"}));
        QCOMPARE(notifier->themeMode(), ThemeMode::Dark);
        QCOMPARE(notifier->language(), AppLanguage::En);
        // One holder for the scope's whole life.
        QCOMPARE(container->read(settingsProvider), notifier);
    }

    void changesAreStoredBeforeTheyShow_data()
    {
        QTest::addColumn<bool>("theme");
        QTest::newRow("theme mode") << true;
        QTest::newRow("language") << false;
    }

    void changesAreStoredBeforeTheyShow()
    {
        QFETCH(bool, theme);
        auto container = scope();
        auto notifier = container->read(settingsProvider);
        const SettingsRepository repository(box_);
        std::optional<AppSettings> storedWhenShown;
        // Reads the repository at the moment of the signal, so storedWhenShown holds what was on
        // disk when the change became visible.
        connect(notifier.get(), &SettingsNotifier::stateChanged, this,
            [&] { storedWhenShown = repository.getSettings(); });

        if (theme)
            awaitTask(notifier->setThemeMode(ThemeMode::Light));
        else
            awaitTask(notifier->setLocale(QStringLiteral("en")));

        // The field that was not set keeps the value the expectations give for it: locale "zh"
        // after a theme change, theme System after a locale change.
        const AppSettings expected = theme ? AppSettings {.themeMode = ThemeMode::Light, .locale = "zh"}
                                           : AppSettings {.themeMode = ThemeMode::System, .locale = "en"};
        QCOMPARE(notifier->state(), expected);
        QVERIFY(storedWhenShown.has_value());
        QCOMPARE(*storedWhenShown, expected);
        // It survives a restart.
        awaitTask(box_->close());
        // A restart: the box is closed, a new store is opened over the same directory, and a fresh
        // repository reads the settings back.
        store_ = std::make_unique<BoxStore>();
        store_->init(dir_->path());
        box_ = openBox(*store_, QString::fromLatin1(BoxNames::appSettingsUi));
        QCOMPARE(SettingsRepository(box_).getSettings(), expected);
    }

    void aFailedSaveChangesNothing()
    {
        auto container = scope();
        auto notifier = container->read(settingsProvider);
        QSignalSpy changes(notifier.get(), &SettingsNotifier::stateChanged);
        // With the box closed the save throws. The locale stays "zh" and no stateChanged is
        // emitted, so the state is never ahead of storage.
        awaitTask(box_->close());
        QVERIFY_THROWS_EXCEPTION(std::exception, awaitTask(notifier->setLocale(QStringLiteral("en"))));
        QCOMPARE(notifier->locale(), QStringLiteral("zh"));
        QCOMPARE(changes.count(), 0);
    }
};

QTEST_MAIN(TestSettingsNotifier)
#include "tst_settingsnotifier.moc"
