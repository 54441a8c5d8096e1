#include "databaseconnection.h"

#include "error/appexception.h"
#include "platform/platformservices.h"
#include "platform/privatefiles.h"
#include "schemamigration.h"
#include "search/historysearchindex.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>
#include <SQLiteCpp/Database.h>

#include <mutex>

namespace quorvel {

namespace {

constexpr int busyTimeoutMs = 5000;

// SQLite reads this global without a lock, so it is set once, before any connection of the
// process opens, and never changed afterwards.
void setTemporaryDirectoryOnce(const std::optional<QString> &directory)
{
    static std::once_flag once;
    std::call_once(once, [&directory] {
        if (!directory || directory->isEmpty() || !QDir().mkpath(*directory))
            return;
        const QByteArray path = QDir::toNativeSeparators(*directory).toUtf8();
#ifdef Q_OS_WIN
        sqlite3_win32_set_directory8(SQLITE_WIN32_TEMP_DIRECTORY_TYPE, path.constData());
#else
        sqlite3_temp_directory = sqlite3_mprintf("%s", path.constData());
#endif
    });
}

QString joinPath(const QString &directory, const QString &name)
{
    if (directory.endsWith(QLatin1Char('/')) || directory.endsWith(QDir::separator()))
        return directory + name;
    return directory + QDir::separator() + name;
}

std::unique_ptr<SQLite::Database> openFile(const QString &path, bool exclusive)
{
    auto db = std::make_unique<SQLite::Database>(
        path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, busyTimeoutMs);
    if (exclusive)
        db->exec("PRAGMA locking_mode = EXCLUSIVE");
    // Readers (the command-line tool) do not block the application's writes.
    db->exec("PRAGMA journal_mode = WAL");
    migrateSchema(*db);
    // From here on the history search index follows every write of the history.
    historysearch::open(*db);
    return db;
}

} // namespace

void DatabaseConnection::JobEnd::finish() const noexcept
{
    historysearch::followWrites(db_);
}

TransactionScope::TransactionScope(SQLite::Database &db, Lock lock)
    : db_(db)
{
    db_.exec(lock == Lock::immediate ? "BEGIN IMMEDIATE" : "BEGIN");
}

TransactionScope::~TransactionScope()
{
    if (open_)
        db_.tryExec("ROLLBACK");
}

void TransactionScope::commit()
{
    db_.exec("COMMIT");
    open_ = false;
}

DatabaseConnection::DatabaseConnection(std::shared_ptr<StandardDirectories> directories, DatabaseClock clock)
    : directories_(std::move(directories))
    , clock_(std::move(clock))
{
    worker_.setObjectName(QStringLiteral("quorvel-database"));
    worker_.setMaxThreadCount(1);
    worker_.setExpiryTimeout(-1);
}

DatabaseConnection::DatabaseConnection(QString filePath, DatabaseClock clock)
    : filePath_(std::move(filePath))
    , clock_(std::move(clock))
{
    worker_.setObjectName(QStringLiteral("quorvel-database"));
    worker_.setMaxThreadCount(1);
    worker_.setExpiryTimeout(-1);
}

DatabaseConnection::~DatabaseConnection()
{
    worker_.waitForDone();
    db_.reset();
}

QString DatabaseConnection::filePath() const
{
    if (!directories_)
        return filePath_;
    const std::optional<QString> documents = directories_->documents();
    return documents ? joinPath(*documents, QStringLiteral("quorvel.sqlite")) : QString();
}

void DatabaseConnection::post(QRunnable *job)
{
    worker_.start(job);
}

SQLite::Database &DatabaseConnection::openedDatabase()
{
    if (db_)
        return *db_;

    setTemporaryDirectoryOnce(directories_ ? directories_->temporary() : std::optional(QDir::tempPath()));
    const QString path = filePath();
    if (path.isEmpty())
        throw AppException(QStringLiteral("No documents directory for the database file"));
    privatefiles::makeFolder(QFileInfo(path).absolutePath());
    // SQLite gives its journal and shared-memory files the database file's mode, so an owner-only
    // file keeps every one of them private whatever the umask. When it cannot be made, SQLite's
    // own attempt below says why.
    privatefiles::createFile(path);

    try {
        try {
            db_ = openFile(path, false);
        } catch (const SQLite::Exception &error) {
            const int code = error.getErrorCode() & 0xff;
            if (code != SQLITE_IOERR && code != SQLITE_FULL)
                throw;
            // A full disk has no room for the shared-memory index beside the file; a connection
            // that holds the file alone keeps that index in its own memory, so reading still works.
            db_ = openFile(path, true);
        }
    } catch (const SQLite::Exception &error) {
        const int code = error.getErrorCode() & 0xff;
        throw DatabaseOpenError(QDir::toNativeSeparators(path), QString::fromUtf8(error.what()),
            code == SQLITE_NOTADB || code == SQLITE_CORRUPT);
    }
    return *db_;
}

} // namespace quorvel
