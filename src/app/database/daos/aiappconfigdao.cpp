/*
 * Runs every query of the AI app table as a job on the database connection. Each write re-reads
 * the whole table in the same job and stamps that snapshot with the next value of a counter shared
 * with the jobs. Continuations on the access object's thread publish only snapshots newer than the
 * last one published. Each watch forwards those snapshots and checks its own first read against
 * the same versions, so late results are dropped.
 */
#include "aiappconfigdao.h"

#include "appdatabase.h"
#include "error/appexception.h"

#include <SQLiteCpp/Database.h>

#include <QTimer>

#include <exception>
#include <utility>

namespace quorvel {

namespace {

// Moves the rows into the list instead of copying them.
QList<AIAppConfig> selectAll(SQLite::Database &db)
{
    std::vector<AIAppConfig> rows = selectRows<AIAppConfig>(db);
    return QList<AIAppConfig>(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
}

// Carries a write's own result and the table snapshot taken after it from the worker back to the
// owning thread.
template <class Result, class Snapshot> struct WriteOutcome {
    Result value {};
    Snapshot snapshot;
};

} // namespace

AIAppConfigWatch::AIAppConfigWatch(AIAppConfigDao &dao, QObject *parent)
    : QObject(parent)
    , dao_(&dao)
{
    // Records the access object's published version before forwarding. An initial read that
    // finishes later with a lower version is then dropped.
    connect(&dao, &AIAppConfigDao::tableChanged, this, [this](const QList<AIAppConfig> &rows) {
        seenVersion_ = dao_ ? dao_->publishedVersion() : seenVersion_;
        Q_EMIT rowsChanged(rows);
    });
    connect(&dao, &AIAppConfigDao::tableReadFailed, this, &AIAppConfigWatch::failed);
    // Deferred so that whoever created the watch has connected before the first rows arrive.
    QTimer::singleShot(0, this, &AIAppConfigWatch::readInitialRows);
}

void AIAppConfigWatch::readInitialRows()
{
    if (!dao_)
        return;
    // The access object is the continuation's context: it outlives the read, the watch may not.
    dao_->readSnapshot().then(dao_, [self = QPointer(this)](QFuture<AIAppConfigDao::Snapshot> done) {
        // The watch was destroyed while its read was running, so there is nothing to notify.
        if (!self)
            return;
        try {
            // result() rethrows the job's exception, which is turned into failed() below.
            AIAppConfigDao::Snapshot snapshot = done.result();
            // A write that finished after this read has already delivered newer rows.
            if (snapshot.version <= self->seenVersion_)
                return;
            // For example, if the initial read got version 3 but a write's snapshot, version 4,
            // was published first, seenVersion_ is already 4 and version 3 is ignored.
            self->seenVersion_ = snapshot.version;
            Q_EMIT self->rowsChanged(snapshot.rows);
        } catch (...) {
            Q_EMIT self->failed(errorText(std::current_exception()));
        }
    });
}

// The counter starts at 0, so the first snapshot gets version 1 and passes both the publish and
// the watch checks.
AIAppConfigDao::AIAppConfigDao(AppDatabase &database)
    : database_(database)
    , versions_(std::make_shared<std::atomic<quint64>>(0))
{ }

QFuture<QList<AIAppConfig>> AIAppConfigDao::getAllApps()
{
    // A plain read: it takes no version and publishes nothing.
    return database_.run([](SQLite::Database &db) { return selectAll(db); });
}

std::unique_ptr<AIAppConfigWatch> AIAppConfigDao::watchAllApps(QObject *parent)
{
    return std::make_unique<AIAppConfigWatch>(*this, parent);
}

QFuture<std::optional<AIAppConfig>> AIAppConfigDao::getAppById(const QString &id)
{
    // The id is captured by value because the job runs later on the worker thread.
    return database_.run([id](SQLite::Database &db) -> std::optional<AIAppConfig> {
        std::vector<AIAppConfig> rows
            = selectRows<AIAppConfig>(db, QStringLiteral("WHERE id = ? LIMIT 1"), id);
        if (rows.empty())
            return std::nullopt;
        return std::move(rows.front());
    });
}

QFuture<qint64> AIAppConfigDao::insertApp(const AIAppConfigsCompanion &record)
{
    return writeAndPublish<qint64>(
        [record](SQLite::Database &db) -> qint64 {
            insertRow(db, record);
            // The worker runs one job at a time, so no other insert of this connection can come
            // between the insert and this rowid.
            return db.getLastInsertRowid();
        },
        false);
}

QFuture<bool> AIAppConfigDao::toggleAppEnabled(const QString &id, bool value)
{
    return writeAndPublish<bool>(
        [id, value](SQLite::Database &db) {
            // An unknown id updates no row and yields false, but the job still publishes a fresh
            // snapshot.
            return updateRows(db, AIAppConfigsCompanion {.isEnabled = value}, QStringLiteral("id = ?"), id)
                > 0;
        },
        false);
}

QFuture<void> AIAppConfigDao::updateAppPositions(const QMap<QString, qint64> &positions)
{
    // All updates and the snapshot read share one transaction. A throwing update rolls every
    // position back, and nothing is published.
    QFuture<int> changed = writeAndPublish<int>(
        [positions](SQLite::Database &db) {
            int count = 0;
            for (auto it = positions.cbegin(); it != positions.cend(); ++it)
                count += updateRows(
                    db, AIAppConfigsCompanion {.position = it.value()}, QStringLiteral("id = ?"), it.key());
            return count;
        },
        true);
    // The count of changed rows is dropped; callers only learn that the writes are done.
    return changed.then([](int) {});
}

void AIAppConfigDao::notifyTableChanged()
{
    // The continuation runs on this object's thread. A failed read becomes tableReadFailed() and
    // is not rethrown.
    readSnapshot().then(this, [this](QFuture<Snapshot> done) {
        try {
            publish(done.result());
        } catch (...) {
            Q_EMIT tableReadFailed(errorText(std::current_exception()));
        }
    });
}

QFuture<AIAppConfigDao::Snapshot> AIAppConfigDao::readSnapshot()
{
    // The counter is incremented on the worker thread, which runs jobs one at a time. Versions
    // therefore rise in the order the jobs ran.
    return database_.run([versions = versions_](SQLite::Database &db) {
        return Snapshot {++*versions, selectAll(db)};
    });
}

template <class Result, class Write>
QFuture<Result> AIAppConfigDao::writeAndPublish(Write write, bool inTransaction)
{
    using Outcome = WriteOutcome<Result, Snapshot>;
    auto job = [write = std::move(write), versions = versions_](SQLite::Database &db) {
        Outcome outcome;
        outcome.value = write(db);
        // The version is taken after the write, so this snapshot ranks above every job the worker
        // ran before.
        outcome.snapshot = Snapshot {++*versions, selectAll(db)};
        return outcome;
    };
    QFuture<Outcome> done
        = inTransaction ? database_.runInTransaction(std::move(job)) : database_.run(std::move(job));
    // When the job threw, this continuation is skipped. The exception reaches the returned future
    // and nothing is published.
    return done.then(this, [this](Outcome outcome) {
        publish(outcome.snapshot);
        return outcome.value;
    });
}

void AIAppConfigDao::publish(const Snapshot &snapshot)
{
    // Results can arrive out of order. If a read with version 6 was published before a write's
    // version 5 arrived, version 5 is skipped so older rows never replace newer ones.
    if (snapshot.version <= publishedVersion_)
        return;
    publishedVersion_ = snapshot.version;
    Q_EMIT tableChanged(snapshot.rows);
}

} // namespace quorvel
