/*
 * Drives HistoryListModel through the history list notifier over a real temporary database. init
 * stores three records, a, b and c at 10, 20 and 30 seconds, and waits until the model shows them
 * newest first. Only then does it start logging the model's row signals, so each test sees just
 * the signals its own change causes. A QAbstractItemModelTester watches the model throughout and
 * fails the test on any inconsistent signal or data. The change rows check that edits arrive as
 * narrow removals, insertions or data changes, and that the model falls back to a reset otherwise.
 */
#include "daos/historydao.h"
#include "databasetesting.h"
#include "presentation/historylistmodel.h"
#include "presentation/providers/historyproviders.h"
#include "tables/promptkind.h"

#include <QAbstractItemModelTester>
#include <QTest>

#include <functional>

using namespace quorvel;
using namespace quorvel::test;

using Change = std::function<void(HistoryListNotifier &, HistoryDao &)>;
// Lets a change callback be stored in a QTest data column.
Q_DECLARE_METATYPE(Change)

namespace {

OptimizationHistoriesCompanion row(const char *id, qint64 timestamp)
{
    return OptimizationHistoriesCompanion::insert(QString::fromUtf8(id),
        QStringLiteral("prompt of ") + QString::fromUtf8(id),
        QStringLiteral("better ") + QString::fromUtf8(id), QStringLiteral("userOptimize"),
        QStringLiteral("builtin-openai"), QStringLiteral("builtin-x"), timestamp, QStringLiteral("{}"));
}

} // namespace

class TestHistoryListModel : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rowsCarryEveryRole();
    void listChangesAreSignalledFinely_data();
    void listChangesAreSignalledFinely();
    void losingTheNotifierEmptiesTheModel();

private:
    std::unique_ptr<TemporaryDatabase> db_;
    std::unique_ptr<ProviderContainer> container_;
    std::shared_ptr<HistoryListNotifier> notifier_;
    std::unique_ptr<HistoryListModel> model_;
    // Reports broken model invariants as QtTest failures.
    std::unique_ptr<QAbstractItemModelTester> tester_;
    QStringList signals_;
};

void TestHistoryListModel::init()
{
    db_ = std::make_unique<TemporaryDatabase>();
    // Each insertion is awaited so all three rows exist before the notifier's first read.
    for (const auto &r : {row("a", 10'000), row("b", 20'000), row("c", 30'000)})
        await(db_->database->historyDao().insertHistory(r));
    container_ = db_->scope();
    notifier_ = container_->read(historyListProvider);
    model_ = std::make_unique<HistoryListModel>();
    tester_ = std::make_unique<QAbstractItemModelTester>(
        model_.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    model_->setNotifier(notifier_.get());
    // The notifier loads asynchronously; this waits until the three rows are in and loading has
    // ended.
    QTRY_VERIFY(model_->rowCount() == 3 && !notifier_->loading());

    // The log is emptied for each test, and the connections below are made after the first load,
    // so only the change's own signals are logged.
    signals_.clear();
    connect(model_.get(), &QAbstractItemModel::rowsRemoved, this,
        [this](const QModelIndex &, int first, int last) {
            signals_ << QStringLiteral("removed %1-%2").arg(first).arg(last);
        });
    connect(model_.get(), &QAbstractItemModel::rowsInserted, this,
        [this](const QModelIndex &, int first, int last) {
            signals_ << QStringLiteral("inserted %1-%2").arg(first).arg(last);
        });
    connect(
        model_.get(), &QAbstractItemModel::modelReset, this, [this] { signals_ << QStringLiteral("reset"); });
    connect(model_.get(), &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex &from, const QModelIndex &to) {
            signals_ << QStringLiteral("changed %1-%2").arg(from.row()).arg(to.row());
        });
}

// Tears down in reverse order of use: the tester before the model it watches, the model before the
// notifier it points at, and the database last.
void TestHistoryListModel::cleanup()
{
    tester_.reset();
    model_.reset();
    notifier_.reset();
    container_.reset();
    db_.reset();
}

void TestHistoryListModel::rowsCarryEveryRole()
{
    // Records are newest first, so the first one is c.
    const HistoryEntity &newest = notifier_->records().first();
    // dateTime and formattedTime come from the entity itself, so this map does not depend on the
    // machine's time zone.
    const QMap<QByteArray, QVariant> expected {
        {"id", QStringLiteral("c")},
        {"originalPrompt", QStringLiteral("prompt of c")},
        {"optimizedPrompt", QStringLiteral("better c")},
        {"type", QStringLiteral("userOptimize")},
        {"kind", int(PromptKind::UserOptimize)},
        {"modelKey", QStringLiteral("builtin-openai")},
        {"templateId", QStringLiteral("builtin-x")},
        {"timestamp", qint64(30'000)},
        {"metadata", QStringLiteral("{}")},
        {"dateTime", newest.dateTime()},
        {"formattedTime", newest.formattedTime()},
        {"promptSummary", QStringLiteral("prompt of c")},
        // Without a search: the summary as styled text, and no passage.
        {"highlightedSummary", QStringLiteral("prompt of c")},
        {"matchSnippet", QString()},
        {"recordId", QStringLiteral("c")},
    };
    const QHash<int, QByteArray> roles = model_->roleNames();
    // The role count must match, and each role name must be one of the expected keys, so a role
    // added to the model without an entry here fails.
    QCOMPARE(roles.size(), expected.size());
    const QModelIndex first = model_->index(0);
    for (auto it = roles.cbegin(); it != roles.cend(); ++it) {
        QVERIFY2(expected.contains(it.value()), it.value().constData());
        QCOMPARE(model_->data(first, it.key()), expected.value(it.value()));
    }
    // Row 2 is the oldest record.
    QCOMPARE(model_->data(model_->index(2), HistoryListModel::IdRole).toString(), QStringLiteral("a"));
    QCOMPARE(model_->data(QModelIndex(), HistoryListModel::IdRole), QVariant());
}

void TestHistoryListModel::listChangesAreSignalledFinely_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QStringList>("expectedSignals");
    QTest::addColumn<QStringList>("expectedIds");

    QTest::newRow("delete in the middle") << Change([](HistoryListNotifier &n, HistoryDao &) {
        awaitTask(n.deleteHistory(QStringLiteral("b")));
    }) << QStringList {"removed 1-1"} << QStringList {"c", "a"};
    QTest::newRow("delete the newest") << Change([](HistoryListNotifier &n, HistoryDao &) {
        awaitTask(n.deleteHistory(QStringLiteral("c")));
    }) << QStringList {"removed 0-0"} << QStringList {"b", "a"};
    QTest::newRow("a new run on top") << Change([](HistoryListNotifier &n, HistoryDao &dao) {
        await(dao.insertHistory(row("d", 40'000)));
        awaitTask(n.load());
    }) << QStringList {"inserted 0-0"} << QStringList {"d", "c", "b", "a"};
    // x at 25 s and y at 24 s fall between c at 30 s and b at 20 s, so they arrive as one
    // insertion of rows 1 to 2.
    QTest::newRow("an imported one in between") << Change([](HistoryListNotifier &n, HistoryDao &dao) {
        await(dao.insertHistory(row("x", 25'000)));
        await(dao.insertHistory(row("y", 24'000)));
        awaitTask(n.load());
    }) << QStringList {"inserted 1-2"} << QStringList {"c", "x", "y", "b", "a"};
    QTest::newRow("clear") << Change([](HistoryListNotifier &n, HistoryDao &) { awaitTask(n.clearAll()); })
                           << QStringList {"removed 0-2"} << QStringList {};
    // Reloading unchanged records moves no rows, so the reload shows up only as a data change over
    // all three.
    QTest::newRow("the same records read again")
        << Change([](HistoryListNotifier &n, HistoryDao &) { awaitTask(n.load()); })
        << QStringList {"changed 0-2"} << QStringList {"c", "b", "a"};
    // A removal and an insertion in one load are reported as a reset rather than as finer signals.
    QTest::newRow("one out, another in") << Change([](HistoryListNotifier &n, HistoryDao &dao) {
        await(dao.deleteHistory(QStringLiteral("a")));
        await(dao.insertHistory(row("d", 40'000)));
        awaitTask(n.load());
    }) << QStringList {"reset"} << QStringList {"d", "c", "b"};
}

void TestHistoryListModel::listChangesAreSignalledFinely()
{
    QFETCH(Change, change);
    QFETCH(QStringList, expectedSignals);
    QFETCH(QStringList, expectedIds);

    const int countBefore = model_->count();
    change(*notifier_, db_->database->historyDao());
    QCOMPARE(signals_, expectedSignals);
    QStringList ids;
    for (int i = 0; i < model_->rowCount(); ++i)
        ids << model_->data(model_->index(i), HistoryListModel::IdRole).toString();
    QCOMPARE(ids, expectedIds);
    QCOMPARE(model_->count(), expectedIds.size());
    // The count must differ from before unless the expected list keeps the same length, as it does
    // for the data-change and reset rows.
    QVERIFY(model_->count() != countBefore || expectedIds.size() == countBefore);
}

void TestHistoryListModel::losingTheNotifierEmptiesTheModel()
{
    model_->setNotifier(nullptr);
    QCOMPARE(model_->rowCount(), 0);

    // Reattaching the same notifier shows its three rows again at once.
    model_->setNotifier(notifier_.get());
    QCOMPARE(model_->rowCount(), 3);
    container_.reset(); // the last owner of the notifier besides this test
    notifier_.reset();
    // Once the notifier is destroyed, the model drops its rows and clears its pointer instead of
    // keeping a dangling one.
    QCOMPARE(model_->rowCount(), 0);
    QCOMPARE(model_->notifier(), nullptr);
}

QTEST_GUILESS_MAIN(TestHistoryListModel)
#include "tst_historylistmodel.moc"
