// The custom apps' access object on a real database file: its writes, its lookups and its watch.
#include "daos/aiappconfigdao.h"
#include "databasetesting.h"

#include <SQLiteCpp/Database.h>

#include <QTest>

#include <vector>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Builds an insert for id with a name and scheme derived from it, enabled, not builtin, at the
// given position; createdAt is left for the database to fill.
AIAppConfigsCompanion record(const QString &id, qint64 position)
{
    return AIAppConfigsCompanion::insert(id, QStringLiteral("App ") + id, id + QStringLiteral("://"),
        QStringLiteral("assets/icon/placeholder.png"), true, position, false);
}

// Reduces rows to their positions so whole lists compare in one QCOMPARE.
std::vector<qint64> positionsOf(const QList<AIAppConfig> &rows)
{
    std::vector<qint64> positions;
    for (const AIAppConfig &row : rows)
        positions.push_back(row.position);
    return positions;
}

} // namespace

class TestAIAppConfigDao : public QObject {
    Q_OBJECT

private:
    // A fresh temporary database per slot, made in init and dropped in cleanup, so no rows carry
    // over.
    std::unique_ptr<TemporaryDatabase> f_;

    AIAppConfigDao &dao() { return f_->database->aIAppConfigDao(); }
    // getAllApps returns rows in table order, which the position comparisons rely on.
    QList<AIAppConfig> rows() { return await(dao().getAllApps()); }

private slots:
    void init() { f_ = std::make_unique<TemporaryDatabase>(); }
    void cleanup() { f_.reset(); }

    void writesAndLookups()
    {
        // A third insert reusing id "a" fails with a UNIQUE constraint message.
        QCOMPARE(await(dao().insertApp(record("a", 1))), 1);
        QCOMPARE(await(dao().insertApp(record("b", 2))), 2);
        QVERIFY(failureOf(dao().insertApp(record("a", 3))).contains(QLatin1String("UNIQUE")));

        const QList<AIAppConfig> all = rows();
        QCOMPARE(all.size(), 2);
        QCOMPARE(all[0].id, QStringLiteral("a")); // table order
        // f_->now is the clock the database fills created_at from, read with load().
        QCOMPARE(all[0].createdAt, f_->now.load()); // filled in by the database's clock

        QVERIFY(await(dao().toggleAppEnabled("b", false)));
        // toggleAppEnabled reports whether a row matched: false for an unknown id, without an
        // error.
        QVERIFY(!await(dao().toggleAppEnabled("missing", false)));
        const std::optional<AIAppConfig> b = await(dao().getAppById("b"));
        QVERIFY(b && !b->isEnabled);
        QCOMPARE(b->position, 2); // only is_enabled was written
        QVERIFY(!await(dao().getAppById("missing")));

        // Unknown ids in the batch are skipped: a moves to 7, b keeps 2, and "missing" adds no
        // row.
        await(dao().updateAppPositions({{"a", 7}, {"missing", 9}}));
        QCOMPARE(positionsOf(rows()), std::vector<qint64>({7, 2}));
        QVERIFY(await(dao().getAppById("a"))->isEnabled); // the position update wrote nothing else
        QVERIFY(!await(dao().getAppById("b"))->isEnabled);
    }

    void aFailedBatchChangesNoPosition()
    {
        await(dao().insertApp(record("a", 1)));
        await(dao().insertApp(record("b", 2)));
        // A trigger that refuses one of the rows makes the batch fail half-way.
        await(f_->database->run([](SQLite::Database &db) {
            db.exec("CREATE TRIGGER refuse_b BEFORE UPDATE OF position ON a_i_app_configs "
                    "WHEN NEW.id = 'b' BEGIN SELECT RAISE(ABORT, 'refused'); END");
        }));
        // The watch is made after the trigger, and its first emission, the current rows, is
        // awaited so the count starts at 1.
        std::unique_ptr<AIAppConfigWatch> watch = dao().watchAllApps();
        int emissions = 0;
        connect(watch.get(), &AIAppConfigWatch::rowsChanged, this, [&emissions] { ++emissions; });
        QTRY_COMPARE(emissions, 1);

        // Even with a's update done before b is refused, both keep positions 1 and 2, so the batch
        // is undone as a whole.
        QVERIFY(
            failureOf(dao().updateAppPositions({{"a", 10}, {"b", 20}})).contains(QLatin1String("refused")));
        QCOMPARE(positionsOf(rows()), std::vector<qint64>({1, 2}));
        QCOMPARE(emissions, 1); // nothing changed, nothing published
    }

    void watchStartsWithTheRowsAndFollowsEveryWrite()
    {
        await(dao().insertApp(record("a", 1)));
        std::unique_ptr<AIAppConfigWatch> watch = dao().watchAllApps();
        std::vector<QList<AIAppConfig>> seen;
        connect(watch.get(), &AIAppConfigWatch::rowsChanged, this,
            [&seen](const QList<AIAppConfig> &rows) { seen.push_back(rows); });
        // The first emission carries the current rows and comes asynchronously, hence QTRY.
        QTRY_COMPARE(seen.size(), size_t {1});
        QCOMPARE(seen.back().size(), 1);

        await(dao().insertApp(record("b", 2)));
        // No waiting here: the new rows arrived before await returned, so seen already holds 2
        // lists.
        QCOMPARE(seen.size(), size_t {2}); // published before the write's future completes
        await(dao().toggleAppEnabled("a", false));
        QVERIFY(!seen.back()[0].isEnabled);
        await(dao().updateAppPositions({{"a", 5}, {"b", 6}}));
        QCOMPARE(positionsOf(seen.back()), std::vector<qint64>({5, 6}));
        // Each of the three writes added exactly one emission: 1 + 3 = 4.
        QCOMPARE(seen.size(), size_t {4});

        // A write that bypasses the access object is published once the writer says so.
        await(f_->database->run(
            [](SQLite::Database &db) { db.exec("DELETE FROM a_i_app_configs WHERE id = 'b'"); }));
        // The delete went around the access object, so it is published after notifyTableChanged,
        // asynchronously, hence QTRY.
        dao().notifyTableChanged();
        QTRY_COMPARE(seen.size(), size_t {5});
        QCOMPARE(seen.back().size(), 1);

        // Destroying the watch ends its connection, so the next insert adds nothing to seen.
        watch.reset(); // a finished watch hears nothing more
        await(dao().insertApp(record("c", 3)));
        QCOMPARE(seen.size(), size_t {5});
    }

    void watchOnABrokenDatabaseReportsTheFailure()
    {
        // A fixture whose file cannot be opened makes the watch's first query fail, reported once
        // through failed with a non-empty message.
        f_ = std::make_unique<TemporaryDatabase>(TemporaryDatabase::File::unopenable);
        std::unique_ptr<AIAppConfigWatch> watch = dao().watchAllApps();
        QStringList failures;
        connect(
            watch.get(), &AIAppConfigWatch::failed, this, [&failures](const QString &m) { failures << m; });
        QTRY_COMPARE(failures.size(), 1);
        QVERIFY(!failures.front().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAIAppConfigDao)
#include "tst_aiappconfigdao.moc"
