/*
 * Checks how AppDatabase builds and upgrades the schema on real files. writeOldFile lays down a
 * file as versions 1 to 3 left it, with sample rows; each case opens it through an AppDatabase,
 * forces the open with an empty run, then inspects the file through a separate SQLite connection.
 * A new file must get four tables at user_version 4, an old file must reach version 4 keeping
 * every row, a failing step must leave the file as it was, and a file newer than 4 must be left
 * untouched.
 */
#include "appdatabase.h"
#include "databasetesting.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// api_configs as the first released version had it.
constexpr const char *apiConfigsVersion1 = R"(CREATE TABLE "api_configs" (
    "id" TEXT NOT NULL, "name" TEXT NOT NULL, "api_key" TEXT NOT NULL,
    "base_url" TEXT NOT NULL DEFAULT 'https://dashscope.aliyuncs.com/compatible-mode/v1',
    "model_id" TEXT NOT NULL DEFAULT 'qwen-plus-2025-12-01',
    "is_enabled" INTEGER NOT NULL DEFAULT 1 CHECK ("is_enabled" IN (0, 1)),
    "is_default" INTEGER NOT NULL DEFAULT 0 CHECK ("is_default" IN (0, 1)),
    PRIMARY KEY ("id")))";

// prompt_templates and optimization_histories keep this form at every old version; writeOldFile
// never alters them, and upgradeKeepsEveryRow checks their rows survive.
constexpr const char *promptTemplates = R"(CREATE TABLE "prompt_templates" (
    "id" TEXT NOT NULL, "name" TEXT NOT NULL, "content" TEXT NOT NULL, "template_type" TEXT NOT NULL,
    "description" TEXT NOT NULL DEFAULT '', "author" TEXT NOT NULL DEFAULT 'User',
    "version" TEXT NOT NULL DEFAULT '1.0.0',
    "is_builtin" INTEGER NOT NULL DEFAULT 0 CHECK ("is_builtin" IN (0, 1)),
    "last_modified" INTEGER NOT NULL, "created_at" INTEGER NOT NULL, PRIMARY KEY ("id")))";

constexpr const char *optimizationHistories = R"(CREATE TABLE "optimization_histories" (
    "id" TEXT NOT NULL, "original_prompt" TEXT NOT NULL, "optimized_prompt" TEXT NOT NULL,
    "type" TEXT NOT NULL, "model_key" TEXT NOT NULL, "template_id" TEXT NOT NULL,
    "timestamp" INTEGER NOT NULL, "metadata" TEXT NOT NULL DEFAULT '{}', PRIMARY KEY ("id")))";

// api_configs as version 4 has it: is_default gone and created_at last; the same order is required
// both for a new file and after every upgrade.
const QStringList apiConfigColumns {
    "id", "name", "api_key", "base_url", "model_id", "is_enabled", "created_at"};

// A file as version `version` left it, with two API configurations, a template and a history entry.
void writeOldFile(const QString &path, int version)
{
    // OPEN_CREATE makes the file; the statements below run one after another in autocommit.
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec(apiConfigsVersion1);
    db.exec(promptTemplates);
    db.exec(optimizationHistories);
    // c1 relies on the defaults for base_url, model_id and is_enabled, while c2 sets model_id and
    // is_enabled 0 and has a non-ASCII name, so each kind of value has to come through the
    // upgrade.
    db.exec(R"(INSERT INTO api_configs (id, name, api_key, is_default) VALUES ('c1', 'First', 'k1', 1))");
    db.exec(
        R"(INSERT INTO api_configs (id, name, api_key, model_id, is_enabled) VALUES ('c2', '第二', 'k2', 'm2', 0))");
    db.exec(R"(INSERT INTO prompt_templates (id, name, content, template_type, last_modified, created_at)
               VALUES ('t1', 'T', '{}', 'userOptimize', 5, 6))");
    db.exec(R"(INSERT INTO optimization_histories (id, original_prompt, optimized_prompt, type, model_key,
               template_id, timestamp) VALUES ('h1', 'in', 'out', 'userOptimize', 'k', 't1', 7))");
    // Version 2 adds created_at with default 0 and then sets every row to 1111, so an upgrade from
    // 2 or 3 must keep 1111 rather than stamp a new time.
    if (version >= 2) {
        db.exec(R"(ALTER TABLE api_configs ADD COLUMN "created_at" INTEGER NOT NULL DEFAULT 0)");
        db.exec("UPDATE api_configs SET created_at = 1111");
    }
    if (version >= 3)
        db.exec("ALTER TABLE api_configs DROP COLUMN is_default");
    // Stored last, so the number matches the tables built above.
    db.exec("PRAGMA user_version = " + std::to_string(version));
}

} // namespace

class TestSchemaMigration : public QObject {
    Q_OBJECT

private slots:
    void newFileGetsFourTablesAndVersion4();
    void upgradeKeepsEveryRow_data();
    void upgradeKeepsEveryRow();
    void failedUpgradeLeavesFileAsItWas();
    void newerFileIsLeftAlone();
};

void TestSchemaMigration::newFileGetsFourTablesAndVersion4()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.sqlite"));
    // AppDatabase wraps the connection; the empty run forces the lazy open and with it the
    // creation of the schema.
    AppDatabase database(std::make_shared<DatabaseConnection>(path));
    await(database.run([](SQLite::Database &) {}));

    SQLite::Database db(path.toStdString());
    QCOMPARE(tableNames(db),
        (QStringList {"a_i_app_configs", "api_configs", "prompt_templates", "optimization_histories"}));
    QCOMPARE(userVersion(db), AppDatabase::schemaVersion);
    QCOMPARE(userVersion(db), 4);
    QCOMPARE(QString::fromStdString(db.execAndGet("PRAGMA journal_mode").getString()), QStringLiteral("wal"));
    QCOMPARE(columnNames(db, "api_configs"), apiConfigColumns);
    QCOMPARE(columnNames(db, "a_i_app_configs"),
        (QStringList {
            "id", "name", "scheme", "icon_path", "is_enabled", "position", "is_builtin", "created_at"}));
    QCOMPARE(columnNames(db, "prompt_templates"),
        (QStringList {"id", "name", "content", "template_type", "description", "author", "version",
            "is_builtin", "last_modified", "created_at"}));
    QCOMPARE(columnNames(db, "optimization_histories"),
        (QStringList {"id", "original_prompt", "optimized_prompt", "type", "model_key", "template_id",
            "timestamp", "metadata"}));
    // Every column NOT NULL, only "id" in the primary key, no table without row id.
    for (const QString &table : tableNames(db)) {
        SQLite::Statement info(db, "SELECT name, \"notnull\", pk FROM pragma_table_info(?)");
        info.bind(1, table.toStdString());
        while (info.executeStep()) {
            QVERIFY2(info.getColumn(1).getInt() == 1, info.getColumn(0).getText());
            // A column is in the key exactly when it is called id; for example, name must give pk
            // 0 and id pk 1.
            QCOMPARE(info.getColumn(2).getInt() == 1, info.getColumn(0).getString() == "id");
        }
    }
    // A table declared WITHOUT ROWID would show in its sql text in sqlite_master, so the list must
    // be empty.
    QCOMPARE(queryTexts(db, "SELECT sql FROM sqlite_master WHERE sql LIKE '%WITHOUT ROWID%'"), QStringList());
}

void TestSchemaMigration::upgradeKeepsEveryRow_data()
{
    QTest::addColumn<int>("from");
    QTest::newRow("version 1") << 1;
    QTest::newRow("version 2") << 2;
    QTest::newRow("version 3") << 3;
}

void TestSchemaMigration::upgradeKeepsEveryRow()
{
    QFETCH(int, from);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.sqlite"));
    writeOldFile(path, from);

    // before and after bracket the upgrade, so a created_at stamped during it must fall between
    // them.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    AppDatabase database(std::make_shared<DatabaseConnection>(path));
    await(database.run([](SQLite::Database &) {}));
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    SQLite::Database db(path.toStdString());
    QCOMPARE(userVersion(db), 4);
    QCOMPARE(tableNames(db),
        (QStringList {"api_configs", "prompt_templates", "optimization_histories", "a_i_app_configs"}));
    QCOMPARE(columnNames(db, "api_configs"), apiConfigColumns);
    // a_i_app_configs is new at version 4 and starts empty.
    QCOMPARE(queryTexts(db, "SELECT count(*) FROM a_i_app_configs"), QStringList {"0"});

    SQLite::Statement rows(
        db, "SELECT id, name, api_key, model_id, is_enabled, created_at FROM api_configs ORDER BY id");
    QVERIFY(rows.executeStep());
    QCOMPARE(rows.getColumn(0).getString(), "c1");
    // c1 keeps the model_id default that version 1 gave it, so the upgrade must copy the stored
    // value.
    QCOMPARE(rows.getColumn(3).getString(), "qwen-plus-2025-12-01");
    const qint64 firstCreatedAt = rows.getColumn(5).getInt64();
    QVERIFY(rows.executeStep());
    QCOMPARE(QString::fromUtf8(rows.getColumn(1).getText()), QStringLiteral("第二"));
    QCOMPARE(rows.getColumn(2).getString(), "k2");
    QCOMPARE(rows.getColumn(4).getInt(), 0);
    const qint64 secondCreatedAt = rows.getColumn(5).getInt64();
    QVERIFY(!rows.executeStep());

    // Both rows share one created_at: from version 1 the upgrade stamps one time within the
    // bracket, and from later versions 1111 is kept.
    QCOMPARE(firstCreatedAt, secondCreatedAt);
    if (from == 1) {
        QVERIFY2(before <= firstCreatedAt && firstCreatedAt <= after, QByteArray::number(firstCreatedAt));
    } else {
        QCOMPARE(firstCreatedAt, 1111);
    }
    // Concatenation checks three columns in one string: content "{}", last_modified 5 and
    // created_at 6 give "{}56"; below, "out", 7 and the default metadata "{}" give "out7{}".
    QCOMPARE(queryTexts(db, "SELECT content || last_modified || created_at FROM prompt_templates"),
        QStringList {"{}56"});
    QCOMPARE(queryTexts(db, "SELECT optimized_prompt || timestamp || metadata FROM optimization_histories"),
        QStringList {"out7{}"});
}

void TestSchemaMigration::failedUpgradeLeavesFileAsItWas()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("broken.sqlite"));
    writeOldFile(path, 1);
    {
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
        // With is_default already gone but user_version still 1, the upgrade's step dropping it
        // errors with "no such column".
        db.exec("ALTER TABLE api_configs DROP COLUMN is_default"); // the drop step will fail
    }

    AppDatabase database(std::make_shared<DatabaseConnection>(path));
    const QString failure = failureOf(database.run([](SQLite::Database &) {}));
    QVERIFY2(
        failure.contains(QStringLiteral("no such column")) && failure.contains(QStringLiteral("is_default")),
        qPrintable(failure));

    SQLite::Database db(path.toStdString());
    // The file keeps user_version 1, three tables and no created_at, so steps applied before the
    // failure were undone as well.
    QCOMPARE(userVersion(db), 1);
    QCOMPARE(tableNames(db), (QStringList {"api_configs", "prompt_templates", "optimization_histories"}));
    QVERIFY(!columnNames(db, "api_configs").contains("created_at"));
}

void TestSchemaMigration::newerFileIsLeftAlone()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("newer.sqlite"));
    {
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // Only user_version 5 and no tables: the file must be opened without any step and without
        // new tables.
        db.exec("PRAGMA user_version = 5");
    }
    AppDatabase database(std::make_shared<DatabaseConnection>(path));
    // The run succeeds, so a newer file is not treated as an error.
    await(database.run([](SQLite::Database &) {}));

    SQLite::Database db(path.toStdString());
    QCOMPARE(userVersion(db), 5);
    QCOMPARE(tableNames(db), QStringList());
}

QTEST_GUILESS_MAIN(TestSchemaMigration)
#include "tst_schemamigration.moc"
