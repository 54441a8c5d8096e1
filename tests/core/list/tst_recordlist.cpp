/*
 * Tests RecordList through FakeList, whose loads wait on Pending gates that the test opens. The
 * tests check that roles come from Item's Q_PROPERTYs and that only the latest load decides the
 * state. A failed load keeps the records and stores its text. reloadAfter either reloads or hands
 * back the failure, and it still finishes when the list is deleted while waiting. Same-size loads
 * update rows in place, while other sizes reset the model. StatePatch merges fields. Each load
 * pops the next Pending from reads, so a test must queue one for every load it expects before
 * calling load or apply.
 */
#include "asynctesting.h"
#include "list/recordlistmodel.h"
#include "recordliststates.h"

#include <QPromise>
#include <QSignalSpy>
#include <QTest>

#include <deque>
#include <functional>

using namespace quorvel;
using namespace quorvel::test;

Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace recordlisttest {

// A Q_GADGET, so its properties become roles through the meta-object; the defaulted equality lets
// QCOMPARE compare records.
struct Item {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(int size MEMBER size)

public:
    QString name;
    int size = 0;

    friend bool operator==(const Item &, const Item &) = default;
};

} // namespace recordlisttest

using recordlisttest::Item;

namespace {

// Turns e.g. "a,bbb" into {a,1} and {bbb,3}, each size being the name's length; empty parts are
// skipped.
QList<Item> items(const QString &names)
{
    QList<Item> list;
    for (const QString &name : names.split(u',', Qt::SkipEmptyParts))
        list.append({name, static_cast<int>(name.size())});
    return list;
}

// The inverse of items, for comparing lists as plain text.
QString names(const QList<Item> &list)
{
    QStringList parts;
    for (const Item &item : list)
        parts << item.name;
    return parts.join(u',');
}

/// @brief A read or a change that finishes when the test says so.
struct Pending {
    // Started in the constructor so its future is running; finish() resolves it and resumes
    // whatever awaits it.
    QPromise<void> gate;
    QList<Item> answer;
    QString failure;

    Pending() { gate.start(); }
    void finish() { gate.finish(); }
};

// The parameters are taken by value and live in the coroutine frame, so the answer and failure do
// not depend on the Pending object after the call.
QCoro::Task<QList<Item>> fetch(QFuture<void> opened, QList<Item> answer, QString failure)
{
    co_await opened;
    if (!failure.isEmpty())
        throw AppException(failure);
    co_return answer;
}

QCoro::Task<> change(QFuture<void> opened, QString failure)
{
    co_await opened;
    if (!failure.isEmpty())
        throw AppException(failure);
}

/// @brief A list whose loads read what the test queued, in order.
class FakeList : public RecordList<Item> {
public:
    // Pointers to Pending objects the test owns; each must outlive the load that takes it, and a
    // load needs one queued.
    std::deque<Pending *> reads;
    int loads = 0;

    QCoro::Task<> load() override
    {
        ++loads;
        Pending *read = reads.front();
        reads.pop_front();
        // beginLoad hands out a generation that finishLoad checks. laterLoadOwnsTheOutcome shows
        // that only the newest generation's result reaches the state.
        const quint64 generation = beginLoad();
        return finishLoad(generation, fetch(read->gate.future(), read->answer, read->failure));
    }

    using RecordList::setState;
    using RecordList::StatePatch;

    QCoro::Task<std::optional<QString>> apply(Pending &pending)
    {
        // reloadAfter yields nullopt when the change succeeded and the reload ran, or otherwise
        // the failure text.
        return reloadAfter(change(pending.gate.future(), pending.failure));
    }
};

// Loads `answer` at once.
void loadNow(FakeList &list, const QString &answer)
{
    Pending read;
    read.answer = items(answer);
    list.reads.push_back(&read);
    auto loading = list.load();
    // Opened after load() has begun, so the load has already gone through its loading state. read
    // outlives the awaited task.
    read.finish();
    awaitTask(std::move(loading));
}

} // namespace

class TestRecordList : public QObject {
    Q_OBJECT

private slots:
    void rolesAreTheRecordsProperties();
    void laterLoadOwnsTheOutcome_data();
    void laterLoadOwnsTheOutcome();
    void failedLoadKeepsTheListAndItsText();
    void changeReloadsOrStoresItsFailure_data();
    void changeReloadsOrStoresItsFailure();
    void listMayGoWhileWaiting();
    void sameCountUpdatesRowsInPlace();
    void statePatchKeepsWhatItLacks_data();
    void statePatchKeepsWhatItLacks();
};

void TestRecordList::rolesAreTheRecordsProperties()
{
    FakeList list;
    loadNow(list, QStringLiteral("a,bbb"));

    const QHash<int, QByteArray> roles = list.roleNames();
    // RecordRole, named "record", carries the whole Item; each property gets a role of its own,
    // and roleOf gives -1 for an unknown name.
    QCOMPARE(roles.value(RecordListModel::RecordRole), QByteArray("record"));
    QCOMPARE(roles.value(list.roleOf("name")), QByteArray("name"));
    QCOMPARE(roles.value(list.roleOf("size")), QByteArray("size"));
    QCOMPARE(list.roleOf("missing"), -1);
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.index(1).data(list.roleOf("name")).toString(), QStringLiteral("bbb"));
    QCOMPARE(list.index(1).data(list.roleOf("size")).toInt(), 3);
    QCOMPARE(
        list.index(0).data(RecordListModel::RecordRole).value<Item>(), items(QStringLiteral("a")).front());
    // Row 2 is past the end, so the data is an invalid QVariant.
    QVERIFY(!list.index(2).data(list.roleOf("name")).isValid());
}

void TestRecordList::laterLoadOwnsTheOutcome_data()
{
    // Which pending read is opened first, and whether the newer load fails.
    QTest::addColumn<bool>("olderAnswersFirst");
    QTest::addColumn<QString>("laterFailure");

    QTest::newRow("older answers first") << true << QString();
    QTest::newRow("older answers last") << false << QString();
    QTest::newRow("later one fails, older answers last") << false << QStringLiteral("boom");
}

void TestRecordList::laterLoadOwnsTheOutcome()
{
    QFETCH(bool, olderAnswersFirst);
    QFETCH(QString, laterFailure);
    FakeList list;
    loadNow(list, QStringLiteral("shown"));
    StateRecorder recorder(list);

    Pending older;
    older.answer = items(QStringLiteral("old"));
    Pending later;
    later.answer = items(QStringLiteral("new"));
    later.failure = laterFailure;
    list.reads = {&older, &later};
    auto first = list.load();
    // The second load takes a newer generation, so the older answer is discarded whatever order
    // the gates open in.
    auto second = list.load();
    (olderAnswersFirst ? older : later).finish();
    (olderAnswersFirst ? later : older).finish();
    awaitTask(std::move(first));
    awaitTask(std::move(second));

    // When the newer load fails, the records stay as loadNow left them, not as the older answer
    // had them.
    const QString expected = laterFailure.isEmpty() ? QStringLiteral("new") : QStringLiteral("shown");
    QCOMPARE(names(list.records()), expected);
    QVERIFY(!list.loading());
    QCOMPARE(list.errorMessage().isEmpty(), laterFailure.isEmpty());
    // Two starts and one outcome: the older answer never shows.
    QCOMPARE(recorder.states.size(), 3);
    for (const ListState<Item> &state : recorder.states)
        QVERIFY(names(state.records) != QLatin1String("old"));
}

void TestRecordList::failedLoadKeepsTheListAndItsText()
{
    FakeList list;
    loadNow(list, QStringLiteral("a,b"));
    const QList<Item> before = list.records();

    Pending failing;
    failing.failure = QStringLiteral("no such table");
    list.reads.push_back(&failing);
    auto loading = list.load();
    // loading stays true while the gate is closed.
    QVERIFY(list.loading());
    failing.finish();
    awaitTask(std::move(loading));

    QVERIFY(list.records() == before);
    QVERIFY(!list.loading());
    QVERIFY(list.hasError());
    QVERIFY2(list.errorMessage().contains(QLatin1String("no such table")), qPrintable(list.errorMessage()));

    // The text stays until the next load begins.
    StateRecorder recorder(list);
    loadNow(list, QStringLiteral("c"));
    // Starting the next load clears the stored error but keeps the old records, then the loaded
    // state follows.
    QCOMPARE(recorder.states.size(), 2);
    QVERIFY(recorder.states[0].loading && !recorder.states[0].errorMessage);
    QVERIFY(recorder.states[0].records == before);
    QVERIFY(recorder.states[1] == (ListState<Item> {items(QStringLiteral("c")), false, std::nullopt}));
}

void TestRecordList::changeReloadsOrStoresItsFailure_data()
{
    QTest::addColumn<QString>("failure");

    QTest::newRow("stored") << QString();
    QTest::newRow("refused") << QStringLiteral("UNIQUE constraint failed");
}

void TestRecordList::changeReloadsOrStoresItsFailure()
{
    QFETCH(QString, failure);
    FakeList list;
    loadNow(list, QStringLiteral("a"));
    StateRecorder recorder(list);

    Pending changing;
    changing.failure = failure;
    Pending reread;
    reread.answer = items(QStringLiteral("a,b"));
    // Opened before apply, so the reload that follows a successful change completes immediately.
    reread.finish();
    list.reads.push_back(&reread);
    auto applying = list.apply(changing);
    changing.finish();
    const std::optional<QString> outcome = awaitTask(std::move(applying));

    if (failure.isEmpty()) {
        QVERIFY(!outcome);
        // One load from loadNow plus the reload after the change.
        QCOMPARE(list.loads, 2);
        QCOMPARE(names(list.records()), QStringLiteral("a,b"));
        QCOMPARE(recorder.states.size(), 2); // loading, then loaded
        return;
    }
    // A refused change triggers no reload and publishes a single state with loading off and the
    // error set.
    QCOMPARE(list.loads, 1);
    QCOMPARE(names(list.records()), QStringLiteral("a"));
    QCOMPARE(recorder.states.size(), 1);
    QVERIFY(!list.loading());
    QVERIFY2(list.errorMessage().contains(failure), qPrintable(list.errorMessage()));
    // The caller learns of the failure too, with the same text.
    QCOMPARE(outcome.value_or(QString()), list.errorMessage());
}

void TestRecordList::listMayGoWhileWaiting()
{
    // Allocated on the heap so it can be deleted while both tasks still wait on their gates.
    auto *list = new FakeList;
    Pending read;
    read.answer = items(QStringLiteral("a"));
    Pending changing;
    changing.failure = QStringLiteral("refused");
    list->reads.push_back(&read);
    auto loading = list->load();
    auto applying = list->apply(changing);
    delete list;

    read.finish();
    changing.finish();
    awaitTask(std::move(loading));
    // The apply task still completes after the list is gone and still returns the change's failure
    // text.
    QCOMPARE(awaitTask(std::move(applying)).value_or(QString()).contains(QLatin1String("refused")), true);
}

void TestRecordList::sameCountUpdatesRowsInPlace()
{
    FakeList list;
    loadNow(list, QStringLiteral("a,b"));
    QSignalSpy resets(&list, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&list, &QAbstractItemModel::dataChanged);

    // Two rows again: one dataChanged and no reset. Argument 1 is bottomRight, row 1, so the range
    // covers both rows.
    loadNow(list, QStringLiteral("c,d"));
    QCOMPARE(resets.size(), 0);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.front().at(1).toModelIndex().row(), 1);
    QCOMPARE(list.index(0).data(list.roleOf("name")).toString(), QStringLiteral("c"));

    // The count drops from 2 to 1, which resets the model instead.
    loadNow(list, QStringLiteral("e"));
    QCOMPARE(resets.size(), 1);
    QCOMPARE(list.count(), 1);
}

void TestRecordList::statePatchKeepsWhatItLacks_data()
{
    QTest::addColumn<std::optional<bool>>("loading");
    QTest::addColumn<std::optional<QString>>("errorMessage");
    QTest::addColumn<bool>("clearError");
    QTest::addColumn<bool>("loadingAfter");
    QTest::addColumn<QString>("errorAfter"); // "<absent>" for none

    const std::optional<QString> none;
    const std::optional<QString> fresh = QStringLiteral("new");
    // Every row starts from loading=true with error "old"; an absent field keeps the old value.
    QTest::newRow("nothing keeps all") << std::optional<bool>() << none << false << true << "old";
    QTest::newRow("loading off") << std::optional<bool>(false) << none << false << false << "old";
    QTest::newRow("new error") << std::optional<bool>() << fresh << false << true << "new";
    QTest::newRow("clear error") << std::optional<bool>() << none << true << true << "<absent>";
    // clearError wins over a new error message given in the same patch.
    QTest::newRow("clear wins over a new error")
        << std::optional<bool>() << fresh << true << true << "<absent>";
}

void TestRecordList::statePatchKeepsWhatItLacks()
{
    QFETCH(std::optional<bool>, loading);
    QFETCH(std::optional<QString>, errorMessage);
    QFETCH(bool, clearError);
    QFETCH(bool, loadingAfter);
    QFETCH(QString, errorAfter);
    FakeList list;
    loadNow(list, QStringLiteral("a"));
    list.setState({.loading = true, .errorMessage = QStringLiteral("old")});
    QSignalSpy changes(&list, &RecordListModel::stateChanged);

    list.setState({.loading = loading, .errorMessage = errorMessage, .clearError = clearError});

    // One stateChanged per setState, even when the patch changes nothing.
    QCOMPARE(changes.size(), 1);
    QCOMPARE(list.loading(), loadingAfter);
    QCOMPARE(list.error().value_or(QStringLiteral("<absent>")), errorAfter);
    QCOMPARE(names(list.records()), QStringLiteral("a"));
}

QTEST_GUILESS_MAIN(TestRecordList)
#include "tst_recordlist.moc"
