#include "daos/historydao.h"
#include "databasetesting.h"
#include "presentation/providers/historyproviders.h"

#include <QSignalSpy>
#include <QTest>
#include <SQLiteCpp/Database.h>

#include <functional>

using namespace quorvel;
using namespace quorvel::test;

using Operation = std::function<void(HistoryListNotifier &)>;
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
    void failedLoadKeepsTheListAndItsText();
    void failedDeleteKeepsTheListAndItsText();
    void overlappingLoadsEndWithTheLaterOne();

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
        [this] { states_.append(notifier_->state()); });
    QTRY_VERIFY(!states_.isEmpty() && !notifier_->state().isLoading);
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
    HistoryListNotifier fresh(container_->read(historyUseCasesProvider));
    QVERIFY(fresh.state() == HistoryListState {});

    QList<HistoryListState> seen;
    connect(&fresh, &HistoryListNotifier::stateChanged, this, [&] { seen.append(fresh.state()); });
    // A screen opened before the first load started asks again: that must not start a second load.
    fresh.reload();
    QTRY_VERIFY(!seen.isEmpty() && !fresh.state().isLoading);
    // Loading, then the newest records while the whole list is read, then the whole list.
    QCOMPARE(seen.size(), 3);
    QVERIFY(seen[0].isLoading && seen[0].histories.isEmpty());
    QVERIFY(seen[1].isLoading);
    QCOMPARE(idsOf(seen[1].histories), (QStringList {"c", "b", "a"}));
    QCOMPARE(idsOf(fresh.state().histories), (QStringList {"c", "b", "a"}));
    QCOMPARE(fresh.state().isLoading, false);
    QCOMPARE(fresh.count(), 3);
}

void TestHistoryListNotifier::operationsReloadTheList_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QStringList>("expectedIds");

    QTest::newRow("delete one") << Operation([](HistoryListNotifier &n) {
        awaitTask(n.deleteHistory(QStringLiteral("b")));
    }) << QStringList {"c", "a"};
    QTest::newRow("delete a missing id")
        << Operation([](HistoryListNotifier &n) { awaitTask(n.deleteHistory(QStringLiteral("gone"))); })
        << QStringList {"c", "b", "a"};
    QTest::newRow("clear") << Operation([](HistoryListNotifier &n) { awaitTask(n.clearAll()); })
                           << QStringList {};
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
    QCOMPARE(idsOf(notifier_->state().histories), expectedIds);
    QCOMPARE(notifier_->state().errorMessage, std::nullopt);
    QCOMPARE(notifier_->state().isLoading, false);
    QVERIFY(states_.size() >= 2); // went through a reload
}

void TestHistoryListNotifier::failedLoadKeepsTheListAndItsText()
{
    const QList<HistoryEntity> before = notifier_->state().histories;
    db_->renameTable("optimization_histories", "parked");
    awaitTask(notifier_->loadHistories());

    const HistoryListState &failed = notifier_->state();
    QCOMPARE(failed.isLoading, false);
    QVERIFY2(failed.errorMessage.value_or(QString()).contains(QStringLiteral("no such table")),
        qPrintable(failed.errorMessage.value_or(QStringLiteral("(none)"))));
    QCOMPARE(failed.histories, before); // the very same records

    db_->renameTable("parked", "optimization_histories");
    awaitTask(notifier_->loadHistories());
    QCOMPARE(notifier_->state().errorMessage, std::nullopt);
    QCOMPARE(idsOf(notifier_->state().histories), idsOf(before));
}

void TestHistoryListNotifier::failedDeleteKeepsTheListAndItsText()
{
    const QList<HistoryEntity> before = notifier_->state().histories;
    db_->renameTable("optimization_histories", "parked");
    awaitTask(notifier_->deleteHistory(QStringLiteral("a")));

    QCOMPARE(states_.size(), 1); // no reload after the failure
    QVERIFY(notifier_->hasError());
    QVERIFY(notifier_->errorMessage().contains(QStringLiteral("no such table")));
    QCOMPARE(notifier_->state().histories, before);
    QCOMPARE(notifier_->state().isLoading, false);
}

void TestHistoryListNotifier::overlappingLoadsEndWithTheLaterOne()
{
    // The insert runs between the two reads, so the first read is stale when it arrives.
    QSemaphore release;
    const QFuture<void> held = db_->holdWorker(release);
    QCoro::Task<void> first = notifier_->loadHistories();
    const QFuture<void> insert = db_->database->historyDao().insertHistory(row("d", 4));
    QCoro::Task<void> second = notifier_->loadHistories();
    release.release();
    awaitTask(std::move(second));
    awaitTask(std::move(first));
    await(insert);

    QCOMPARE(idsOf(notifier_->state().histories), (QStringList {"d", "c", "b", "a"}));
    int replacements = 0;
    for (qsizetype i = 0; i < states_.size(); ++i) {
        QCOMPARE(states_.at(i).isLoading, i != states_.size() - 1);
        if (i > 0 && !(states_.at(i).histories == states_.at(i - 1).histories))
            ++replacements;
    }
    QCOMPARE(replacements, 1);
}

QTEST_GUILESS_MAIN(TestHistoryListNotifier)
#include "tst_historylistnotifier.moc"
