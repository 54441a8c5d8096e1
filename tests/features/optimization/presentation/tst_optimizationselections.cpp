// The engine's selections: restored at start from a real settings box and a real database file,
// switched per tab and remembered across restarts.
#include "enginetesting.h"

#include <QTest>

using namespace quorvel;
using namespace quorvel::testing;

// Each test function and data row builds a new EngineFixture in init and resets it in cleanup.
class TestOptimizationSelections : public QObject {
    Q_OBJECT

private slots:
    void init() { f_ = std::make_unique<EngineFixture>(); }
    void cleanup() { f_.reset(); }

    void restoresTheSelections_data();
    void restoresTheSelections();
    void switchingTabsRestoresThatTabsTemplate();
    void selectionsAreRemembered();

private:
    std::unique_ptr<EngineFixture> f_;
};

// Two configurations are added: cfg-off is always disabled and cfg-on is enabled only as the row
// says. There is one system template and two user templates.
void TestOptimizationSelections::restoresTheSelections_data()
{
    QTest::addColumn<QString>("rememberedConfig"); // empty: nothing remembered
    QTest::addColumn<QString>("rememberedTemplate");
    QTest::addColumn<bool>("anyEnabled");
    QTest::addColumn<QString>("expectedConfig"); // empty: none selected
    QTest::addColumn<QString>("expectedTemplate");

    // With nothing remembered, the first enabled configuration and the first user-tab template are
    // chosen and written back to settings.
    QTest::newRow("nothing remembered: first enabled, first of the tab")
        << QString() << QString() << true << "cfg-on"
        << "usr-1";
    // With no enabled configuration none is chosen, but the template still falls back to the first
    // of its tab.
    QTest::newRow("nothing enabled") << QString() << QString() << false << QString() << "usr-1";
    // Remembered ids are used as they are, even though no configuration or template with those ids
    // exists.
    QTest::newRow("remembered ids used unchanged, even gone ones") << "gone-config"
                                                                   << "gone-template" << true << "gone-config"
                                                                   << "gone-template";
}

void TestOptimizationSelections::restoresTheSelections()
{
    QFETCH(QString, rememberedConfig);
    QFETCH(QString, rememberedTemplate);
    QFETCH(bool, anyEnabled);
    QFETCH(QString, expectedConfig);
    QFETCH(QString, expectedTemplate);

    f_->addConfig(QStringLiteral("cfg-off"), false);
    f_->addConfig(QStringLiteral("cfg-on"), anyEnabled);
    f_->addTemplate(QStringLiteral("sys-1"), systemTab);
    f_->addTemplate(QStringLiteral("usr-1"), userTab);
    f_->addTemplate(QStringLiteral("usr-2"), userTab);
    if (!rememberedConfig.isEmpty())
        awaitTask(f_->settings().saveSelectedApiConfigId(rememberedConfig));
    if (!rememberedTemplate.isEmpty())
        awaitTask(f_->settings().saveSelectedTemplateId(userTab, rememberedTemplate));

    // makeNotifier rather than readyNotifier, so the test can see the state before restoring has
    // finished.
    OptimizationNotifier &notifier = f_->makeNotifier();
    QCOMPARE(notifier.state(), OptimizationState()); // built with the initial state
    // The configuration list is read before the templates, so it has arrived once a template is chosen.
    QTRY_VERIFY(notifier.state().selectedTemplateId().has_value());

    // An empty expected string maps to nullopt, following the columns' convention.
    const auto expected = [](const QString &id) { return id.isEmpty() ? std::nullopt : std::optional(id); };
    QCOMPARE(notifier.state().selectedApiConfigId(), expected(expectedConfig));
    QCOMPARE(notifier.state().selectedTemplateId(), expected(expectedTemplate));
    // The chosen ids are also saved, while the system tab, which is not current, stays without a
    // remembered template.
    QCOMPARE(f_->settings().getSelectedApiConfigId(), expected(expectedConfig));
    QCOMPARE(f_->settings().getSelectedTemplateId(userTab), expected(expectedTemplate));
    QCOMPARE(f_->settings().getSelectedTemplateId(systemTab), noId);
}

void TestOptimizationSelections::switchingTabsRestoresThatTabsTemplate()
{
    OptimizationNotifier &notifier = f_->readyNotifier();
    f_->addTemplate(QStringLiteral("sys-1"), systemTab);

    notifier.switchTab(systemTab);
    QCOMPARE(notifier.state().currentTab(), systemTab);
    QCOMPARE(notifier.state().selectedTemplateId(), noId); // no fallback to the kind's first
    notifier.selectTemplate(QStringLiteral("sys-1"));
    // Each tab keeps its own selection: the user tab gets back usr-1, and the system tab gets back
    // sys-1.
    notifier.switchTab(userTab);
    QCOMPARE(notifier.state().selectedTemplateId(), some("usr-1"));
    notifier.switchTab(systemTab);
    QCOMPARE(notifier.state().selectedTemplateId(), some("sys-1"));
    // Switching tabs and choosing templates starts no run.
    QCOMPARE(notifier.state().status(), OptimizationStatus::Idle);
}

void TestOptimizationSelections::selectionsAreRemembered()
{
    OptimizationNotifier &notifier = f_->readyNotifier();
    notifier.switchTab(systemTab);
    // sys-9 was never added as a template, yet it is remembered as given.
    notifier.selectTemplate(QStringLiteral("sys-9"));
    notifier.selectApiConfig(QString()); // no enabled configuration left: the empty id is kept

    QCOMPARE(notifier.state().selectedApiConfigId(), some(""));
    // A restart reads what was remembered; the empty id counts as remembered.
    f_->notifier.reset();
    awaitTask(f_->settingsBox->close());
    BoxStore store;
    store.init(f_->boxDir.path());
    const SettingsRepository reopened(test::openBox(store, QString::fromLatin1(BoxNames::appSettingsUi)));
    QCOMPARE(reopened.getSelectedApiConfigId(), some(""));
    QCOMPARE(reopened.getSelectedTemplateId(systemTab), some("sys-9"));
    // The user tab's template was stored when the notifier restored its selections at start.
    QCOMPARE(reopened.getSelectedTemplateId(userTab), some("usr-1"));
}

QTEST_GUILESS_MAIN(TestOptimizationSelections)
#include "tst_optimizationselections.moc"
