/*
 * Checks the history repository against a temporary database. Each test gets a fresh database and
 * a repository over its history DAO, writes through the repository, then reads back through the
 * repository or the DAO directly. Repository calls return tasks that awaitTask blocks on, while
 * DAO calls are blocked on with await. Data rows carry a Step, a function given both the
 * repository and the DAO, so one test body can apply deletes and updates to the same three seeded
 * records and compare the ids left, newest first.
 */
#include "daos/historydao.h"
#include "data/historyrepository.h"
#include "databasetesting.h"
#include "error/appexception.h"

#include <QTest>
#include <SQLiteCpp/Exception.h>

#include <functional>

using namespace quorvel;
using namespace quorvel::test;

using Step = std::function<void(HistoryRepository &, HistoryDao &)>;
// Registers Step so it can be a QTest data column.
Q_DECLARE_METATYPE(Step)

namespace {

// Only id and timestamp vary; the remaining fields are fixed for every record.
HistoryEntity record(const char *id, qint64 timestamp)
{
    return HistoryEntity(QString::fromUtf8(id), QStringLiteral("原始 ") + QString::fromUtf8(id),
        QStringLiteral("optimized\r\n") + QString::fromUtf8(id), QStringLiteral("systemOptimize"),
        QStringLiteral("builtin-deepseek"), QStringLiteral("builtin-system-general-optimize"), timestamp,
        QStringLiteral("{}"));
}

} // namespace

class TestHistoryRepository : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void createStoresAllEightFields();
    void getAllIsNewestFirst();
    void changesLeaveTheseRecords_data();
    void changesLeaveTheseRecords();
    void takenIdFailsWithTheDatabaseError();

private:
    std::unique_ptr<TemporaryDatabase> db_;
    std::shared_ptr<HistoryRepository> repository_;
};

void TestHistoryRepository::init()
{
    db_ = std::make_unique<TemporaryDatabase>();
    // Uses std::shared_ptr's aliasing constructor: the pointer refers to the database's history
    // DAO but shares ownership of the whole database, so the DAO cannot outlive it.
    repository_ = std::make_shared<HistoryRepository>(
        std::shared_ptr<HistoryDao>(db_->database, &db_->database->historyDao()));
}

void TestHistoryRepository::cleanup()
{
    // The repository goes first, dropping its share of the database before the temporary database
    // is torn down.
    repository_.reset();
    db_.reset();
}

void TestHistoryRepository::createStoresAllEightFields()
{
    // Written through the repository, then read back raw through the DAO so that all eight columns
    // are compared, not only the getters checked below.
    awaitTask(repository_->create(HistoryEntity(QStringLiteral("h1"), QStringLiteral("写一首诗"),
        QStringLiteral("请写一首七言绝句"), QStringLiteral("userOptimize"), QStringLiteral("builtin-zevrin"),
        QStringLiteral("builtin-user-structural-optimize"), 1'741'277'100'000, QStringLiteral("{}"))));

    const OptimizationHistory expected {QStringLiteral("h1"), QStringLiteral("写一首诗"),
        QStringLiteral("请写一首七言绝句"), QStringLiteral("userOptimize"), QStringLiteral("builtin-zevrin"),
        QStringLiteral("builtin-user-structural-optimize"), 1'741'277'100'000, QStringLiteral("{}")};
    QCOMPARE(
        await(db_->database->historyDao().getHistoryById(QStringLiteral("h1"))), std::optional(expected));

    const std::optional<HistoryEntity> read = awaitTask(repository_->getById(QStringLiteral("h1")));
    QVERIFY(read);
    QCOMPARE(read->originalPrompt(), expected.originalPrompt);
    QCOMPARE(read->modelKey(), expected.modelKey);
    QCOMPARE(read->templateId(), expected.templateId);
    QCOMPARE(read->timestamp(), expected.timestamp);
    // An unknown id gives an empty optional, not an exception.
    QCOMPARE(awaitTask(repository_->getById(QStringLiteral("missing"))).has_value(), false);
}

void TestHistoryRepository::getAllIsNewestFirst()
{
    // Inserted out of order, and getAll sorts them by timestamp: 300, 200, 100.
    for (const HistoryEntity &r : {record("mid", 200), record("old", 100), record("new", 300)})
        awaitTask(repository_->create(r));
    QCOMPARE(idsOf(awaitTask(repository_->getAll())), (QStringList {"new", "mid", "old"}));
}

void TestHistoryRepository::changesLeaveTheseRecords_data()
{
    QTest::addColumn<Step>("step");
    QTest::addColumn<QStringList>("expectedIds");

    // Each step runs on records a, b and c with timestamps 1, 2 and 3, which list as c, b, a
    // before any change.
    QTest::newRow("delete one") << Step([](HistoryRepository &r, HistoryDao &) {
        awaitTask(r.remove(QStringLiteral("b")));
    }) << QStringList {"c", "a"};
    QTest::newRow("delete a missing id is no error")
        << Step([](HistoryRepository &r, HistoryDao &) { awaitTask(r.remove(QStringLiteral("zzz"))); })
        << QStringList {"c", "b", "a"};
    QTest::newRow("delete all") << Step([](HistoryRepository &r, HistoryDao &) { awaitTask(r.deleteAll()); })
                                << QStringList {};
    // Timestamp 400 outranks c's 3, so the rewritten a moves to the front while keeping its id.
    QTest::newRow("update rewrites a record in place") << Step([](HistoryRepository &, HistoryDao &dao) {
        OptimizationHistoriesCompanion moved;
        moved.id = QStringLiteral("a");
        moved.timestamp = 400;
        await(dao.updateHistory(moved));
    }) << QStringList {"a", "c", "b"};
    // A companion without an id throws InvalidDataError and leaves the three records as they were.
    QTest::newRow("update needs an id") << Step([](HistoryRepository &, HistoryDao &dao) {
        OptimizationHistoriesCompanion noId;
        noId.timestamp = 400;
        QVERIFY_THROWS_EXCEPTION(InvalidDataError, await(dao.updateHistory(noId)));
    }) << QStringList {"c", "b", "a"};
}

void TestHistoryRepository::changesLeaveTheseRecords()
{
    QFETCH(Step, step);
    QFETCH(QStringList, expectedIds);

    for (const HistoryEntity &r : {record("a", 1), record("b", 2), record("c", 3)})
        awaitTask(repository_->create(r));
    step(*repository_, db_->database->historyDao());
    QCOMPARE(idsOf(awaitTask(repository_->getAll())), expectedIds);
}

void TestHistoryRepository::takenIdFailsWithTheDatabaseError()
{
    awaitTask(repository_->create(record("a", 1)));
    // A second create with a taken id surfaces SQLite's own exception rather than an application
    // error. The first record, timestamp 1, is left as it was.
    QVERIFY_THROWS_EXCEPTION(SQLite::Exception, awaitTask(repository_->create(record("a", 2))));
    QCOMPARE(awaitTask(repository_->getAll()).first().timestamp(), 1);
}

QTEST_GUILESS_MAIN(TestHistoryRepository)
#include "tst_historyrepository.moc"
