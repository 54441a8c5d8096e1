/*
 * Exercises DatabaseConnection, which opens its SQLite file only on the first run() and executes
 * queued callables on a worker thread, handing back QFutures that await() unwraps and failureOf()
 * turns into a message. The cases cover the default path below the fake documents directory, WAL
 * journaling and the SQLite temp directory, in-order execution on a single thread, a failed open
 * that is reported and retried, transactions that commit or undo as a whole, reading on a disk
 * that cannot grow, and a provider that must be overridden.
 */
#include "connection/databaseconnection.h"
#include "databaseproviders.h"
#include "databasetesting.h"
#include "fakeplatformservices.h"
#include "nofilegrowth.h"
#include "tables/apiconfig.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sqlite3.h>

#include <numeric>
#include <stdexcept>

using namespace quorvel;
using namespace quorvel::test;

class TestDatabaseConnection : public QObject {
    Q_OBJECT

private slots:
    // Runs first: the temporary directory is set once, by the process's first opening.
    void opensInDocumentsDirectoryLazily();
    void opensGivenFileLazily();
    void statementsRunInOrderOnOneWorkerThread();
    void failedOpenFailsTheCallAndNextCallRetries();
    void transactionCommitsOrRollsBack();
    void readsWhenNoFileCanGrow();
    void appDatabaseProviderMustBeOverridden();

private:
    // Root for the fake platform directories; it lives as long as the test object, so the temp
    // directory SQLite is pointed at below stays inside an existing tree.
    QTemporaryDir platformRoot_;
};

void TestDatabaseConnection::opensInDocumentsDirectoryLazily()
{
    QVERIFY(platformRoot_.isValid());
    // The fake resolves standard directories below platformRoot_, so the expected file is its
    // documents subdirectory plus quorvel.sqlite.
    auto directories = std::make_shared<FakeStandardDirectories>(platformRoot_.path());
    const QString expected = platformRoot_.path() + QStringLiteral("/documents/quorvel.sqlite");

    DatabaseConnection connection(directories);
    QCOMPARE(connection.filePath(), expected);
    // Construction only computes filePath; the documents directory must not exist before the first
    // run().
    QVERIFY(!QFileInfo::exists(platformRoot_.path() + QStringLiteral("/documents")));

    const QString journalMode = await(connection.run([](SQLite::Database &db) {
        return QString::fromStdString(db.execAndGet("PRAGMA journal_mode").getString());
    }));
    QCOMPARE(journalMode, QStringLiteral("wal"));
    QVERIFY(QFileInfo(expected).isFile());
    // sqlite3_temp_directory is a global of the SQLite C library, so it is checked after the first
    // opening in the process, which set it to the root's tmp directory.
    QVERIFY(sqlite3_temp_directory != nullptr);
    QCOMPARE(QString::fromUtf8(sqlite3_temp_directory), platformRoot_.path() + QStringLiteral("/tmp"));
}

void TestDatabaseConnection::opensGivenFileLazily()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nested/app.sqlite"));
    {
        // A connection destroyed without ever running anything must not create the missing nested
        // directory.
        DatabaseConnection connection(path);
    }
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("nested"))));

    DatabaseConnection connection(path);
    // An empty callable is enough to force the open, which also creates the parent directory.
    await(connection.run([](SQLite::Database &) {}));
    QVERIFY(QFileInfo(path).isFile());
}

void TestDatabaseConnection::statementsRunInOrderOnOneWorkerThread()
{
    QTemporaryDir dir;
    DatabaseConnection connection(dir.filePath(QStringLiteral("order.sqlite")));

    // The callables run one after another on the worker, so the vector needs no lock; the main
    // thread reads it only through the copy returned by the last run.
    std::vector<int> order; // touched by the worker only
    QList<QFuture<QThread *>> threads;
    for (int i = 0; i < 20; ++i) {
        threads << connection.run([&order, i](SQLite::Database &) {
            order.push_back(i);
            return QThread::currentThread();
        });
    }
    // Queued after the twenty, this run sees all of them done; expected is 0 to 19, filled by
    // iota.
    const std::vector<int> seen = await(connection.run([&order](SQLite::Database &) { return order; }));

    std::vector<int> expected(20);
    std::iota(expected.begin(), expected.end(), 0);
    QCOMPARE(seen, expected);
    QThread *const worker = await(threads.first());
    // Every future returns the same thread, and it is not the test's thread.
    QVERIFY(worker != QThread::currentThread());
    for (const QFuture<QThread *> &thread : threads)
        QCOMPARE(await(thread), worker);
}

void TestDatabaseConnection::failedOpenFailsTheCallAndNextCallRetries()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quorvel.sqlite"));
    // A directory at the file's path makes the open fail on every platform.
    QVERIFY(QDir().mkpath(path)); // a directory where the file should be
    DatabaseConnection connection(path);

    // The failure names the file.
    QCOMPARE(failureOf(connection.run([](SQLite::Database &) { return 1; })),
        QStringLiteral("Cannot open the database %1: unable to open database file")
            .arg(QDir::toNativeSeparators(path)));

    // With the obstacle removed, the same connection must try to open again, and the user_version
    // of 4 shows the file it opened also carries the schema.
    QVERIFY(QDir(path).removeRecursively());
    QCOMPARE(await(connection.run([](SQLite::Database &db) { return userVersion(db); })), 4);
}

void TestDatabaseConnection::transactionCommitsOrRollsBack()
{
    QTemporaryDir dir;
    DatabaseConnection connection(dir.filePath(QStringLiteral("tx.sqlite")));
    // insert returns a callable writing one row with the given id; id is the table's primary key,
    // so repeating "a" clashes.
    const auto insert = [](const char *id) {
        return [id](SQLite::Database &db) {
            insertRow(db,
                ApiConfigsCompanion::insert(
                    QString::fromLatin1(id), QStringLiteral("n"), QStringLiteral("k")));
        };
    };

    await(connection.runInTransaction([&](SQLite::Database &db) {
        insert("a")(db);
        insert("b")(db);
    }));
    // The thrown exception's message becomes the failure, and row "c", written before the throw,
    // is undone.
    QCOMPARE(failureOf(connection.runInTransaction([&](SQLite::Database &db) -> int {
        insert("c")(db);
        throw std::runtime_error("stop");
    })),
        QStringLiteral("stop"));
    // A clash inside the batch undoes the rows written before it, too.
    QVERIFY(!failureOf(connection.runInTransaction([&](SQLite::Database &db) {
        insert("d")(db);
        insert("a")(db);
    })).isEmpty());

    // Only a and b remain: the writes of c and d were rolled back with their transactions.
    const QStringList ids = await(connection.run(
        [](SQLite::Database &db) { return queryTexts(db, "SELECT id FROM api_configs ORDER BY id"); }));
    QCOMPARE(ids, (QStringList {QStringLiteral("a"), QStringLiteral("b")}));
}

// A full disk: no file may grow (the limit makes every growing write fail, as a full disk does),
// yet a rescue by reading must work and a write must fail with an error.
void TestDatabaseConnection::readsWhenNoFileCanGrow()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quorvel.sqlite"));
    {
        DatabaseConnection connection(path);
        await(connection.run([](SQLite::Database &db) {
            db.exec("CREATE TABLE kept (v TEXT); INSERT INTO kept VALUES ('x')");
        }));
    }
    // Closing the first connection leaves no -shm file, so the reopen below starts from the
    // database file alone.
    QVERIFY(!QFileInfo::exists(path + QStringLiteral("-shm")));

    const NoFileGrowth fullDisk;
    // active() confirms the limit took hold, so a passing read below cannot just be a disk with
    // room.
    QVERIFY(fullDisk.active());

    DatabaseConnection connection(path);
    QCOMPARE(await(connection.run(
                 [](SQLite::Database &db) { return db.execAndGet("SELECT v FROM kept").getString(); })),
        std::string("x"));
    // The insert needs the file to grow, so it must fail with a non-empty message.
    QVERIFY(!failureOf(connection.run([](SQLite::Database &db) {
        db.exec("INSERT INTO kept VALUES ('y')");
    })).isEmpty());
}

void TestDatabaseConnection::appDatabaseProviderMustBeOverridden()
{
    ProviderContainer root;
    // Reading from a root with no override throws UnimplementedError naming the provider; QFAIL
    // catches a read that returns instead.
    try {
        (void)root.read(appDatabaseProvider);
        QFAIL("read without an override");
    } catch (const UnimplementedError &error) {
        QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("appDatabaseProvider must be overridden"));
    }

    QTemporaryDir dir;
    auto database = std::make_shared<AppDatabase>(
        std::make_shared<DatabaseConnection>(dir.filePath(QStringLiteral("scoped.sqlite"))));
    // A child scope with root as parent overrides the provider with this instance, and reading
    // returns that exact shared_ptr.
    ProviderContainer scope({overrideWithValue(appDatabaseProvider, database)}, &root);
    QCOMPARE(scope.read(appDatabaseProvider), database);
}

QTEST_GUILESS_MAIN(TestDatabaseConnection)
#include "tst_databaseconnection.moc"
