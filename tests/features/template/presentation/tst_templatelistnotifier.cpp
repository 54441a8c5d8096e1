/*
 * Tests the template list notifier against a real temporary database seeded with four templates.
 * init writes the rows, reads the notifier from a provider container and appends a
 * TemplateListState snapshot to states_ on every stateChanged. It then waits for the first load to
 * end and clears the log, so each test sees only the changes it causes. The tests cover the first
 * load, filtering, two overlapping loads, a create that fails, and operations that reload the
 * list.
 */
#include "daos/templatedao.h"
#include "databasetesting.h"
#include "presentation/providers/templateproviders.h"

#include <QSignalSpy>
#include <QTest>
#include <SQLiteCpp/Database.h>

#include <functional>

using namespace quorvel;
using namespace quorvel::test;

using Operation = std::function<QCoro::Task<std::optional<QString>>(TemplateListNotifier &)>;
// Operation must be a declared metatype to serve as a QTest data column in
// operationsReloadTheList_data.
Q_DECLARE_METATYPE(Operation)

namespace {

/// What the list shows at one moment.
struct TemplateListState {
    QList<TemplateEntity> templates;
    bool isLoading = false;
    QString filterType;
    std::optional<QString> errorMessage;
};

// The struct holds its values, so each snapshot in states_ keeps what the list showed at that
// signal, even after later changes.
TemplateListState shown(const TemplateListNotifier &list)
{
    return {list.records(), list.loading(), list.filterType(), list.error()};
}

// Only id, type and lastModified vary. Content is "[]", author "User", version "1.0.0", not built
// in, createdAt 1. For example, entity("u1", "userOptimize", 10) is named "name u1".
TemplateEntity entity(const char *id, const char *type, qint64 lastModified)
{
    return TemplateEntity(QString::fromUtf8(id), QStringLiteral("name ") + QString::fromUtf8(id),
        QStringLiteral("[]"), QString::fromUtf8(type), {}, QStringLiteral("User"), QStringLiteral("1.0.0"),
        false, lastModified, 1);
}

// Builds the failure text from filter, loading flag and ids. For example, a loading
// "systemOptimize" state over s1,s2 followed by an idle "userOptimize" state over u2,u1 gives
// "systemOptimize loading[s1,s2] -> userOptimize[u2,u1]".
QString describe(const QList<TemplateListState> &states)
{
    QStringList parts;
    for (const TemplateListState &state : states)
        parts << QStringLiteral("%1%2[%3]")
                     .arg(state.filterType, state.isLoading ? QStringLiteral(" loading") : QString(),
                         idsOf(state.templates).join(QLatin1Char(',')));
    return parts.join(QStringLiteral(" -> "));
}

} // namespace

class TestTemplateListNotifier : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstLoadPassesThroughLoadingToNewestFirst();
    void filterSelectsItsKind_data();
    void filterSelectsItsKind();
    void overlappingLoadsEndWithTheLaterOne();
    void createWithTakenIdReportsAndDoesNotReload();
    void operationsReloadTheList_data();
    void operationsReloadTheList();

private:
    std::unique_ptr<TemporaryDatabase> db_;
    std::unique_ptr<ProviderContainer> container_;
    std::shared_ptr<TemplateListNotifier> notifier_;
    // Every state seen since init last cleared it, in signal order.
    QList<TemplateListState> states_;
};

void TestTemplateListNotifier::init()
{
    db_ = std::make_unique<TemporaryDatabase>();
    // The lastModified values 10, 40, 30 and 20 make the newest-first order s1, u2, s2, u1.
    TemplateDao &dao = db_->database->templateDao();
    // Natural order differs from the newest-first order on purpose.
    for (const TemplateEntity &t : {entity("u1", "userOptimize", 10), entity("s1", "systemOptimize", 40),
             entity("u2", "userOptimize", 30), entity("s2", "systemOptimize", 20)}) {
        PromptTemplatesCompanion record = PromptTemplatesCompanion::insert(
            t.id(), t.name(), t.content(), t.templateType(), t.lastModified(), t.createdAt());
        await(dao.insertTemplate(record));
    }
    container_ = db_->scope();
    // The notifier is read only after seeding, so its first load sees all four rows.
    notifier_ = container_->read(templateListProvider);
    states_.clear();
    connect(notifier_.get(), &TemplateListNotifier::stateChanged, this,
        [this] { states_.append(shown(*notifier_)); });
    // Waits until a change has arrived and loading is over, meaning the first load has finished.
    // Clearing afterwards leaves states_ holding only the test's own changes.
    QTRY_VERIFY(!states_.isEmpty() && !shown(*notifier_).isLoading);
    states_.clear();
}

void TestTemplateListNotifier::cleanup()
{
    // Released in reverse order of creation, so the notifier goes before the container and
    // database it reads from.
    notifier_.reset();
    container_.reset();
    db_.reset();
}

void TestTemplateListNotifier::firstLoadPassesThroughLoadingToNewestFirst()
{
    // Built straight from the repository rather than from the container, so its first load can be
    // watched from the start.
    TemplateListNotifier fresh(container_->read(templateRepositoryProvider));
    const TemplateListState initial = shown(fresh);
    QVERIFY(initial.templates.isEmpty());
    QCOMPARE(initial.isLoading, false);
    QCOMPARE(initial.filterType, QStringLiteral("all"));
    QCOMPARE(initial.errorMessage, std::nullopt);

    // The spy is attached after construction yet still catches both changes. The load therefore
    // emits nothing in the constructor: it goes loading, then loaded.
    QSignalSpy changes(&fresh, &TemplateListNotifier::stateChanged);
    QTRY_COMPARE(changes.count(), 2);
    QCOMPARE(shown(fresh).isLoading, false);
    // Newest first by lastModified: s1 (40), u2 (30), s2 (20), u1 (10).
    QCOMPARE(idsOf(shown(fresh).templates), (QStringList {"s1", "u2", "s2", "u1"}));
    QCOMPARE(fresh.index(0).data(fresh.roleOf("name")).toString(), QStringLiteral("name s1"));
    QCOMPARE(fresh.index(0).data(fresh.roleOf("templateType")).toString(), QStringLiteral("systemOptimize"));
}

void TestTemplateListNotifier::filterSelectsItsKind_data()
{
    QTest::addColumn<QStringList>("filters");
    QTest::addColumn<QStringList>("expectedIds");

    // Filters are applied in sequence and the last one must remain current. Each kind keeps
    // newest-first order: s1 (40) before s2 (20), and u2 (30) before u1 (10).
    QTest::newRow("system") << QStringList {"systemOptimize"} << QStringList {"s1", "s2"};
    QTest::newRow("user") << QStringList {"userOptimize"} << QStringList {"u2", "u1"};
    QTest::newRow("back to all") << QStringList {"systemOptimize", "all"}
                                 << QStringList {"s1", "u2", "s2", "u1"};
}

void TestTemplateListNotifier::filterSelectsItsKind()
{
    QFETCH(QStringList, filters);
    QFETCH(QStringList, expectedIds);

    for (const QString &filter : filters)
        awaitTask(notifier_->filterByType(filter));
    QCOMPARE(shown(*notifier_).filterType, filters.last());
    QCOMPARE(idsOf(shown(*notifier_).templates), expectedIds);
    QCOMPARE(shown(*notifier_).isLoading, false);
}

void TestTemplateListNotifier::overlappingLoadsEndWithTheLaterOne()
{
    QSemaphore release;
    // With the worker held, both filter loads are started before either can read.
    const QFuture<void> held = db_->holdWorker(release);
    QCoro::Task<void> first = notifier_->filterByType(QStringLiteral("systemOptimize"));
    QCoro::Task<void> second = notifier_->filterByType(QStringLiteral("userOptimize"));
    release.release();
    awaitTask(std::move(second));
    awaitTask(std::move(first));

    QCOMPARE(idsOf(shown(*notifier_).templates), (QStringList {"u2", "u1"}));
    QCOMPARE(shown(*notifier_).filterType, QStringLiteral("userOptimize"));
    // The earlier load's result was dropped: the list was replaced once, and loading did not end early.
    QVERIFY(!states_.isEmpty());
    // Counts how often the list contents changed between consecutive states. Once loading has been
    // seen, every state must be loading except the last. For example, [systemOptimize loading,
    // userOptimize loading, userOptimize[u2,u1]] has one replacement and passes.
    int replacements = 0;
    bool loadingStarted = false;
    for (qsizetype i = 0; i < states_.size(); ++i) {
        const TemplateListState &state = states_.at(i);
        if (i > 0 && !(state.templates == states_.at(i - 1).templates))
            ++replacements;
        loadingStarted = loadingStarted || state.isLoading;
        if (loadingStarted)
            QVERIFY2(state.isLoading == (i != states_.size() - 1), qPrintable(describe(states_)));
    }
    QVERIFY2(replacements == 1, qPrintable(describe(states_)));
}

void TestTemplateListNotifier::createWithTakenIdReportsAndDoesNotReload()
{
    const QList<TemplateEntity> before = shown(*notifier_).templates;
    // u1 is already stored, so the insert breaks the id's uniqueness.
    const std::optional<QString> failure
        = awaitTask(notifier_->createTemplate(entity("u1", "userOptimize", 99)));
    // The returned failure and the message the list shows must be the same text.
    QCOMPARE(failure, shown(*notifier_).errorMessage);

    // Exactly one change: the error is reported with loading off and the list untouched, so no
    // reload happened.
    QCOMPARE(states_.size(), 1);
    const TemplateListState state = states_.first();
    QVERIFY2(state.errorMessage.value_or(QString()).contains(QStringLiteral("UNIQUE")),
        qPrintable(state.errorMessage.value_or(QStringLiteral("(none)"))));
    QCOMPARE(state.isLoading, false);
    QCOMPARE(state.templates, before);
}

void TestTemplateListNotifier::operationsReloadTheList_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QStringList>("expectedIds");
    QTest::addColumn<QString>("expectedFirstName");

    // The expected ids are in newest-first order after the reload. The new n1 has lastModified 50,
    // which is above every seeded value, so it comes first.
    QTest::newRow("create") << Operation(
        [](TemplateListNotifier &n) { return n.createTemplate(entity("n1", "userOptimize", 50)); })
                            << QStringList {"n1", "s1", "u2", "s2", "u1"} << QStringLiteral("name n1");
    QTest::newRow("update moves the edited one first") << Operation([](TemplateListNotifier &n) {
        // records().last() is the oldest entry, u1 (10). Raising its lastModified to 60 moves it
        // to the front under the name "edited".
        const TemplateEntity oldest = n.records().last();
        return n.updateTemplate(oldest.copyWith({.name = QStringLiteral("edited"), .lastModified = 60}));
    }) << QStringList {"u1", "s1", "u2", "s2"} << QStringLiteral("edited");
    QTest::newRow("delete") << Operation(
        [](TemplateListNotifier &n) { return n.deleteTemplate(QStringLiteral("s1")); })
                            << QStringList {"u2", "s2", "u1"} << QStringLiteral("name u2");
    // Deleting an id that is not stored reports no failure and reloads an unchanged list.
    QTest::newRow("delete unknown id")
        << Operation([](TemplateListNotifier &n) { return n.deleteTemplate(QStringLiteral("gone")); })
        << QStringList {"s1", "u2", "s2", "u1"} << QStringLiteral("name s1");
}

void TestTemplateListNotifier::operationsReloadTheList()
{
    QFETCH(Operation, operation);
    QFETCH(QStringList, expectedIds);
    QFETCH(QString, expectedFirstName);

    // Every operation must report no failure.
    QCOMPARE(awaitTask(operation(*notifier_)), std::nullopt);
    const TemplateListState state = shown(*notifier_);
    QCOMPARE(idsOf(state.templates), expectedIds);
    // The first name shows both the ordering and the stored content after the reload.
    QCOMPARE(state.templates.first().name(), expectedFirstName);
    QCOMPARE(state.errorMessage, std::nullopt);
    QCOMPARE(state.isLoading, false);
    QVERIFY(states_.size() >= 2); // went through a reload
}

// No GUI is needed, but signals, QTRY waits and coroutine resumption run on the core event loop.
QTEST_GUILESS_MAIN(TestTemplateListNotifier)
#include "tst_templatelistnotifier.moc"
