/*
 * Checks history search end to end. HistorySearchDao answers through a text index kept in its own
 * file beside the database and built a slice at a time, and historysearch::scan is a plain scan of
 * the history to compare against. Every test starts from four records whose timestamps 1 to 4 list
 * them as sym, en, tr, zh, newest first. The tests ask that answers stay the same whether the
 * index is unbuilt, half built or built, and that they follow every kind of write, including raw
 * SQL and rows written by a build without the index. They also ask that a missing, damaged, linked
 * or unwritable index is replaced without touching the history, that a newer search cancels an
 * older one, and that long answers come a page first.
 */
#include "daos/historydao.h"
#include "databasetesting.h"
#include "search/historysearchindex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTest>

#include <functional>

using namespace quorvel;
using namespace quorvel::test;

using Change = std::function<void(TemporaryDatabase &)>;
Q_DECLARE_METATYPE(Change)

namespace {

// The type, model and template are fixed; only the id, the two prompts and the timestamp vary.
OptimizationHistoriesCompanion row(
    const QString &id, const QString &original, const QString &optimized, qint64 ts)
{
    return OptimizationHistoriesCompanion::insert(id, original, optimized, QStringLiteral("userOptimize"),
        QStringLiteral("builtin-deepseek"), QStringLiteral("builtin-user-structural-optimize"), ts,
        QStringLiteral("{}"));
}

// An empty optional, meaning a search cancelled by a newer one, lists no ids.
QStringList idsOf(const std::optional<historysearch::SearchPage> &page)
{
    QStringList ids;
    for (const OptimizationHistory &r : page ? page->records : QList<OptimizationHistory> {})
        ids.append(r.id);
    return ids;
}

QStringList idsOf(const std::optional<QList<OptimizationHistory>> &rows)
{
    QStringList ids;
    for (const OptimizationHistory &r : rows.value_or(QList<OptimizationHistory> {}))
        ids.append(r.id);
    return ids;
}

void insert(TemporaryDatabase &db, const OptimizationHistoriesCompanion &record)
{
    await(db.database->historyDao().insertHistory(record));
}

// Every search below goes through the application's own path: the worker, the index, the query.
QStringList search(TemporaryDatabase &db, const QString &text)
{
    // A fresh DAO for each call; await blocks until the answer arrives.
    HistorySearchDao dao(*db.database);
    return idsOf(await(dao.search(text)));
}

// Puts the first `records` records into the text indexes (all when negative), as the background
// build does a slice at a time.
void index(TemporaryDatabase &db, qint64 records)
{
    // A negative count repeats the DAO's slice step until it returns true.
    if (records >= 0) {
        db.run([records](SQLite::Database &sql) { (void)historysearch::indexSome(sql, records); });
        return;
    }
    HistorySearchDao dao(*db.database);
    while (!await(dao.indexSome())) { }
}

// The index's states a search must answer the same in: not built, half built, built.
const QList<std::pair<const char *, qint64>> indexStates {
    {"none indexed", 0}, {"half indexed", 2}, {"indexed", -1}};

} // namespace

class TestHistorySearch : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void findsByAnyTermAsText_data();
    void findsByAnyTermAsText();
    void longerTermsWithChineseMustStandTogether();
    void followsEveryChange_data();
    void followsEveryChange();
    void rebuildsAMissingStaleOrDamagedIndex_data();
    void rebuildsAMissingStaleOrDamagedIndex();
    void newerSearchCancelsOlder();
    void longAnswerComesPageFirst();
    void listOrderFollowsEveryChange_data();
    void listOrderFollowsEveryChange();
    void indexPathThatIsNoFileIsSetAsideNeverWrittenThrough_data();
    void indexPathThatIsNoFileIsSetAsideNeverWrittenThrough();
    void indexThatCannotBeWrittenNeverStopsAWrite();

private:
    void reopen();
    QString indexPath() const
    {
        // The index file's path is derived from the database file's path.
        return historysearch::indexPathFor(db_->dir.filePath(QStringLiteral("test.sqlite")));
    }

    std::unique_ptr<TemporaryDatabase> db_;
};

// Timestamps 1 to 4 make the newest-first order sym, en, tr, zh. sym carries quotes, FTS words,
// LIKE wildcards and an underscore, to test that query text is taken literally.
void TestHistorySearch::init()
{
    db_ = std::make_unique<TemporaryDatabase>();
    insert(*db_, row("zh", QStringLiteral("请帮我写一段营销文案"), QStringLiteral("# 角色：资深文案"), 1));
    insert(
        *db_, row("tr", QStringLiteral("把这句话翻译成英文"), QStringLiteral("Translate into English"), 2));
    insert(
        *db_, row("en", QStringLiteral("Copywriting tips for AI tools"), QStringLiteral("Be concise."), 3));
    insert(*db_, row("sym", QStringLiteral("say \"hello\" AND 50% off_now"), QStringLiteral("NEAR(a b)"), 4));
}

void TestHistorySearch::cleanup()
{
    db_.reset();
}

// The same file with a fresh connection, as at the next start of the application.
void TestHistorySearch::reopen()
{
    const QString path = db_->dir.filePath(QStringLiteral("test.sqlite"));
    // The old connection is released before the new one opens the same file.
    db_->database.reset();
    db_->database = std::make_shared<AppDatabase>(std::make_shared<DatabaseConnection>(path));
}

void TestHistorySearch::findsByAnyTermAsText_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<qint64>("indexed");

    struct Case {
        const char *name;
        QString query;
        QStringList expected;
    };
    // Traced on sym's text: f_n matches inside off_now as plain text, % matches the literal 50%,
    // and * matches nothing because no record contains it.
    const QList<Case> cases {
        {"two Chinese characters inside a word", QStringLiteral("文案"), QStringList {"zh"}},
        {"one Chinese character", QStringLiteral("译"), QStringList {"tr"}},
        {"three Chinese characters", QStringLiteral("营销文"), QStringList {"zh"}},
        {"English word in another case", QStringLiteral("COPYWRITING"), QStringList {"en"}},
        {"part of an English word", QStringLiteral("glish"), QStringList {"tr"}},
        {"two-letter word", QStringLiteral("ai"), QStringList {"en"}},
        {"in the optimized prompt", QStringLiteral("concise"), QStringList {"en"}},
        {"every term must occur", QStringLiteral("文案 角色"), QStringList {"zh"}},
        {"terms from different records", QStringLiteral("文案 English"), QStringList {}},
        {"absent Chinese", QStringLiteral("不存在"), QStringList {}},
        {"absent English", QStringLiteral("zebra"), QStringList {}},
        {"blank lists everything newest first", QStringLiteral("  "), QStringList {"sym", "en", "tr", "zh"}},
        {"quotes", QStringLiteral("\"hello\""), QStringList {"sym"}},
        {"a lone quote", QStringLiteral("\""), QStringList {"sym"}},
        {"an FTS operator", QStringLiteral("AND"), QStringList {"sym"}},
        {"an FTS function", QStringLiteral("NEAR(a"), QStringList {"sym"}},
        {"LIKE wildcards", QStringLiteral("%"), QStringList {"sym"}},
        {"underscore", QStringLiteral("f_n"), QStringList {"sym"}},
        {"star", QStringLiteral("*"), QStringList {}},
        {"SQL", QStringLiteral("'); DROP TABLE optimization_histories; --"), QStringList {}},
    };
    // Every case runs in each of the three index states, so the 20 cases give 60 rows.
    for (const auto &[state, indexed] : indexStates) {
        for (const Case &c : cases)
            QTest::addRow("%s, %s", state, c.name) << c.query << c.expected << indexed;
    }
}

void TestHistorySearch::findsByAnyTermAsText()
{
    QFETCH(QString, query);
    QFETCH(QStringList, expected);
    QFETCH(qint64, indexed);

    index(*db_, indexed);
    QCOMPARE(search(*db_, query), expected);
    // The plain scan agrees wherever it can (it cannot tell words from parts of words).
    if (query != QStringLiteral("ai"))
        QCOMPARE(
            idsOf(db_->run([&](SQLite::Database &db) { return historysearch::scan(db, query); })), expected);
    // Four records remain after every query, including the one shaped like SQL.
    QCOMPARE(await(db_->database->historyDao().getAllHistories()).size(), 4);
}

// Such terms are found through their character pairs, which may also stand apart in a record.
void TestHistorySearch::longerTermsWithChineseMustStandTogether()
{
    // apart holds 翻译, 译成 and 成诗 but never 翻译成 in a row, so 翻译成 finds only tr. 4再 finds nothing:
    // both characters occur in apart, but not side by side.
    insert(*db_, row("apart", QStringLiteral("先翻译，再译成诗"), QStringLiteral("用GPT4翻译"), 5));

    QCOMPARE(search(*db_, QStringLiteral("翻译成")), QStringList {"tr"});
    QCOMPARE(search(*db_, QStringLiteral("再译成诗")), QStringList {"apart"});
    QCOMPARE(search(*db_, QStringLiteral("gpt4翻")), QStringList {"apart"});
    QCOMPARE(search(*db_, QStringLiteral("T4翻译")), QStringList {"apart"});
    QCOMPARE(search(*db_, QStringLiteral("4再")), QStringList {});
}

void TestHistorySearch::followsEveryChange_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<qint64>("indexed");

    struct Case {
        const char *name;
        Change change;
        QString query;
        QStringList expected;
    };
    // Raw SQL on the application's connection bypasses the DAO, so the index has to pick up writes
    // it was never told about.
    const auto importWrites = [](const char *sql) {
        // The import writes with its own statements on the same connection.
        return Change(
            [sql](TemporaryDatabase &db) { db.run([sql](SQLite::Database &db) { db.exec(sql); }); });
    };
    const QList<Case> cases {
        {"a new run", Change([](TemporaryDatabase &db) {
             // Timestamp 9 makes it the newest record.
             insert(db, row("new", QStringLiteral("新的提示词"), QStringLiteral("fresh words"), 9));
         }),
            QStringLiteral("提示"), QStringList {"new"}},
        {"a deleted record", Change([](TemporaryDatabase &db) {
             await(db.database->historyDao().deleteHistory(QStringLiteral("zh")));
         }),
            QStringLiteral("文案"), QStringList {}},
        {"a deleted record not indexed yet", Change([](TemporaryDatabase &db) {
             // In the half-indexed state en has not reached the index yet, so its removal must
             // still drop it from answers.
             await(db.database->historyDao().deleteHistory(QStringLiteral("en")));
         }),
            QStringLiteral("concise"), QStringList {}},
        {"clear all",
            Change([](TemporaryDatabase &db) { await(db.database->historyDao().deleteAllHistories()); }),
            QStringLiteral("English"), QStringList {}},
        {"an import replacing a record",
            importWrites(
                "UPDATE optimization_histories SET original_prompt = '整理会议纪要' WHERE id = 'tr'"),
            QStringLiteral("纪要"), QStringList {"tr"}},
        {"an import's old text is gone",
            importWrites(
                "UPDATE optimization_histories SET original_prompt = '整理会议纪要' WHERE id = 'tr'"),
            QStringLiteral("翻译"), QStringList {}},
        {"an import replacing a record not indexed yet",
            importWrites(
                "UPDATE optimization_histories SET original_prompt = '整理会议纪要' WHERE id = 'sym'"),
            QStringLiteral("纪要"), QStringList {"sym"}},
    };
    // Half indexed: "zh" and "tr" are in the text indexes, "en" and "sym" not yet.
    for (const auto &[state, indexed] : indexStates.sliced(1)) {
        // sliced(1) leaves out the unbuilt state, so the 7 changes run half indexed and indexed,
        // giving 14 rows.
        for (const Case &c : cases)
            QTest::addRow("%s, %s", state, c.name) << c.change << c.query << c.expected << indexed;
    }
}

void TestHistorySearch::followsEveryChange()
{
    QFETCH(Change, change);
    QFETCH(QString, query);
    QFETCH(QStringList, expected);
    QFETCH(qint64, indexed);

    index(*db_, indexed);
    // The change lands after the index has reached the given state, so answers depend on the index
    // following the write, not only on the build.
    change(*db_);
    QCOMPARE(search(*db_, query), expected);
    // A fresh start finds the index in step, keeps it and finishes it.
    reopen();
    QCOMPARE(search(*db_, query), expected);
    index(*db_, -1);
    // isReady confirms that the build finished after the reopen, and the final search checks that
    // the finished index agrees.
    QVERIFY(db_->run([](SQLite::Database &db) { return historysearch::isReady(db); }));
    QCOMPARE(search(*db_, query), expected);
}

void TestHistorySearch::rebuildsAMissingStaleOrDamagedIndex_data()
{
    QTest::addColumn<Change>("change");

    // Each row alters the index or the history while the connection is closed; the test then
    // reopens and expects the index to be rebuilt.
    QTest::newRow("missing") << Change([this](TemporaryDatabase &) { QVERIFY(QFile::remove(indexPath())); });
    QTest::newRow("damaged") << Change([this](TemporaryDatabase &) {
        QFile file(indexPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // 8192 bytes of one repeated filler byte replace the index's contents.
        file.write(QByteArray(8192, '\x5a'));
    });
    QTest::newRow("stale: a record written by a build without the index")
        << Change([this](TemporaryDatabase &) {
               // Opens the database file directly with SQLiteCpp and inserts a row that no index
               // write follows.
               SQLite::Database older(
                   db_->dir.filePath(QStringLiteral("test.sqlite")).toStdString(), SQLite::OPEN_READWRITE);
               older.exec("INSERT INTO optimization_histories VALUES ('old', '旧版写入的文案', 'x', "
                          "'userOptimize', 'm', 't', 0, '{}')");
           });
}

// The index is built and checked first, so the answer after the change has to come from a rebuilt
// index.
void TestHistorySearch::rebuildsAMissingStaleOrDamagedIndex()
{
    QFETCH(Change, change);

    index(*db_, -1);
    QCOMPARE(search(*db_, QStringLiteral("文案")), QStringList {"zh"});
    // Closes the connection so the change can act on the files.
    db_->database.reset();
    change(*db_);
    reopen();

    QStringList expected {"zh"};
    // Only the stale row added a record, old, whose prompt contains 文案.
    if (QString::fromUtf8(QTest::currentDataTag()).startsWith(u"stale"))
        expected.append(QStringLiteral("old"));
    QCOMPARE(search(*db_, QStringLiteral("文案")), expected);
    QVERIFY(QFile::exists(indexPath()));
    // The database file itself still holds only the four tables, at version 4.
    const auto [tables, version] = db_->run([](SQLite::Database &db) {
        return std::pair(
            db.execAndGet("SELECT count(*) FROM main.sqlite_master WHERE type = 'table'").getInt(),
            db.execAndGet("PRAGMA main.user_version").getInt());
    });
    QCOMPARE(tables, 4);
    QCOMPARE(version, 4);
}

void TestHistorySearch::newerSearchCancelsOlder()
{
    // With the semaphore not yet released, holdWorker holds back the worker, so both searches are
    // issued before either runs. The older one comes back empty and the newer one still answers.
    HistorySearchDao dao(*db_->database);
    QSemaphore release;
    const QFuture<void> held = db_->holdWorker(release);
    const auto older = dao.search(QStringLiteral("文案"));
    const auto newer = dao.search(QStringLiteral("English"));
    release.release();
    QVERIFY(!await(older).has_value());
    QCOMPARE(idsOf(await(newer)), QStringList {"tr"});
}

// A long answer reads only its first records at once; the rest follows in order, unless a newer
// search came meanwhile.
void TestHistorySearch::longAnswerComesPageFirst()
{
    // Five more records than a first page, with timestamps 100 + i, so the last one inserted is
    // the newest.
    const int extra = int(HistorySearchDao::firstPageSize) + 5;
    db_->run([extra](SQLite::Database &db) {
        for (int i = 0; i < extra; ++i)
            insertRow(
                db, row(QStringLiteral("many%1").arg(i), QStringLiteral("会议纪要 %1").arg(i), "x", 100 + i));
    });
    HistorySearchDao dao(*db_->database);
    const auto page = await(dao.search(QStringLiteral("纪要")));
    QVERIFY(page.has_value());
    // The first page holds the firstPageSize newest records, starting at many(extra − 1). moreIds
    // keeps the 5 ids left, which more() returns as many4 down to many0.
    QCOMPARE(page->records.size(), HistorySearchDao::firstPageSize);
    QCOMPARE(page->records.constFirst().id, QStringLiteral("many%1").arg(extra - 1));
    QCOMPARE(page->moreIds.size(), 5);

    const QStringList rest = idsOf(await(dao.more(page->moreIds)));
    QCOMPARE(rest, (QStringList {"many4", "many3", "many2", "many1", "many0"}));

    // A more() call queued behind a newer search is cancelled and comes back empty, like an older
    // search.
    QSemaphore release;
    const QFuture<void> held = db_->holdWorker(release);
    const auto stale = dao.more(page->moreIds);
    (void)dao.search(QStringLiteral("English"));
    release.release();
    QVERIFY(!await(stale).has_value());
}

// The list reads its order beside the database; it must stay the history's own order, newest first
// and equal times in the order written, through every kind of write and across restarts.
void TestHistorySearch::listOrderFollowsEveryChange_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("unchanged") << Change([](TemporaryDatabase &) {}) << QStringList {"sym", "en", "tr", "zh"};
    QTest::newRow("an older record written later, equal times") << Change([](TemporaryDatabase &db) {
        // Both new records share tr's timestamp 2 and were written after it, so they follow tr in
        // write order, late before later.
        insert(db, row("late", QStringLiteral("补记"), QStringLiteral("x"), 2));
        insert(db, row("later", QStringLiteral("补记"), QStringLiteral("x"), 2));
    }) << QStringList {"sym", "en", "tr", "late", "later", "zh"};
    // Timestamp 10 is now the largest, so zh moves to the front.
    QTest::newRow("an import moving a record in time") << Change([](TemporaryDatabase &db) {
        db.run([](SQLite::Database &sql) {
            sql.exec("UPDATE optimization_histories SET timestamp = 10 WHERE id = 'zh'");
        });
    }) << QStringList {"zh", "sym", "en", "tr"};
    QTest::newRow("a deleted record") << Change([](TemporaryDatabase &db) {
        await(db.database->historyDao().deleteHistory(QStringLiteral("en")));
    }) << QStringList {"sym", "tr", "zh"};
    QTest::newRow("clear all, then a new run") << Change([](TemporaryDatabase &db) {
        await(db.database->historyDao().deleteAllHistories());
        insert(db, row("new", QStringLiteral("新"), QStringLiteral("x"), 1));
    }) << QStringList {"new"};
    // A row inserted straight into the file with timestamp 3, equal to en's, lands after en
    // because it was written later. The connection is closed first and reopened by the test body.
    QTest::newRow("a record written by a build without the order") << Change([this](TemporaryDatabase &) {
        db_->database.reset();
        SQLite::Database older(
            db_->dir.filePath(QStringLiteral("test.sqlite")).toStdString(), SQLite::OPEN_READWRITE);
        older.exec(
            "INSERT INTO optimization_histories VALUES ('old', 'o', 'x', 'userOptimize', 'm', 't', 3, '{}')");
    }) << QStringList {"sym", "en", "old", "tr", "zh"};
    // A damaged index leaves the order as it was.
    QTest::newRow("a damaged file") << Change([this](TemporaryDatabase &) {
        db_->database.reset();
        QFile file(indexPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(8192, '\x5a'));
    }) << QStringList {"sym", "en", "tr", "zh"};
}

void TestHistorySearch::listOrderFollowsEveryChange()
{
    QFETCH(Change, change);
    QFETCH(QStringList, expected);

    // newest reads getRecentHistories; the comparisons against the full expected list show that a
    // count of -1 asks for every record.
    const auto newest = [this](qsizetype count) {
        return idsOf(std::optional(await(db_->database->historyDao().getRecentHistories(count))));
    };
    QCOMPARE(newest(1), QStringList {"sym"}); // the order is kept from here on
    // The first read created the index file beside the database.
    QVERIFY(QFile::exists(indexPath()));
    change(*db_);
    // Rows that closed the connection need it opened again.
    if (!db_->database)
        reopen();
    QCOMPARE(newest(-1), expected);
    // The first two ids, or fewer when the list is shorter, as in the clear-all row with its
    // single record.
    QCOMPARE(newest(2), expected.first(std::min<qsizetype>(2, expected.size())));
    // The history's own sort agrees, and so does the next start.
    QCOMPARE(idsOf(std::optional(db_->run([](SQLite::Database &db) { return historysearch::scan(db, {}); }))),
        expected);
    reopen();
    QCOMPARE(newest(-1), expected);
}

// The index is derived data beside the database: whatever stands at its name that is not a file of
// its own (a link to another data folder's index, a folder) is moved aside, never opened.
void TestHistorySearch::indexPathThatIsNoFileIsSetAsideNeverWrittenThrough_data()
{
    QTest::addColumn<bool>("link");
    QTest::newRow("a link to another data folder's index") << true;
    QTest::newRow("a folder") << false;
}

void TestHistorySearch::indexPathThatIsNoFileIsSetAsideNeverWrittenThrough()
{
    QFETCH(bool, link);
    // The built index is moved to another folder and its bytes are kept, to prove later that
    // nothing wrote to it.
    index(*db_, -1);
    db_->database.reset();
    // A copy of this very index, so that it would match the history and be written.
    const QTemporaryDir other;
    const QString otherIndex = other.filePath(QStringLiteral("quorvel.search.sqlite"));
    QVERIFY(QFile::rename(indexPath(), otherIndex));
    QFile otherFile(otherIndex);
    QVERIFY(otherFile.open(QIODevice::ReadOnly));
    const QByteArray otherBytes = otherFile.readAll();
    otherFile.close();
    // The name the old entry at the index path is expected to be moved to.
    const QString aside = indexPath() + QStringLiteral(".set-aside");
    if (link) {
        // Puts a link to the moved index, or a folder holding a file, at the index's own path.
        QVERIFY(QFile::link(otherIndex, indexPath()));
    } else {
        QVERIFY(QDir().mkpath(indexPath()));
        QFile kept(indexPath() + QStringLiteral("/kept.txt"));
        QVERIFY(kept.open(QIODevice::WriteOnly));
    }

    // The reopen must warn once that the path was not a regular file.
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("was not a regular file; it was moved to")));
    reopen();
    insert(*db_, row("new", QStringLiteral("新的文案"), QStringLiteral("fresh words"), 9));
    await(db_->database->historyDao().deleteHistory(QStringLiteral("tr")));
    // The new record and the deletion both show in the answers, so a new index was built at the
    // path.
    QCOMPARE(search(*db_, QStringLiteral("文案")), (QStringList {"new", "zh"}));
    QCOMPARE(search(*db_, QStringLiteral("English")), QStringList {});

    const QFileInfo made(indexPath());
    // The path now holds a regular file, and the set-aside entry is the link, or the folder with
    // its file still inside.
    QVERIFY(made.isFile() && !made.isSymLink());
    QCOMPARE(QFileInfo(aside).isSymLink(), link);
    if (!link)
        QVERIFY(QFile::exists(aside + QStringLiteral("/kept.txt")));
    // The other folder's index kept its bytes, and no -wal or -shm files appeared beside it.
    QVERIFY(otherFile.open(QIODevice::ReadOnly));
    QVERIFY(otherFile.readAll() == otherBytes);
    for (const char *suffix : {"-wal", "-shm"})
        QVERIFY(!QFile::exists(otherIndex + QLatin1String(suffix)));
}

// The index is derived data: when it cannot be written, the history's write is stored all the
// same, and the index is made again.
void TestHistorySearch::indexThatCannotBeWrittenNeverStopsAWrite()
{
    // Builds and checks the index, then closes the connection before editing the file.
    index(*db_, -1);
    QCOMPARE(search(*db_, QStringLiteral("文案")), QStringList {"zh"});
    db_->database.reset();
    // Read-only by its own header (a write version SQLite does not know), which holds for root too.
    QFile file(indexPath());
    QVERIFY(file.open(QIODevice::ReadWrite) && file.seek(18) && file.putChar(3));
    file.close();
    reopen();

    // The first write that meets the unwritable index must warn that the index was set aside.
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("history search index .* was set aside")));
    insert(*db_, row("new", QStringLiteral("新的文案"), QStringLiteral("fresh words"), 9));
    await(db_->database->historyDao().deleteHistory(QStringLiteral("tr")));

    // The plain scan proves that both writes were stored in the history: new is added and tr is
    // gone.
    QCOMPARE(idsOf(std::optional(db_->run([](SQLite::Database &db) { return historysearch::scan(db, {}); }))),
        (QStringList {"new", "sym", "en", "zh"}));
    // Searches still answer correctly before the index is built again.
    QCOMPARE(search(*db_, QStringLiteral("文案")), (QStringList {"new", "zh"}));
    QCOMPARE(search(*db_, QStringLiteral("翻译")), QStringList {});
    // Finishing the build makes the index ready, and a later insert is found through it.
    index(*db_, -1);
    QVERIFY(db_->run([](SQLite::Database &db) { return historysearch::isReady(db); }));
    insert(*db_, row("later", QStringLiteral("后来的文案"), QStringLiteral("x"), 10));
    QCOMPARE(search(*db_, QStringLiteral("文案")), (QStringList {"later", "new", "zh"}));
}

QTEST_GUILESS_MAIN(TestHistorySearch)
#include "tst_historysearch.moc"
