/*
 * Checks the template repository against a temporary database: entities go in through the
 * repository's create and update, and come back both as raw rows read straight from the DAO and as
 * entities read through the repository. Each test gets a fresh database in init, and cleanup drops
 * the repository before the database its DAO lives in. The cases cover a full field round trip, an
 * update that keeps the stored built-in flag and creation time, silent success on ids that do not
 * exist, the database error on a taken id, and filtering by template type.
 */
#include "daos/templatedao.h"
#include "data/templaterepository.h"
#include "databasetesting.h"

#include <QTest>
#include <SQLiteCpp/Exception.h>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// The argument order is id, name, content, type, description, author, version, isBuiltin,
// lastModified, createdAt, as the read-back checks confirm: built-in true, lastModified 1000,
// createdAt 500.
TemplateEntity builtin()
{
    return TemplateEntity(QStringLiteral("builtin-x"), QStringLiteral("内置"), QStringLiteral("[]"),
        QStringLiteral("systemOptimize"), QStringLiteral("desc"), QStringLiteral("System"),
        QStringLiteral("2.0.0"), true, 1000, 500);
}

} // namespace

// Through the use cases, which add nothing to the repository: what reaches the table and back.
class TestTemplateRepository : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void createStoresEveryFieldAsGiven();
    void updateKeepsBuiltinFlagAndCreationTime();
    void missingIdsAreNoError();
    void takenIdFailsWithTheDatabaseError();
    void getByTypeConvertsOnlyThatKind();

private:
    // Reads the row through the DAO and bypasses the repository. A missing row turns into a
    // default PromptTemplate, so the comparison fails instead of dereferencing an empty optional.
    PromptTemplate storedRow(const QString &id) const
    {
        return await(db_->database->templateDao().getTemplateById(id)).value_or(PromptTemplate {});
    }

    std::unique_ptr<TemporaryDatabase> db_;
    std::unique_ptr<TemplateRepository> repository_;
};

void TestTemplateRepository::init()
{
    db_ = std::make_unique<TemporaryDatabase>();
    // The aliasing constructor shares ownership of db_->database while pointing at its DAO, so the
    // DAO stays alive for as long as the repository holds this pointer.
    auto dao = std::shared_ptr<TemplateDao>(db_->database, &db_->database->templateDao());
    repository_ = std::make_unique<TemplateRepository>(dao);
}

void TestTemplateRepository::cleanup()
{
    // The repository goes first because its DAO pointer keeps the database alive; the database is
    // then destroyed last.
    repository_.reset();
    db_.reset();
}

void TestTemplateRepository::createStoresEveryFieldAsGiven()
{
    awaitTask(repository_->create(builtin()));

    const PromptTemplate expected {QStringLiteral("builtin-x"), QStringLiteral("内置"), QStringLiteral("[]"),
        QStringLiteral("systemOptimize"), QStringLiteral("desc"), QStringLiteral("System"),
        QStringLiteral("2.0.0"), true, 1000, 500};
    QCOMPARE(storedRow(QStringLiteral("builtin-x")), expected);

    const std::optional<TemplateEntity> read = awaitTask(repository_->getById(QStringLiteral("builtin-x")));
    QVERIFY(read);
    QCOMPARE(read->name(), QStringLiteral("内置"));
    QCOMPARE(read->author(), QStringLiteral("System"));
    QCOMPARE(read->version(), QStringLiteral("2.0.0"));
    QCOMPARE(read->isBuiltin(), true);
    QCOMPARE(read->lastModified(), 1000);
    QCOMPARE(read->createdAt(), 500);
}

void TestTemplateRepository::updateKeepsBuiltinFlagAndCreationTime()
{
    awaitTask(repository_->create(builtin()));
    // An entity that claims other values for the two kept fields: the row keeps its own.
    const TemplateEntity edited(QStringLiteral("builtin-x"), QStringLiteral("新名"),
        QStringLiteral(R"([{"role":"user","content":"u"}])"), QStringLiteral("userOptimize"),
        QStringLiteral("d2"), QStringLiteral("User"), QStringLiteral("1.0.0"), false, 2000, 9999);
    // The stored row keeps isBuiltin true and createdAt 500 from the earlier create. Every other
    // field, lastModified 2000 included, comes from edited, as the expected row shows.
    awaitTask(repository_->update(edited));

    const PromptTemplate expected {QStringLiteral("builtin-x"), QStringLiteral("新名"),
        QStringLiteral(R"([{"role":"user","content":"u"}])"), QStringLiteral("userOptimize"),
        QStringLiteral("d2"), QStringLiteral("User"), QStringLiteral("1.0.0"), true, 2000, 500};
    QCOMPARE(storedRow(QStringLiteral("builtin-x")), expected);

    // The form's edit path: copyWith carries the kept fields over.
    const TemplateEntity again = builtin().copyWith({.name = QStringLiteral("再改"), .lastModified = 3000});
    QCOMPARE(again.createdAt(), 500);
    QCOMPARE(again.isBuiltin(), true);
    QCOMPARE(again.content(), QStringLiteral("[]"));
    QVERIFY(!(again == builtin()));
}

void TestTemplateRepository::missingIdsAreNoError()
{
    // The update and remove of an id that was never created both finish without throwing, and the
    // table stays empty.
    awaitTask(repository_->update(builtin()));
    awaitTask(repository_->remove(QStringLiteral("builtin-x")));
    QCOMPARE(awaitTask(repository_->getById(QStringLiteral("builtin-x"))).has_value(), false);
    QCOMPARE(awaitTask(repository_->getAll()).size(), 0);
}

void TestTemplateRepository::takenIdFailsWithTheDatabaseError()
{
    awaitTask(repository_->create(builtin()));
    // A second create with the same id throws SQLite::Exception and leaves exactly the one row
    // from the first create.
    QVERIFY_THROWS_EXCEPTION(SQLite::Exception, awaitTask(repository_->create(builtin())));
    QCOMPARE(awaitTask(repository_->getAll()).size(), 1);
}

void TestTemplateRepository::getByTypeConvertsOnlyThatKind()
{
    awaitTask(repository_->create(builtin()));
    // A user template with a default-constructed description, used as the row that the type filter
    // must leave out.
    awaitTask(repository_->create(TemplateEntity(QStringLiteral("u1"), QStringLiteral("U"),
        QStringLiteral("[]"), QStringLiteral("userOptimize"), {}, QStringLiteral("User"),
        QStringLiteral("1.0.0"), false, 1, 1)));

    // Only the systemOptimize row comes back, while getAll still sees both rows.
    const QList<TemplateEntity> system = awaitTask(repository_->getByType(QStringLiteral("systemOptimize")));
    QCOMPARE(system.size(), 1);
    QCOMPARE(system.first().id(), QStringLiteral("builtin-x"));
    QCOMPARE(awaitTask(repository_->getAll()).size(), 2);
}

QTEST_GUILESS_MAIN(TestTemplateRepository)
#include "tst_templaterepository.moc"
