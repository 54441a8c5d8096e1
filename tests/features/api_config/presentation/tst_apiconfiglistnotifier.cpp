#include "apiconfigproviders.h"
#include "databasetesting.h"

#include <QTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

ApiConfigsCompanion seedRow(const char *id, const char *name, bool enabled, qint64 createdAt)
{
    return ApiConfigsCompanion::insert(QString::fromLatin1(id), QString::fromLatin1(name), QString(),
        QStringLiteral("https://seed.test/v1/chat/completions"), QStringLiteral("seed-1"), enabled,
        createdAt);
}

// "id:name:on;…" in list order.
QString listed(const ApiConfigListState &state)
{
    QStringList parts;
    for (const ApiConfigEntity &config : state.configs)
        parts << QStringLiteral("%1:%2:%3")
                     .arg(config.id(), config.name(),
                         config.isEnabled() ? QStringLiteral("on") : QStringLiteral("off"));
    return parts.join(QLatin1Char(';'));
}

/// @brief Every state the notifier publishes, in order.
struct StateRecorder {
    QList<ApiConfigListState> states;

    explicit StateRecorder(ApiConfigListNotifier &notifier)
    {
        QObject::connect(&notifier, &ApiConfigListNotifier::stateChanged, &notifier,
            [this, &notifier] { states.append(notifier.state()); });
    }
};

} // namespace

class TestApiConfigListNotifier : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstLoadRunsRightAfterConstruction();
    void operationsReloadTheList_data();
    void operationsReloadTheList();
    void failedLoadKeepsTheListAndTheText();
    void failedOperationOnlyStoresTheText_data();
    void failedOperationOnlyStoresTheText();
    void laterLoadWins();
    void notifierMayGoWhileLoading();

private:
    // Seeds a (oldest, enabled) and b (disabled), and waits for the first load.
    std::shared_ptr<ApiConfigListNotifier> loadedNotifier();

    std::unique_ptr<TemporaryDatabase> db_;
    std::unique_ptr<ProviderContainer> container_;
};

void TestApiConfigListNotifier::init()
{
    db_ = std::make_unique<TemporaryDatabase>();
    container_ = db_->scope(
        {overrideWithValue(aesCryptoServiceProvider, std::make_shared<AesCryptoService>(testKeyText))});
}

void TestApiConfigListNotifier::cleanup()
{
    container_.reset();
    db_.reset();
}

std::shared_ptr<ApiConfigListNotifier> TestApiConfigListNotifier::loadedNotifier()
{
    ApiConfigDao &dao = db_->database->apiConfigDao();
    (void)await(dao.insertApiConfig(seedRow("a", "Alpha", true, 1000)));
    (void)await(dao.insertApiConfig(seedRow("b", "Beta", false, 2000)));
    auto notifier = container_->read(apiConfigListProvider);
    if (!QTest::qWaitFor([&notifier] { return notifier->state().configs.size() == 2; }))
        QTest::qFail("the first load did not finish", __FILE__, __LINE__);
    return notifier;
}

void TestApiConfigListNotifier::firstLoadRunsRightAfterConstruction()
{
    ApiConfigDao &dao = db_->database->apiConfigDao();
    (void)await(dao.insertApiConfig(seedRow("a", "Alpha", true, 1000)));
    (void)await(dao.insertApiConfig(seedRow("c", "Gamma", true, 3000)));
    (void)await(dao.insertApiConfig(seedRow("b", "Beta", false, 2000)));

    const auto notifier = container_->read(apiConfigListProvider);
    StateRecorder recorder(*notifier);
    QVERIFY(notifier->state() == ApiConfigListState {});
    QVERIFY(container_->read(apiConfigListProvider) == notifier);

    QTRY_COMPARE(recorder.states.size(), 2);
    QVERIFY(recorder.states[0] == (ApiConfigListState {.isLoading = true}));
    QCOMPARE(listed(recorder.states[1]), QStringLiteral("c:Gamma:on;b:Beta:off;a:Alpha:on"));
    QVERIFY(!recorder.states[1].isLoading);
    QVERIFY(!recorder.states[1].errorMessage);

    const QVariantList shown = notifier->property("configs").toList();
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown.front().value<ApiConfigEntity>().id(), QStringLiteral("c"));
    QCOMPARE(notifier->property("isLoading").toBool(), false);
}

void TestApiConfigListNotifier::operationsReloadTheList_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("expected");

    QTest::newRow("create") << "create"
                            << "c:Created:on;b:Beta:off;a:Alpha:on";
    QTest::newRow("update") << "update"
                            << "b:Beta:off;a:Alpha 2:off";
    QTest::newRow("toggle") << "toggle"
                            << "b:Beta:on;a:Alpha:on";
    QTest::newRow("delete") << "delete"
                            << "b:Beta:off";
}

void TestApiConfigListNotifier::operationsReloadTheList()
{
    QFETCH(QString, operation);
    QFETCH(QString, expected);
    const auto notifier = loadedNotifier();
    StateRecorder recorder(*notifier);
    const QString plainKey = QStringLiteral("sk-test-created-key");

    std::optional<QString> failure;
    if (operation == QLatin1String("create")) {
        failure = awaitTask(notifier->createConfig(ApiConfigEntity({.id = QStringLiteral("c"),
            .name = QStringLiteral("Created"),
            .apiKey = plainKey,
            .baseUrl = QStringLiteral("https://created.test/v1/chat/completions"),
            .modelId = QStringLiteral("created-1"),
            .isEnabled = true,
            .createdAt = 3000})));
    } else if (operation == QLatin1String("update")) {
        const ApiConfigEntity alpha = notifier->state().configs.back();
        failure = awaitTask(notifier->updateConfig(
            alpha.copyWith({.name = QStringLiteral("Alpha 2"), .isEnabled = false}), std::nullopt));
    } else if (operation == QLatin1String("toggle")) {
        failure = awaitTask(notifier->toggleEnabled(QStringLiteral("b")));
    } else {
        failure = awaitTask(notifier->deleteConfig(QStringLiteral("a")));
    }

    QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
    QCOMPARE(listed(notifier->state()), expected);
    QVERIFY(!notifier->state().isLoading);
    QVERIFY(!notifier->state().errorMessage);
    // One reload: loading, then loaded.
    QCOMPARE(recorder.states.size(), 2);
    QVERIFY(recorder.states[0].isLoading);
    if (operation == QLatin1String("create")) {
        const QString stored = storedApiKey(*db_, QStringLiteral("c"));
        QVERIFY(!stored.isEmpty() && stored != plainKey);
        QVERIFY(notifier->state().configs.front().apiKey() == stored);
    }
}

void TestApiConfigListNotifier::failedLoadKeepsTheListAndTheText()
{
    const auto notifier = loadedNotifier();
    const QList<ApiConfigEntity> before = notifier->state().configs;
    db_->run([](SQLite::Database &sql) { sql.exec("DROP TABLE api_configs"); });

    awaitTask(notifier->loadConfigs());

    QVERIFY(notifier->state().configs == before);
    QVERIFY(!notifier->state().isLoading);
    QVERIFY2(notifier->state().errorMessage.value_or(QString()).contains(QLatin1String("no such table")),
        qPrintable(notifier->state().errorMessage.value_or(QStringLiteral("<absent>"))));

    // The text stays until the next load begins.
    StateRecorder recorder(*notifier);
    awaitTask(notifier->loadConfigs());
    QCOMPARE(recorder.states.size(), 2);
    QVERIFY(recorder.states[0].isLoading && !recorder.states[0].errorMessage);
    QVERIFY(recorder.states[1].errorMessage);
}

void TestApiConfigListNotifier::failedOperationOnlyStoresTheText_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("fragment");

    QTest::newRow("create with a taken id") << "create"
                                            << "UNIQUE constraint failed";
    QTest::newRow("toggle without a table") << "toggle"
                                            << "no such table";
    QTest::newRow("delete without a table") << "delete"
                                            << "no such table";
}

void TestApiConfigListNotifier::failedOperationOnlyStoresTheText()
{
    QFETCH(QString, operation);
    QFETCH(QString, fragment);
    const auto notifier = loadedNotifier();
    const ApiConfigListState before = notifier->state();
    const QString plainKey = QStringLiteral("sk-test-never-shown");
    StateRecorder recorder(*notifier);

    std::optional<QString> failure;
    if (operation == QLatin1String("create")) {
        failure = awaitTask(notifier->createConfig(ApiConfigEntity(
            {.id = QStringLiteral("a"), .name = QStringLiteral("Clash"), .apiKey = plainKey})));
    } else {
        db_->run([](SQLite::Database &sql) { sql.exec("DROP TABLE api_configs"); });
        if (operation == QLatin1String("toggle"))
            failure = awaitTask(notifier->toggleEnabled(QStringLiteral("a")));
        else
            failure = awaitTask(notifier->deleteConfig(QStringLiteral("a")));
    }

    QCOMPARE(recorder.states.size(), 1);
    const ApiConfigListState &after = notifier->state();
    QVERIFY(after.configs == before.configs);
    QCOMPARE(after.isLoading, before.isLoading);
    const QString message = after.errorMessage.value_or(QString());
    QVERIFY(!message.contains(plainKey));
    QVERIFY2(message.contains(fragment), qPrintable(message));
    // The caller learns of the failure too, with the same text.
    QCOMPARE(failure.value_or(QString()), message);
}

void TestApiConfigListNotifier::laterLoadWins()
{
    const auto notifier = loadedNotifier();
    StateRecorder recorder(*notifier);

    // The worker runs statements in order: the first load reads before the insert, the second after.
    // It is held until all three are queued, so the first load cannot finish before the second starts.
    QSemaphore held;
    QFuture<void> holding = db_->holdWorker(held);
    auto first = notifier->loadConfigs();
    auto inserted = db_->database->apiConfigDao().insertApiConfig(seedRow("n", "New", true, 5000));
    auto second = notifier->loadConfigs();
    held.release();
    holding.waitForFinished();
    awaitTask(std::move(first));
    awaitTask(std::move(second));
    (void)await(inserted);

    QCOMPARE(listed(notifier->state()), QStringLiteral("n:New:on;b:Beta:off;a:Alpha:on"));
    for (const ApiConfigListState &state : recorder.states) {
        if (!state.isLoading)
            QCOMPARE(listed(state), QStringLiteral("n:New:on;b:Beta:off;a:Alpha:on"));
    }
}

void TestApiConfigListNotifier::notifierMayGoWhileLoading()
{
    (void)await(db_->database->apiConfigDao().insertApiConfig(seedRow("a", "Alpha", true, 1000)));
    auto *notifier = new ApiConfigListNotifier(container_->read(apiConfigUseCasesProvider));
    auto load = notifier->loadConfigs();
    auto toggle = notifier->toggleEnabled(QStringLiteral("a"));
    delete notifier;

    awaitTask(std::move(load));
    awaitTask(std::move(toggle));
    QCOMPARE(await(db_->database->apiConfigDao().getAllApiConfigs()).front().isEnabled, false);
}

QTEST_GUILESS_MAIN(TestApiConfigListNotifier)
#include "tst_apiconfiglistnotifier.moc"
