/*
 * Tests ApiConfigListNotifier as read from apiConfigListProvider in a ProviderContainer scoped to
 * a TemporaryDatabase, with the AES service overridden. Reading the provider starts the first
 * load. Each operation goes through the repository and, when it succeeds, reloads the list once,
 * which a StateRecorder sees as a loading state followed by the loaded one. A failed operation
 * records a single state: the records and the loading flag stay as they were, and only
 * errorMessage takes the failure text, which the operation also returns.
 */
#include "apiconfigproviders.h"
#include "databasetesting.h"
#include "recordliststates.h"

#include <QTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Inserts a row straight through the DAO with an empty key, bypassing the repository's encryption.
ApiConfigsCompanion seedRow(const char *id, const char *name, bool enabled, qint64 createdAt)
{
    return ApiConfigsCompanion::insert(QString::fromLatin1(id), QString::fromLatin1(name), QString(),
        QStringLiteral("https://seed.test/v1/chat/completions"), QStringLiteral("seed-1"), enabled,
        createdAt);
}

using ApiConfigListState = ListState<ApiConfigEntity>;

// "id:name:on;…" in list order.
QString listed(const ApiConfigListState &state)
{
    QStringList parts;
    for (const ApiConfigEntity &config : state.records)
        parts << QStringLiteral("%1:%2:%3")
                     .arg(config.id(), config.name(),
                         config.isEnabled() ? QStringLiteral("on") : QStringLiteral("off"));
    return parts.join(QLatin1Char(';'));
}

} // namespace

class TestApiConfigListNotifier : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstLoadRunsRightAfterConstruction();
    void operationsReloadTheList_data();
    void operationsReloadTheList();
    void failedOperationOnlyStoresTheText_data();
    void failedOperationOnlyStoresTheText();

private:
    // Seeds a (oldest, enabled) and b (disabled), and waits for the first load.
    std::shared_ptr<ApiConfigListNotifier> loadedNotifier();

    std::unique_ptr<TemporaryDatabase> db_;
    std::unique_ptr<ProviderContainer> container_;
};

void TestApiConfigListNotifier::init()
{
    db_ = std::make_unique<TemporaryDatabase>();
    // The notifier's crypto service uses testKeyText, so the keys it stores can be checked against
    // that key text.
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
    // qWaitFor runs the event loop until both seeded rows have been loaded.
    if (!QTest::qWaitFor([&notifier] { return notifier->records().size() == 2; }))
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
    StateRecorder<ApiConfigEntity> recorder(*notifier);
    // Right after construction the state is still the default, so the recorder attached afterwards
    // still catches both states of the first load.
    QVERIFY(stateOf(*notifier) == ApiConfigListState {});
    // The container caches the notifier, so a second read returns the same instance.
    QVERIFY(container_->read(apiConfigListProvider) == notifier);

    QTRY_COMPARE(recorder.states.size(), 2);
    QVERIFY(recorder.states[0] == (ApiConfigListState {.loading = true}));
    // Rows come newest createdAt first whatever the insert order: c at 3000, b at 2000, then a at
    // 1000.
    QCOMPARE(listed(recorder.states[1]), QStringLiteral("c:Gamma:on;b:Beta:off;a:Alpha:on"));
    QVERIFY(!recorder.states[1].loading);
    QVERIFY(!recorder.states[1].errorMessage);

    // The rows QML sees, with the record's properties as roles.
    QCOMPARE(notifier->rowCount(), 3);
    // roleOf maps a record property name to its model role, the way QML delegates read fields.
    QCOMPARE(notifier->index(0).data(notifier->roleOf("id")).toString(), QStringLiteral("c"));
    QCOMPARE(notifier->index(1).data(notifier->roleOf("isEnabled")).toBool(), false);
    QCOMPARE(notifier->property("loading").toBool(), false);
}

void TestApiConfigListNotifier::operationsReloadTheList_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("expected");

    QTest::newRow("create") << "create"
                            << "c:Created:on;b:Beta:off;a:Alpha:on";
    // update renames a and disables it, while the list keeps its createdAt order.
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
    StateRecorder<ApiConfigEntity> recorder(*notifier);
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
        // The list is newest first, so the last record is a, the oldest.
        const ApiConfigEntity alpha = notifier->records().back();
        // std::nullopt leaves the stored key as it is.
        failure = awaitTask(notifier->updateConfig(
            alpha.copyWith({.name = QStringLiteral("Alpha 2"), .isEnabled = false}), std::nullopt));
    } else if (operation == QLatin1String("toggle")) {
        failure = awaitTask(notifier->toggleEnabled(QStringLiteral("b")));
    } else {
        failure = awaitTask(notifier->deleteConfig(QStringLiteral("a")));
    }

    QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
    QCOMPARE(listed(stateOf(*notifier)), expected);
    QVERIFY(!stateOf(*notifier).loading);
    QVERIFY(!stateOf(*notifier).errorMessage);
    // One reload: loading, then loaded.
    QCOMPARE(recorder.states.size(), 2);
    QVERIFY(recorder.states[0].loading);
    if (operation == QLatin1String("create")) {
        const QString stored = storedApiKey(*db_, QStringLiteral("c"));
        QVERIFY(!stored.isEmpty() && stored != plainKey);
        // The reloaded record carries the stored ciphertext, never the plain key.
        QVERIFY(notifier->records().front().apiKey() == stored);
    }
}

void TestApiConfigListNotifier::failedOperationOnlyStoresTheText_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("fragment");

    // a is already seeded, so creating another config with id a breaks the id's unique constraint.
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
    const ApiConfigListState before = stateOf(*notifier);
    const QString plainKey = QStringLiteral("sk-test-never-shown");
    StateRecorder<ApiConfigEntity> recorder(*notifier);

    std::optional<QString> failure;
    if (operation == QLatin1String("create")) {
        failure = awaitTask(notifier->createConfig(ApiConfigEntity(
            {.id = QStringLiteral("a"), .name = QStringLiteral("Clash"), .apiKey = plainKey})));
    } else {
        // Dropping the table makes the next write fail inside SQLite.
        db_->run([](SQLite::Database &sql) { sql.exec("DROP TABLE api_configs"); });
        if (operation == QLatin1String("toggle"))
            failure = awaitTask(notifier->toggleEnabled(QStringLiteral("a")));
        else
            failure = awaitTask(notifier->deleteConfig(QStringLiteral("a")));
    }

    // Only one new state, the error, is recorded, because no reload runs after a failure.
    QCOMPARE(recorder.states.size(), 1);
    const ApiConfigListState after = stateOf(*notifier);
    QVERIFY(after.records == before.records);
    QCOMPARE(after.loading, before.loading);
    const QString message = after.errorMessage.value_or(QString());
    // The error text must not repeat the key that was passed to create.
    QVERIFY(!message.contains(plainKey));
    QVERIFY2(message.contains(fragment), qPrintable(message));
    // The caller learns of the failure too, with the same text.
    QCOMPARE(failure.value_or(QString()), message);
}

QTEST_GUILESS_MAIN(TestApiConfigListNotifier)
#include "tst_apiconfiglistnotifier.moc"
