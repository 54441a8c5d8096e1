#pragma once

#include <QString>

namespace SQLite {
class Database;
}

/// @brief The search index's file and how writes of the history reach it.
///
/// The file is derived data, so it must never stand in the way of the history: it is attached only
/// while an index operation runs (a write of the history takes no lock on it, and an index that
/// cannot be opened or written fails no write), and a write of the history only notes in the
/// connection's own temporary tables what changed, which followWrites() carries into the file
/// after the job. Anything at the index's path but a regular file (a link, a folder, a device) is
/// set aside, never opened. Every function here runs on the database worker.
namespace quorvel::historysearch::indexfile {

inline constexpr const char *schemaName = "history_search";

/// The index file of the connection's database file; empty for a database in memory.
[[nodiscard]] QString pathOf(SQLite::Database &db);

/// @brief Detaches the index at its end when it was attached within it (scopes nest).
class Scope {
public:
    explicit Scope(SQLite::Database &db);
    ~Scope();
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;

private:
    SQLite::Database &db_;
    bool wasAttached_;
};

/// Attaches the existing file (kept until the enclosing Scope ends); false when there is none.
/// Throws when it cannot be opened.
bool attachExisting(SQLite::Database &db);
/// Removes whatever file there is and attaches a new, empty one.
void attachNew(SQLite::Database &db);

/// Whether writes of the history are being noted for the index (it was in step when they began).
[[nodiscard]] bool isFollowing(SQLite::Database &db);
/// Starts noting every insert, update and delete of the history.
void follow(SQLite::Database &db);
/// Stops noting, and forgets what was noted.
void stopFollowing(SQLite::Database &db);

/// Carries the noted writes into the attached index: `indexedUpTo` names the records that the text
/// indexes hold. Throws when the file cannot take them.
void applyNotedWrites(SQLite::Database &db, qint64 indexedUpTo);
/// Whether writes were noted since they were last applied.
[[nodiscard]] bool hasNotedWrites(SQLite::Database &db);

/// Gives the index up after a failure (`reason`, for the log): stops following, detaches it and
/// removes its file, so the next search makes it again.
void setAside(SQLite::Database &db, const QString &reason) noexcept;

} // namespace quorvel::historysearch::indexfile
