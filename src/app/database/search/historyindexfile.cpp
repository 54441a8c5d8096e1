/*
 * Manages the search index as a second database attached to the history's connection, found beside
 * the main file and attached only while it is a regular file. A Scope detaches it at its end if
 * the Scope saw it unattached. Temporary triggers note writes of optimization_histories in two
 * temporary tables, and applyNotedWrites turns those notes into FTS5 deletes and inserts and into
 * updates of the kept order. setAside is the common way out after a failure.
 */
#include "search/historyindexfile.h"

#include "error/appexception.h"
#include "logging/logcategories.h"
#include "platform/privatefiles.h"
#include "search/historysearchindex.h"

#include <QFile>

#include <sqlite3.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace quorvel::historysearch::indexfile {

namespace {

// The index and the files SQLite keeps beside it.
const QStringList fileSuffixes {
    QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};

bool isAttached(SQLite::Database &db)
{
    // Column 1 of each row is the schema name, such as main, temp or history_search.
    SQLite::Statement list(db, "PRAGMA database_list");
    while (list.executeStep()) {
        if (list.getColumn(1).getString() == schemaName)
            return true;
    }
    return false;
}

void detach(SQLite::Database &db)
{
    // Checking first makes detaching harmless when nothing is attached, since DETACH of an unknown
    // schema raises an error.
    if (isAttached(db))
        db.exec(std::string("DETACH DATABASE ") + schemaName);
}

// Anything but a regular file under the index's names (a link to another folder's index, a folder,
// a fifo) is moved out of the way: SQLite would follow a link and write where it points.
void setAsideAllButFiles(const QString &path)
{
    for (const QString &suffix : fileSuffixes) {
        const QString name = path + suffix;
        if (privatefiles::kindOf(name) != privatefiles::PathKind::Other)
            continue;
        QString error;
        const QString movedTo = privatefiles::moveAside(name, &error);
        // moveAside reports failure with an empty path and puts its reason in `error`.
        if (movedTo.isEmpty())
            throw AppException(
                QStringLiteral("%1 is not a regular file and cannot be moved: %2").arg(name, error));
        qCWarning(lcData).noquote() << "The history search index" << name
                                    << "was not a regular file; it was moved to" << movedTo;
    }
}

void attachFile(SQLite::Database &db, const QString &path)
{
    SQLite::Statement statement(db, std::string("ATTACH DATABASE ? AS ") + schemaName);
    // The path goes in as a bound parameter, so quotes in it need no escaping; the schema name is
    // a fixed constant.
    statement.bind(1, path.toStdString());
    statement.exec();
    // A link put in its place since it was looked at would have been followed: nothing is written.
    if (privatefiles::kindOf(path) != privatefiles::PathKind::RegularFile) {
        // Detaching before the throw leaves the connection as it was before the call, so the
        // caller's Scope has nothing to undo.
        detach(db);
        throw AppException(QStringLiteral("%1 was replaced while it was opened").arg(path));
    }
}

} // namespace

QString pathOf(SQLite::Database &db)
{
    const char *file = sqlite3_db_filename(db.getHandle(), "main");
    // SQLite gives null or an empty name for a database in memory or a temporary one, and both
    // yield an empty index path. For /data/app.sqlite the index path is /data/app.search.sqlite.
    return indexPathFor(file && *file ? QString::fromUtf8(file) : QString());
}

Scope::Scope(SQLite::Database &db)
    : db_(db)
    , wasAttached_(isAttached(db))
{ }

Scope::~Scope()
{
    // An index already attached when this Scope began belongs to an outer Scope, which detaches it
    // itself.
    if (wasAttached_)
        return;
    try {
        detach(db_);
    } catch (const std::exception &e) {
        qCWarning(lcData) << "The history search index stays attached:" << e.what();
    }
}

bool attachExisting(SQLite::Database &db)
{
    // Already attached, for example by an outer Scope, counts as existing without the file being
    // checked again.
    if (isAttached(db))
        return true;
    const QString path = pathOf(db);
    if (path.isEmpty())
        return false;
    setAsideAllButFiles(path);
    if (privatefiles::kindOf(path) != privatefiles::PathKind::RegularFile)
        return false;
    attachFile(db, path);
    return true;
}

void attachNew(SQLite::Database &db)
{
    detach(db);
    const QString path = pathOf(db);
    if (path.isEmpty())
        throw AppException(QStringLiteral("The history search index needs a database file"));
    setAsideAllButFiles(path);
    // The main file and its -wal, -shm and -journal companions are all removed, so no leftover
    // journal can be applied to the new file.
    for (const QString &suffix : fileSuffixes)
        QFile::remove(path + suffix);
    // Owner-only, and a file of our own: never through a link.
    QString error;
    if (!privatefiles::createFile(path, &error))
        throw AppException(QStringLiteral("Cannot create %1: %2").arg(path, error));
    attachFile(db, path);
}

bool isFollowing(SQLite::Database &db)
{
    SQLite::Statement count(db,
        "SELECT count(*) FROM sqlite_temp_master WHERE type = 'trigger' AND name LIKE 'history\\_order\\_%' "
        "ESCAPE '\\'");
    count.executeStep();
    // All three triggers (insert, delete, update) must be present; a partial set counts as not
    // following.
    return count.getColumn(0).getInt() == 3;
}

// Temporary tables and triggers live as long as the connection and are never stored, so the
// database file stays as older builds know it. "added": records written since (their text is read
// from the history when the notes are applied); "removed": records that were in the index before,
// with the text the index holds for them (the text indexes keep no text of their own).
void follow(SQLite::Database &db)
{
    // Every statement uses IF NOT EXISTS, so calling follow again keeps what was already noted. A
    // record noted as added since the last apply was never in the text indexes, so a later delete
    // or update records no old text for it. INSERT OR IGNORE keeps the first old text of a record
    // updated twice, which is the text the index still holds.
    db.exec(R"(
CREATE TEMP TABLE IF NOT EXISTS history_search_added (id INTEGER PRIMARY KEY);
CREATE TEMP TABLE IF NOT EXISTS history_search_removed (id INTEGER PRIMARY KEY, original TEXT, optimized TEXT);
CREATE TEMP TRIGGER IF NOT EXISTS history_order_insert AFTER INSERT ON main.optimization_histories BEGIN
  INSERT OR IGNORE INTO history_search_added(id) VALUES (new.rowid);
END;
CREATE TEMP TRIGGER IF NOT EXISTS history_order_delete AFTER DELETE ON main.optimization_histories
WHEN old.rowid NOT IN (SELECT id FROM temp.history_search_added) BEGIN
  INSERT OR IGNORE INTO history_search_removed(id, original, optimized)
    VALUES (old.rowid, old.original_prompt, old.optimized_prompt);
END;
CREATE TEMP TRIGGER IF NOT EXISTS history_order_update AFTER UPDATE ON main.optimization_histories
WHEN old.rowid IS NOT new.rowid OR old.timestamp IS NOT new.timestamp
  OR old.original_prompt IS NOT new.original_prompt OR old.optimized_prompt IS NOT new.optimized_prompt BEGIN
  INSERT OR IGNORE INTO history_search_removed(id, original, optimized)
    SELECT old.rowid, old.original_prompt, old.optimized_prompt
    WHERE old.rowid NOT IN (SELECT id FROM temp.history_search_added);
  INSERT OR IGNORE INTO history_search_added(id) VALUES (new.rowid);
END;)");
}

void stopFollowing(SQLite::Database &db)
{
    db.exec("DROP TRIGGER IF EXISTS temp.history_order_insert;"
            "DROP TRIGGER IF EXISTS temp.history_order_delete;"
            "DROP TRIGGER IF EXISTS temp.history_order_update;"
            "DROP TABLE IF EXISTS temp.history_search_added;"
            "DROP TABLE IF EXISTS temp.history_search_removed;");
}

bool hasNotedWrites(SQLite::Database &db)
{
    return db
        .execAndGet("SELECT EXISTS (SELECT 1 FROM temp.history_search_added) "
                    "OR EXISTS (SELECT 1 FROM temp.history_search_removed)")
        .getInt();
}

void applyNotedWrites(SQLite::Database &db, qint64 indexedUpTo)
{
    // Removed text leaves the text indexes before any record is added again under its row id.
    for (const char *sql : {
             "INSERT INTO history_search.history_search_tri(history_search_tri, rowid, original, optimized) "
             "SELECT 'delete', id, history_search_latin_of(original), history_search_latin_of(optimized) "
             "FROM temp.history_search_removed WHERE id <= ?",
             "INSERT INTO history_search.history_search_pairs(history_search_pairs, rowid, original, "
             "optimized) "
             "SELECT 'delete', id, history_search_pairs_of(original), history_search_pairs_of(optimized) "
             "FROM temp.history_search_removed WHERE id <= ?",
             "INSERT INTO history_search.history_search_tri(rowid, original, optimized) "
             "SELECT h.rowid, history_search_latin_of(h.original_prompt), "
             "history_search_latin_of(h.optimized_prompt) FROM temp.history_search_added a "
             "JOIN main.optimization_histories h ON h.rowid = a.id WHERE a.id <= ?",
             "INSERT INTO history_search.history_search_pairs(rowid, original, optimized) "
             "SELECT h.rowid, history_search_pairs_of(h.original_prompt), "
             "history_search_pairs_of(h.optimized_prompt) FROM temp.history_search_added a "
             "JOIN main.optimization_histories h ON h.rowid = a.id WHERE a.id <= ?",
         }) {
        // Each statement binds its one placeholder to indexedUpTo, because records above it are
        // not yet in the text indexes and will be indexed later from the history. With indexedUpTo
        // 100, an update of record 40 deletes its old text and inserts the new text, while an
        // update of record 150 touches neither text index.
        SQLite::Statement statement(db, sql);
        statement.bind(1, static_cast<int64_t>(indexedUpTo));
        statement.exec();
    }
    // The kept order takes noted records whatever their row id, so sorting stays right while the
    // text indexes are still filling. The notes are cleared only after every statement has run.
    db.exec(R"(
DELETE FROM history_search.history_search_order WHERE id IN (SELECT id FROM temp.history_search_removed);
INSERT OR REPLACE INTO history_search.history_search_order(id, timestamp)
  SELECT h.rowid, h.timestamp FROM temp.history_search_added a
  JOIN main.optimization_histories h ON h.rowid = a.id;
DELETE FROM temp.history_search_added;
DELETE FROM temp.history_search_removed;)");
}

void setAside(SQLite::Database &db, const QString &reason) noexcept
{
    try {
        // Noting stops first, so later writes of the history pile up no notes for a file that is
        // about to go.
        stopFollowing(db);
        detach(db);
        const QString path = pathOf(db);
        for (const QString &suffix : fileSuffixes) {
            // Only regular files are removed. Anything else under those names is left for
            // setAsideAllButFiles to move the next time the index is attached.
            if (privatefiles::kindOf(path + suffix) == privatefiles::PathKind::RegularFile)
                QFile::remove(path + suffix);
        }
        qCWarning(lcData).noquote() << "The history search index" << path << "was set aside:" << reason
                                    << "- searches read the history until it is made again";
    } catch (const std::exception &e) {
        qCWarning(lcData) << "The history search index could not be set aside:" << e.what();
    }
}

} // namespace quorvel::historysearch::indexfile
