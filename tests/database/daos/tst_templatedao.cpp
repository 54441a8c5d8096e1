/*
 * Tests the prompt-template DAO against a temporary database that init seeds with three rows in a
 * fixed order, so results can be checked by id order and by full row content. Query cases are
 * data-driven: each data row holds a callable that takes the DAO and returns rows. This lets id
 * lookups, type filters and full listings share one comparison. Other tests cover the rowid
 * returned by insert, SQLite's constraint error on a taken id, updates that write only the fields
 * present, refusal of an update without an id, and delete counts.
 */
#include "daos/templatedao.h"
#include "databasetesting.h"
#include "error/appexception.h"

#include <QTest>
#include <sqlite3.h>
#include <SQLiteCpp/Exception.h>

#include <functional>

using namespace quorvel;
using namespace quorvel::test;

using RowsQuery = std::function<QList<PromptTemplate>(TemplateDao &)>;
// Wrapping queries in std::function and registering the type lets QTest carry callables in a data
// column.
Q_DECLARE_METATYPE(RowsQuery)
Q_DECLARE_METATYPE(PromptTemplatesCompanion)
Q_DECLARE_METATYPE(PromptTemplate)

namespace {

// The name is "name " plus the id, so row("a", ...) gets "name a". The content is an empty message
// list, and the given time fills both trailing time fields.
PromptTemplate row(const char *id, const char *type, qint64 time)
{
    return {QString::fromUtf8(id), QStringLiteral("name ") + QString::fromUtf8(id), QStringLiteral("[]"),
        QString::fromUtf8(type), QStringLiteral("d"), QStringLiteral("User"), QStringLiteral("1.0.0"), false,
        time, time};
}

// Inserted in this order; the natural order of the table.
const QList<PromptTemplate> seedRows {
    row("c", "userOptimize", 3), row("a", "systemOptimize", 1), row("b", "userOptimize", 2)};

} // namespace

class TestTemplateDao : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void queriesSelectInNaturalOrder_data();
    void queriesSelectInNaturalOrder();
    void insertReturnsTheRowidAndRefusesATakenId();
    void updateWritesOnlyPresentColumns_data();
    void updateWritesOnlyPresentColumns();
    void updateWithoutIdIsRefused();
    void deleteReportsTheDeletedCount();

private:
    std::unique_ptr<TemporaryDatabase> db_;
    TemplateDao *dao_ = nullptr;
};

void TestTemplateDao::init()
{
    db_ = std::make_unique<TemporaryDatabase>();
    dao_ = &db_->database->templateDao();
    // Inserting in c, a, b order gives rowids 1 to 3 in that order, not in id order, and the next
    // insert gets rowid 4.
    for (const PromptTemplate &r : seedRows)
        await(dao_->insertTemplate(r.toCompanion()));
}

void TestTemplateDao::cleanup()
{
    // Cleared first so no pointer into the destroyed database remains.
    dao_ = nullptr;
    db_.reset();
}

void TestTemplateDao::queriesSelectInNaturalOrder_data()
{
    QTest::addColumn<RowsQuery>("query");
    QTest::addColumn<QStringList>("expectedIds");

    // Turns the optional single result into a list of zero or one row, so id lookups are compared
    // the same way as list queries.
    const auto byId = [](const char *id) {
        return RowsQuery([id](TemplateDao &dao) {
            const auto found = await(dao.getTemplateById(QString::fromUtf8(id)));
            return found ? QList<PromptTemplate> {*found} : QList<PromptTemplate> {};
        });
    };
    const auto byType = [](const char *type) {
        return RowsQuery(
            [type](TemplateDao &dao) { return await(dao.getTemplatesByType(QString::fromUtf8(type))); });
    };
    QTest::newRow("all") << RowsQuery([](TemplateDao &dao) { return await(dao.getAllTemplates()); })
                         << QStringList {"c", "a", "b"};
    QTest::newRow("user kind") << byType("userOptimize") << QStringList {"c", "b"};
    QTest::newRow("system kind") << byType("systemOptimize") << QStringList {"a"};
    // "all" is passed as a type value. No row stores it, so the filter matches nothing rather than
    // everything.
    QTest::newRow("the list filter is no kind") << byType("all") << QStringList {};
    QTest::newRow("by id") << byId("a") << QStringList {"a"};
    QTest::newRow("by unknown id") << byId("zzz") << QStringList {};
    // Id matching is case-sensitive: "A" does not find "a".
    QTest::newRow("id is matched exactly") << byId("A") << QStringList {};
}

void TestTemplateDao::queriesSelectInNaturalOrder()
{
    QFETCH(RowsQuery, query);
    QFETCH(QStringList, expectedIds);

    // Ids are compared in order. Then each returned row is matched to its seed row by id and
    // compared in full, so a query that drops or alters a column fails.
    const QList<PromptTemplate> rows = query(*dao_);
    QCOMPARE(idsOf(rows), expectedIds);
    for (const PromptTemplate &r : rows)
        QCOMPARE(
            r, *std::find_if(seedRows.begin(), seedRows.end(), [&](const auto &s) { return s.id == r.id; }));
}

void TestTemplateDao::insertReturnsTheRowidAndRefusesATakenId()
{
    // The fourth row after three seeds receives rowid 4.
    const qint64 rowid = await(dao_->insertTemplate(row("d", "userOptimize", 4).toCompanion()));
    QCOMPARE(rowid, 4);

    // The clash also changes the name, so a silent overwrite would show in the name check below.
    PromptTemplate clash = row("a", "userOptimize", 9);
    clash.name = QStringLiteral("other");
    try {
        await(dao_->insertTemplate(clash.toCompanion()));
        QFAIL("a taken id was inserted");
    } catch (const SQLite::Exception &error) {
        // The primary result code is compared, so any constraint failure satisfies the test.
        QCOMPARE(error.getErrorCode(), SQLITE_CONSTRAINT);
    }
    // The existing row keeps its seeded name "name a".
    QCOMPARE(await(dao_->getTemplateById(QStringLiteral("a")))->name, QStringLiteral("name a"));
}

// Every case targets row a, which is seed index 1, and gives the expected return value and the
// contents of row a afterwards.
void TestTemplateDao::updateWritesOnlyPresentColumns_data()
{
    QTest::addColumn<PromptTemplatesCompanion>("record");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<PromptTemplate>("expectedRowA");

    PromptTemplatesCompanion nameOnly;
    nameOnly.id = QStringLiteral("a");
    nameOnly.name = QStringLiteral("renamed");
    PromptTemplate renamed = seedRows.at(1);
    renamed.name = QStringLiteral("renamed");
    QTest::newRow("one column") << nameOnly << true << renamed;

    PromptTemplatesCompanion flags;
    flags.id = QStringLiteral("a");
    flags.isBuiltin = true;
    flags.lastModified = 50;
    PromptTemplate flagged = seedRows.at(1);
    flagged.isBuiltin = true;
    flagged.lastModified = 50;
    QTest::newRow("flag and time") << flags << true << flagged;

    // Same change aimed at an id no row has: the update returns false and row a stays as seeded.
    PromptTemplatesCompanion missing = nameOnly;
    missing.id = QStringLiteral("zzz");
    QTest::newRow("unknown id") << missing << false << seedRows.at(1);
}

void TestTemplateDao::updateWritesOnlyPresentColumns()
{
    QFETCH(PromptTemplatesCompanion, record);
    QFETCH(bool, changed);
    QFETCH(PromptTemplate, expectedRowA);

    // The returned flag tells whether a row with the id was found. Row b is read too, so an update
    // that ignores the id and touches every row fails.
    QCOMPARE(await(dao_->updateTemplate(record)), changed);
    QCOMPARE(await(dao_->getTemplateById(QStringLiteral("a"))), std::optional(expectedRowA));
    // The other rows are untouched.
    QCOMPARE(await(dao_->getTemplateById(QStringLiteral("b"))), std::optional(seedRows.at(2)));
}

void TestTemplateDao::updateWithoutIdIsRefused()
{
    // Without an id the update throws InvalidDataError. The comparison against seedRows also
    // checks that no row changed and the order is kept.
    PromptTemplatesCompanion noId;
    noId.name = QStringLiteral("everyone");
    QVERIFY_THROWS_EXCEPTION(InvalidDataError, await(dao_->updateTemplate(noId)));
    QCOMPARE(await(dao_->getAllTemplates()), seedRows);
}

void TestTemplateDao::deleteReportsTheDeletedCount()
{
    // The first delete removes one row and the repeat removes none; the remaining rows keep their
    // c, b order.
    QCOMPARE(await(dao_->deleteTemplate(QStringLiteral("a"))), 1);
    QCOMPARE(await(dao_->deleteTemplate(QStringLiteral("a"))), 0);
    QCOMPARE(idsOf(await(dao_->getAllTemplates())), (QStringList {"c", "b"}));
}

QTEST_GUILESS_MAIN(TestTemplateDao)
#include "tst_templatedao.moc"
