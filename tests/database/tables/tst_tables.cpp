/*
 * Exercises the table layer against a real SQLite file in a fresh temporary folder for every test
 * function and data row. It covers column defaults, CHECK constraints on boolean columns,
 * companions missing a required field, primary key clashes, partial updates, insert-or-replace,
 * and select and delete with bound conditions. Each database step is a callback handed to the
 * connection's run and awaited by the run helper, so its value or its exception comes back into
 * the test. The connection takes a clock callback: a non-zero fakeNow_ fixes the time it reports,
 * and 0 falls back to the system clock.
 */
#include "connection/databaseconnection.h"
#include "databasetesting.h"
#include "error/appexception.h"
#include "samplerows.h"
#include "tables/tables.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <atomic>
#include <functional>

using namespace quorvel;
using namespace quorvel::test;

using DatabaseStep = std::function<void(SQLite::Database &)>;
// Registering the std::function type lets a QTest data column carry the database step itself, so
// each data row names the insert to attempt.
Q_DECLARE_METATYPE(DatabaseStep)

class TestTables : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function and each data row, so no test sees rows or a fake time left
    // by another.
    void init();
    void cleanup();

    void apiConfigInsertGetsColumnDefaults();
    void createdAtIsTheInsertTime();
    void otherTablesGetColumnDefaults();
    void booleanColumnRefusesTwo_data();
    void booleanColumnRefusesTwo();
    void insertWithoutRequiredFieldIsRefused_data();
    void insertWithoutRequiredFieldIsRefused();
    void primaryKeyClashIsSqliteError();
    void updateWritesOnlyPresentFields();
    void rowsRoundTrip();
    void selectAndDeleteWithConditions();

private:
    // Hands the callback to the connection and awaits the result. The callback's return value
    // comes back unchanged, and an exception thrown inside it is rethrown here, which the catch
    // blocks below depend on.
    template <class F> auto run(F fn) { return await(connection_->run(std::move(fn))); }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<DatabaseConnection> connection_;
    // 0: the system clock.
    std::atomic<qint64> fakeNow_ = 0;
};

void TestTables::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    // fakeNow_ belongs to the test object, which outlives each test, so it is reset here;
    // otherwise one test's fake time would reach the next.
    fakeNow_ = 0;
    connection_
        = std::make_unique<DatabaseConnection>(dir_->filePath(QStringLiteral("tables.sqlite")), [this] {
              // The clock may be called from wherever the connection runs its statements, hence
              // the atomic. Reading it once keeps the zero test and the returned value consistent.
              const qint64 now = fakeNow_;
              return now != 0 ? now : QDateTime::currentMSecsSinceEpoch();
          });
}

// The connection is destroyed before the folder, so the database file is closed before the
// temporary directory deletes it.
void TestTables::cleanup()
{
    connection_.reset();
    dir_.reset();
}

// The raw INSERT names only id, name and api_key, so the schema itself must supply the other
// columns. The companion built from the same three values must end up with the same defaults.
void TestTables::apiConfigInsertGetsColumnDefaults()
{
    // fakeNow_ is 0 here, so createdAt comes from the real clock and must fall between these two
    // readings.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const std::vector<ApiConfig> rows = run([](SQLite::Database &db) {
        db.exec("INSERT INTO api_configs (id, name, api_key) VALUES ('raw', 'Raw', 'k')");
        insertRow(db, ApiConfigsCompanion::insert("companion", "Companion", "k"));
        return selectRows<ApiConfig>(db, "ORDER BY id DESC");
    });
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    // The rows are read in descending id order, so "raw" comes before "companion"; the checks
    // below hold for both.
    QCOMPARE(rows.size(), 2u);
    for (const ApiConfig &row : rows) {
        QCOMPARE(row.baseUrl, QStringLiteral("https://dashscope.aliyuncs.com/compatible-mode/v1"));
        QCOMPARE(row.modelId, QStringLiteral("qwen-plus-2025-12-01"));
        QVERIFY(row.isEnabled);
        // julianday() may lose the last millisecond.
        QVERIFY2(before - 1 <= row.createdAt && row.createdAt <= after, qPrintable(row.id));
    }
}

// Both inserts of the first batch get 1700000000000 and both of the second get 1700000001000. The
// exact 1000 ms gap in both tables shows that createdAt comes from the connection's clock callback
// and not from the system clock.
void TestTables::createdAtIsTheInsertTime()
{
    fakeNow_ = 1700000000000;
    run([](SQLite::Database &db) {
        insertRow(db, ApiConfigsCompanion::insert("first", "A", "k"));
        insertRow(db, AIAppConfigsCompanion::insert("first", "A", "a://", "a.png"));
    });
    fakeNow_ = 1700000001000;
    const auto [configs, apps] = run([](SQLite::Database &db) {
        insertRow(db, ApiConfigsCompanion::insert("second", "B", "k"));
        insertRow(db, AIAppConfigsCompanion::insert("second", "B", "b://", "b.png"));
        return std::pair(
            selectRows<ApiConfig>(db, "ORDER BY id"), selectRows<AIAppConfig>(db, "ORDER BY id"));
    });
    QCOMPARE(configs.size(), 2u);
    QCOMPARE(configs[0].createdAt, 1700000000000);
    // Ordered by id, "first" sorts before "second", so index 1 minus index 0 is the clock step of
    // 1000.
    QCOMPARE(configs[1].createdAt - configs[0].createdAt, 1000);
    QCOMPARE(apps.size(), 2u);
    QCOMPARE(apps[1].createdAt - apps[0].createdAt, 1000);
}

// Each row is inserted through its companion's insert with only the required values. The checks
// read back the defaults of every column that was left out.
void TestTables::otherTablesGetColumnDefaults()
{
    const auto [templates, histories, apps] = run([](SQLite::Database &db) {
        insertRow(db, PromptTemplatesCompanion::insert("t", "T", "{}", "userOptimize", 2, 1));
        insertRow(db, OptimizationHistoriesCompanion::insert("h", "in", "out", "userOptimize", "m", "t", 3));
        insertRow(db, AIAppConfigsCompanion::insert("a", "A", "a://", "a.png"));
        return std::tuple(
            selectRows<PromptTemplate>(db), selectRows<OptimizationHistory>(db), selectRows<AIAppConfig>(db));
    });
    QCOMPARE(templates.size(), 1u);
    // The description default is an empty string, not null.
    QCOMPARE(templates[0].description, QString(""));
    QCOMPARE(templates[0].author, QStringLiteral("User"));
    QCOMPARE(templates[0].version, QStringLiteral("1.0.0"));
    QCOMPARE(templates[0].isBuiltin, false);
    QCOMPARE(histories.size(), 1u);
    QCOMPARE(histories[0].metadata, QStringLiteral("{}"));
    QCOMPARE(apps.size(), 1u);
    QCOMPARE(apps[0].isEnabled, true);
    QCOMPARE(apps[0].position, 0);
    QCOMPARE(apps[0].isBuiltin, false);
}

// Lists every boolean column of the tables as a table and column pair; the row name repeats them
// for the test log.
void TestTables::booleanColumnRefusesTwo_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::newRow("api_configs.is_enabled") << "api_configs"
                                            << "is_enabled";
    QTest::newRow("prompt_templates.is_builtin") << "prompt_templates"
                                                 << "is_builtin";
    QTest::newRow("a_i_app_configs.is_enabled") << "a_i_app_configs"
                                                << "is_enabled";
    QTest::newRow("a_i_app_configs.is_builtin") << "a_i_app_configs"
                                                << "is_builtin";
}

// A row is stored in each table first, because an UPDATE that touches no row checks no constraint
// and would pass.
void TestTables::booleanColumnRefusesTwo()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    run([](SQLite::Database &db) {
        insertOrReplaceRow(db, apiConfig());
        insertOrReplaceRow(db, promptTemplate());
        insertOrReplaceRow(db, aiApp());
    });

    // failureOf yields the failure text of the run; it must begin with SQLite's CHECK wording and
    // name the column.
    const QString failure = failureOf(connection_->run([&](SQLite::Database &db) {
        db.exec(QStringLiteral("UPDATE %1 SET %2 = 2").arg(table, column).toStdString());
    }));
    QVERIFY2(failure.startsWith(QStringLiteral("CHECK constraint failed")) && failure.contains(column),
        qPrintable(failure));
    // 0 and 1 pass the same constraint.
    run([&](SQLite::Database &db) {
        // Setting 0 must succeed, so the constraint refuses values outside the boolean range, not
        // every update of the column.
        db.exec(QStringLiteral("UPDATE %1 SET %2 = 0").arg(table, column).toStdString());
    });
}

// Each data row builds a step that turns a sample row into its companion, clears one field through
// a pointer to member, and inserts it. There is one maker per companion type because the member
// pointer's class differs. The field column holds the name the error must mention.
void TestTables::insertWithoutRequiredFieldIsRefused_data()
{
    QTest::addColumn<DatabaseStep>("insert");
    QTest::addColumn<QString>("field");

    const auto api = [](auto field) {
        return DatabaseStep([field](SQLite::Database &db) {
            ApiConfigsCompanion row = apiConfig().toCompanion();
            (row.*field).reset();
            insertRow(db, row);
        });
    };
    const auto templ = [](auto field) {
        return DatabaseStep([field](SQLite::Database &db) {
            PromptTemplatesCompanion row = promptTemplate().toCompanion();
            (row.*field).reset();
            insertRow(db, row);
        });
    };
    const auto hist = [](auto field) {
        return DatabaseStep([field](SQLite::Database &db) {
            OptimizationHistoriesCompanion row = history().toCompanion();
            (row.*field).reset();
            insertRow(db, row);
        });
    };
    const auto app = [](auto field) {
        return DatabaseStep([field](SQLite::Database &db) {
            AIAppConfigsCompanion row = aiApp().toCompanion();
            (row.*field).reset();
            insertRow(db, row);
        });
    };
    using A = ApiConfigsCompanion;
    using T = PromptTemplatesCompanion;
    using H = OptimizationHistoriesCompanion;
    using P = AIAppConfigsCompanion;
    // id, name and apiKey are the three values ApiConfigsCompanion::insert takes; the other api
    // columns got defaults in the first test.
    QTest::newRow("api id") << api(&A::id) << "id";
    QTest::newRow("api name") << api(&A::name) << "name";
    QTest::newRow("api apiKey") << api(&A::apiKey) << "apiKey";
    QTest::newRow("template content") << templ(&T::content) << "content";
    QTest::newRow("template templateType") << templ(&T::templateType) << "templateType";
    QTest::newRow("template lastModified") << templ(&T::lastModified) << "lastModified";
    QTest::newRow("template createdAt") << templ(&T::createdAt) << "createdAt";
    QTest::newRow("history originalPrompt") << hist(&H::originalPrompt) << "originalPrompt";
    QTest::newRow("history optimizedPrompt") << hist(&H::optimizedPrompt) << "optimizedPrompt";
    QTest::newRow("history type") << hist(&H::type) << "type";
    QTest::newRow("history modelKey") << hist(&H::modelKey) << "modelKey";
    QTest::newRow("history templateId") << hist(&H::templateId) << "templateId";
    QTest::newRow("history timestamp") << hist(&H::timestamp) << "timestamp";
    QTest::newRow("app scheme") << app(&P::scheme) << "scheme";
    QTest::newRow("app iconPath") << app(&P::iconPath) << "iconPath";
}

void TestTables::insertWithoutRequiredFieldIsRefused()
{
    QFETCH(DatabaseStep, insert);
    QFETCH(QString, field);

    try {
        // QFAIL is reached only when the step returns. Any exception other than InvalidDataError
        // escapes and fails the row.
        run(insert);
        QFAIL("the insert was accepted");
    } catch (const InvalidDataError &error) {
        // SQLite would have answered with a SQLite::Exception ("NOT NULL constraint failed").
        const QString text = QString::fromUtf8(error.what());
        // Spaces around the field name force a whole-word match, so "type" is not found inside a
        // message that only names "templateType".
        QVERIFY2(text.contains(QStringLiteral(" ") + field + QStringLiteral(" ")), qPrintable(text));
    }
}

// Unlike a missing field, a duplicate id gets as far as SQLite, so the error is a
// SQLite::Exception carrying the extended primary key code and SQLite's own message.
void TestTables::primaryKeyClashIsSqliteError()
{
    run([](SQLite::Database &db) { insertRow(db, apiConfig().toCompanion()); });
    try {
        run([](SQLite::Database &db) { insertRow(db, ApiConfigsCompanion::insert("c1", "Other", "k")); });
        QFAIL("the clash was accepted");
    } catch (const SQLite::Exception &error) {
        QCOMPARE(error.getExtendedErrorCode(), SQLITE_CONSTRAINT_PRIMARYKEY);
        QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("UNIQUE constraint failed: api_configs.id"));
    }
    // The refused insert left the first row exactly as the sample, with no partial change and no
    // second row.
    QCOMPARE(run([](SQLite::Database &db) { return selectRows<ApiConfig>(db); }), std::vector {apiConfig()});
}

// updateRows writes only the fields set in the companion and returns the number of rows changed.
// For "c1" only name and isEnabled change, and "c2" is left as it was.
void TestTables::updateWritesOnlyPresentFields()
{
    ApiConfig other = apiConfig();
    other.id = "c2";
    const auto [changed, unchanged, rows] = run([&other](SQLite::Database &db) {
        insertRow(db, apiConfig().toCompanion());
        insertRow(db, other.toCompanion());
        const int changed = updateRows(
            db, ApiConfigsCompanion {.name = "Renamed", .isEnabled = false}, "id = ?", QStringLiteral("c1"));
        // An empty companion has nothing to write; with no condition it still changes no row and
        // returns 0.
        const int unchanged = updateRows(db, ApiConfigsCompanion {}, "");
        return std::tuple(changed, unchanged, selectRows<ApiConfig>(db, "ORDER BY id"));
    });
    ApiConfig expected = apiConfig();
    expected.name = "Renamed";
    expected.isEnabled = false;
    QCOMPARE(changed, 1);
    QCOMPARE(unchanged, 0);
    QCOMPARE(rows, (std::vector {expected, other}));
}

void TestTables::rowsRoundTrip()
{
    PromptTemplate changedTemplate = promptTemplate();
    changedTemplate.content = "{\"changed\":true}";
    const auto [configs, templates, histories, apps] = run([&](SQLite::Database &db) {
        insertOrReplaceRow(db, apiConfig());
        insertOrReplaceRow(db, promptTemplate());
        // insertOrReplaceRow with an id that already exists replaces the stored row, so only
        // changedTemplate's content survives.
        insertOrReplaceRow(db, changedTemplate); // same id: replaces
        insertOrReplaceRow(db, history());
        insertOrReplaceRow(db, aiApp());
        return std::tuple(selectRows<ApiConfig>(db), selectRows<PromptTemplate>(db),
            selectRows<OptimizationHistory>(db), selectRows<AIAppConfig>(db));
    });
    QCOMPARE(configs, std::vector {apiConfig()});
    QCOMPARE(templates, std::vector {changedTemplate});
    QCOMPARE(histories, std::vector {history()});
    QCOMPARE(apps, std::vector {aiApp()});
}

void TestTables::selectAndDeleteWithConditions()
{
    const auto [newestFirst, deleted, left] = run([](SQLite::Database &db) {
        for (int i = 0; i < 4; ++i)
            insertRow(db, history(QStringLiteral("h%1").arg(i), 100 + (i % 2 == 0 ? i : -i)).toCompanion());
        auto newestFirst
            = selectRows<OptimizationHistory>(db, "WHERE timestamp > ? ORDER BY timestamp DESC", 98);
        // The two placeholders are bound to a const char * and a QString, so both argument types
        // must bind as text. Both ids exist, so 2 rows are deleted.
        const int deleted = deleteRows<OptimizationHistory>(db, "id IN (?, ?)", "h0", QStringLiteral("h3"));
        return std::tuple(newestFirst, deleted, selectRows<OptimizationHistory>(db, "ORDER BY id"));
    });
    // timestamps: h0 100, h1 99, h2 102, h3 97
    QCOMPARE(newestFirst.size(), 3u);
    QCOMPARE(newestFirst[0].id, QStringLiteral("h2"));
    QCOMPARE(newestFirst[1].id, QStringLiteral("h0"));
    QCOMPARE(newestFirst[2].id, QStringLiteral("h1"));
    QCOMPARE(deleted, 2);
    QCOMPARE(left.size(), 2u);
    // h1 and h2 remain, in id order.
    QCOMPARE(left[0].id, QStringLiteral("h1"));
    QCOMPARE(left[1].id, QStringLiteral("h2"));
}

// Creates a QCoreApplication for the run, without a GUI.
QTEST_GUILESS_MAIN(TestTables)
#include "tst_tables.moc"
