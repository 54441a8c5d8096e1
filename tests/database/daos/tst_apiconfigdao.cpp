/*
 * Tests the API-configuration DAO against a new temporary database for each test function. init
 * builds the database and takes its DAO, and cleanup drops that pointer before destroying the
 * database. Each DAO call gives an awaitable result that the test blocks on with await. Failures
 * show up either as thrown exceptions or through failureOf. Two fixed rows, stored and other, are
 * the reference data, and companion records with only some fields set drive partial inserts and
 * updates.
 */
#include "daos/apiconfigdao.h"
#include "databasetesting.h"

#include <SQLiteCpp/Exception.h>

#include <QTest>

using namespace quorvel;
using namespace quorvel::test;

// Registering both types lets companions and full rows travel through QTest data columns in the
// data-driven update test.
Q_DECLARE_METATYPE(ApiConfigsCompanion)
Q_DECLARE_METATYPE(ApiConfig)

namespace {

// Reference row with every field set, a non-empty key and the enabled flag on, so reads can be
// compared field by field.
const ApiConfig stored {
    .id = QStringLiteral("a"),
    .name = QStringLiteral("Alpha"),
    .apiKey = QStringLiteral("stored-key-text"),
    .baseUrl = QStringLiteral("https://alpha.test/v1/chat/completions"),
    .modelId = QStringLiteral("alpha-1"),
    .isEnabled = true,
    .createdAt = 1000,
};

// Differs from stored in every field, with a null key and the flag off, so an update that lands on
// the wrong row shows up in the comparison.
const ApiConfig other {
    .id = QStringLiteral("b"),
    .name = QStringLiteral("Beta"),
    .apiKey = QString(),
    .baseUrl = QStringLiteral("https://beta.test/chat/completions"),
    .modelId = QStringLiteral("beta-1"),
    .isEnabled = false,
    .createdAt = 2000,
};

// Only the id is present; every other optional field stays absent, and the update tests expect
// absent fields to leave their columns as they are.
ApiConfigsCompanion idOnly(const QString &id)
{
    ApiConfigsCompanion row;
    row.id = id;
    return row;
}

} // namespace

class TestApiConfigDao : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void insertGivesRowIdsAndReadsBack();
    void insertFillsDefaultsAndInsertTime();
    void insertRefusesClashAndMissingField();
    void updateWritesOnlyPresentColumns_data();
    void updateWritesOnlyPresentColumns();
    void updateOfMissingRowReportsFalse();
    void updateWithoutIdIsRefused();
    void deleteCountsRows();

private:
    // The tests compare this list against vectors in insertion order (stored before other), so
    // they depend on the DAO returning rows in that order.
    [[nodiscard]] std::vector<ApiConfig> all() { return await(dao_->getAllApiConfigs()); }
    // Inserts stored and then other, discarding the returned row ids.
    void insertBoth();

    // Owns the temporary database; dao_ points into it and must not be used after this is reset.
    std::unique_ptr<TemporaryDatabase> db_;
    ApiConfigDao *dao_ = nullptr;
};

void TestApiConfigDao::init()
{
    db_ = std::make_unique<TemporaryDatabase>();
    // The DAO belongs to the database object, so only a non-owning pointer is kept.
    dao_ = &db_->database->apiConfigDao();
}

void TestApiConfigDao::cleanup()
{
    // Cleared first so that no pointer into the destroyed database is left behind.
    dao_ = nullptr;
    db_.reset();
}

void TestApiConfigDao::insertBoth()
{
    (void)await(dao_->insertApiConfig(stored.toCompanion()));
    (void)await(dao_->insertApiConfig(other.toCompanion()));
}

void TestApiConfigDao::insertGivesRowIdsAndReadsBack()
{
    const qint64 first = await(dao_->insertApiConfig(stored.toCompanion()));
    const qint64 second = await(dao_->insertApiConfig(other.toCompanion()));
    // Row ids are positive and consecutive: if the first insert returns 1, the second must return
    // 2.
    QVERIFY(first > 0);
    QCOMPARE(second, first + 1);

    QCOMPARE(all(), (std::vector<ApiConfig> {stored, other}));
    QCOMPARE(await(dao_->getApiConfigById(QStringLiteral("b"))), std::optional<ApiConfig>(other));
    // An unknown id yields an empty optional rather than an exception.
    QCOMPARE(await(dao_->getApiConfigById(QStringLiteral("missing"))), std::optional<ApiConfig>());
}

void TestApiConfigDao::insertFillsDefaultsAndInsertTime()
{
    // Pins the database clock so the insert time can be checked exactly.
    db_->now = 123456;
    (void)await(
        dao_->insertApiConfig(ApiConfigsCompanion::insert(QStringLiteral("n"), QStringLiteral("N"), {})));

    // The insert companion carries only an id, a name and an empty key. The other columns must
    // come from defaults: createdAt from the pinned clock, the flag on, and a non-empty URL and
    // model.
    const std::optional<ApiConfig> row = await(dao_->getApiConfigById(QStringLiteral("n")));
    QVERIFY(row);
    QCOMPARE(row->createdAt, qint64(123456));
    QVERIFY(row->isEnabled);
    QVERIFY(!row->baseUrl.isEmpty());
    QVERIFY(!row->modelId.isEmpty());
}

void TestApiConfigDao::insertRefusesClashAndMissingField()
{
    insertBoth();
    // A copy of other that takes stored's id, so the primary-key clash is raised by SQLite and
    // passes out through await.
    ApiConfig clash = other;
    clash.id = stored.id;
    QVERIFY_THROWS_EXCEPTION(SQLite::Exception, await(dao_->insertApiConfig(clash.toCompanion())));

    // The key is made absent rather than empty. The DAO must refuse the insert with a failure
    // message that names the missing field.
    ApiConfigsCompanion keyless
        = ApiConfig {.id = QStringLiteral("k"), .name = QStringLiteral("K")}.toCompanion();
    keyless.apiKey.reset();
    QVERIFY(failureOf(dao_->insertApiConfig(keyless)).contains(QLatin1String("apiKey")));

    // Neither refused insert may leave a partial row behind.
    QCOMPARE(all(), (std::vector<ApiConfig> {stored, other}));
}

// Each data row pairs a partial change to stored with the full row expected afterwards; other must
// stay exactly as it was inserted.
void TestApiConfigDao::updateWritesOnlyPresentColumns_data()
{
    QTest::addColumn<ApiConfigsCompanion>("change");
    QTest::addColumn<ApiConfig>("expected");

    ApiConfigsCompanion change = idOnly(stored.id);
    change.name = QStringLiteral("Renamed");
    ApiConfig expected = stored;
    expected.name = QStringLiteral("Renamed");
    QTest::newRow("name") << change << expected;

    change = idOnly(stored.id);
    change.isEnabled = false;
    expected = stored;
    expected.isEnabled = false;
    QTest::newRow("enabled flag") << change << expected;

    change = idOnly(stored.id);
    change.apiKey = QStringLiteral("new-stored-key-text");
    expected = stored;
    expected.apiKey = QStringLiteral("new-stored-key-text");
    QTest::newRow("key") << change << expected;

    change = idOnly(stored.id);
    change.baseUrl = QStringLiteral("https://gamma.test/v1/chat/completions");
    change.modelId = QStringLiteral("gamma-2");
    // Even the insert time is overwritten when the change carries it.
    change.createdAt = 5;
    expected = stored;
    expected.baseUrl = QStringLiteral("https://gamma.test/v1/chat/completions");
    expected.modelId = QStringLiteral("gamma-2");
    expected.createdAt = 5;
    QTest::newRow("address, model and time") << change << expected;

    // A change that holds only the id still counts as a success and alters nothing.
    QTest::newRow("id only") << idOnly(stored.id) << stored;
}

void TestApiConfigDao::updateWritesOnlyPresentColumns()
{
    QFETCH(ApiConfigsCompanion, change);
    QFETCH(ApiConfig, expected);
    insertBoth();

    // The update reports true here because a row with the given id exists.
    QVERIFY(await(dao_->updateApiConfig(change)));

    QCOMPARE(all(), (std::vector<ApiConfig> {expected, other}));
}

void TestApiConfigDao::updateOfMissingRowReportsFalse()
{
    insertBoth();
    ApiConfigsCompanion change = idOnly(QStringLiteral("missing"));
    change.name = QStringLiteral("Nobody");

    // No row matches, so the update returns false and the table keeps both rows unchanged.
    QVERIFY(!await(dao_->updateApiConfig(change)));
    QCOMPARE(all(), (std::vector<ApiConfig> {stored, other}));
}

void TestApiConfigDao::updateWithoutIdIsRefused()
{
    insertBoth();
    // With no id the update has no target row. The DAO throws InvalidDataError instead of renaming
    // every row, as the unchanged table confirms.
    ApiConfigsCompanion change;
    change.name = QStringLiteral("Everyone");

    QVERIFY_THROWS_EXCEPTION(InvalidDataError, await(dao_->updateApiConfig(change)));
    QCOMPARE(all(), (std::vector<ApiConfig> {stored, other}));
}

void TestApiConfigDao::deleteCountsRows()
{
    insertBoth();

    // Deletion returns the number of rows removed: 1 the first time and 0 when repeated.
    QCOMPARE(await(dao_->deleteApiConfig(stored.id)), 1);
    QCOMPARE(await(dao_->deleteApiConfig(stored.id)), 0);
    QCOMPARE(all(), std::vector<ApiConfig> {other});
}

// Runs the tests without a GUI application object; the moc include below is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestApiConfigDao)
#include "tst_apiconfigdao.moc"
