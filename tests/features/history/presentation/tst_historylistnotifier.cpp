/*
 * Checks HistoryListNotifier's states over a real temporary database. init stores b, a and c with
 * timestamps 2, 1 and 3, so the newest-first list c, b, a shows ordering by timestamp rather than
 * by insertion order. Every stateChanged is captured into states_. init waits for the first load
 * to end and then empties the log, so each test counts only the states its own operation produces.
 * stateOf and idsOf reduce a notifier to comparable values.
 */
#include "daos/historydao.h"
#include "databasetesting.h"
#include "presentation/providers/historyproviders.h"
#include "recordliststates.h"

#include <QSignalSpy>
#include <QTest>
#include <SQLiteCpp/Database.h>

#include <functional>

using namespace quorvel;
using namespace quorvel::test;

using HistoryListState = ListState<HistoryEntity>;
using Operation = std::function<void(HistoryListNotifier &)>;
// Lets an operation run on the notifier be stored in a QTest data column.
Q_DECLARE_METATYPE(Operation)

namespace {

OptimizationHistoriesCompanion row(const char *id, qint64 timestamp)
{
    return OptimizationHistoriesCompanion::insert(QString::fromUtf8(id), QStringLiteral("p"),
        QStringLiteral("o"), QStringLiteral("userOptimize"), QStringLiteral("m"), QStringLiteral("t"),
        timestamp, QStringLiteral("{}"));
}

} // namespace

class TestHistoryListNotifier : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstLoadPassesThroughLoadingToNewestFirst();
    void operationsReloadTheList_data();
    void operationsReloadTheList();
    void failedDeleteKeepsTheListAndItsText();

private:
    std::unique_ptr<TemporaryDatabase> db_;
    std::unique_ptr<ProviderContainer> container_;
    std::shared_ptr<HistoryListNotifier> notifier_;
    QList<HistoryListState> states_;
};

void TestHistoryListNotifier::init()
{
    db_ = std::make_unique<TemporaryDatabase>();
    for (const auto &r : {row("b", 2), row("a", 1), row("c", 3)})
        await(db_->database->historyDao().insertHistory(r));
    container_ = db_->scope();
    notifier_ = container_->read(historyListProvider);
    states_.clear();
    connect(notifier_.get(), &HistoryListNotifier::stateChanged, this,
        [this] { states_.append(stateOf(*notifier_)); });
    // The load is asynchronous; this waits for at least one state and for loading to be over.
    QTRY_VERIFY(!states_.isEmpty() && !stateOf(*notifier_).loading);
    states_.clear();
}

void TestHistoryListNotifier::cleanup()
{
    notifier_.reset();
    container_.reset();
    db_.reset();
}

void TestHistoryListNotifier::firstLoadPassesThroughLoadingToNewestFirst()
{
    // A second notifier is made by hand on the same repository, so its very first states can be
    // watched.
    HistoryListNotifier fresh(container_->read(historyRepositoryProvider));
    QVERIFY(stateOf(fresh) == HistoryListState {});

    QList<HistoryListState> seen;
    connect(&fresh, &HistoryListNotifier::stateChanged, this, [&] { seen.append(stateOf(fresh)); });
    // A screen opened before the first load started asks again: that must not start a second load.
    fresh.reload();
    QTRY_VERIFY(!seen.isEmpty() && !stateOf(fresh).loading);
    // Loading, then the newest records while the whole list is read, then the whole list.
    QCOMPARE(seen.size(), 3);
    QVERIFY(seen[0].loading && seen[0].records.isEmpty());
    QVERIFY(seen[1].loading);
    QCOMPARE(idsOf(seen[1].records), (QStringList {"c", "b", "a"}));
    QCOMPARE(idsOf(stateOf(fresh).records), (QStringList {"c", "b", "a"}));
    QCOMPARE(stateOf(fresh).loading, false);
    QCOMPARE(fresh.count(), 3);
}

void TestHistoryListNotifier::operationsReloadTheList_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QStringList>("expectedIds");

    QTest::newRow("delete one") << Operation([](HistoryListNotifier &n) {
        awaitTask(n.deleteHistory(QStringLiteral("b")));
    }) << QStringList {"c", "a"};
    // Deleting an id that is not stored raises no error and leaves all three records in place.
    QTest::newRow("delete a missing id")
        << Operation([](HistoryListNotifier &n) { awaitTask(n.deleteHistory(QStringLiteral("gone"))); })
        << QStringList {"c", "b", "a"};
    QTest::newRow("clear") << Operation([](HistoryListNotifier &n) { awaitTask(n.clearAll()); })
                           << QStringList {};
    // Clearing an already empty list must also end without an error.
    QTest::newRow("clear when empty") << Operation([](HistoryListNotifier &n) {
        awaitTask(n.clearAll());
        awaitTask(n.clearAll());
    }) << QStringList {};
}

void TestHistoryListNotifier::operationsReloadTheList()
{
    QFETCH(Operation, operation);
    QFETCH(QStringList, expectedIds);

    operation(*notifier_);
    QCOMPARE(idsOf(stateOf(*notifier_).records), expectedIds);
    QCOMPARE(stateOf(*notifier_).errorMessage, std::nullopt);
    QCOMPARE(stateOf(*notifier_).loading, false);
    QVERIFY(states_.size() >= 2); // went through a reload
}

void TestHistoryListNotifier::failedDeleteKeepsTheListAndItsText()
{
    const QList<HistoryEntity> before = stateOf(*notifier_).records;
    // Renaming the table makes the delete's SQL fail with SQLite's "no such table" error.
    db_->renameTable("optimization_histories", "parked");
    awaitTask(notifier_->deleteHistory(QStringLiteral("a")));

    QCOMPARE(states_.size(), 1); // no reload after the failure
    QVERIFY(notifier_->hasError());
    QVERIFY(notifier_->errorMessage().contains(QStringLiteral("no such table")));
    // The records must be the ones held before the failure, not an emptied list.
    QCOMPARE(stateOf(*notifier_).records, before);
    QCOMPARE(stateOf(*notifier_).loading, false);
}

QTEST_GUILESS_MAIN(TestHistoryListNotifier)
#include "tst_historylistnotifier.moc"
