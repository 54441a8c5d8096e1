#pragma once

namespace SQLite {
class Database;
}

namespace quorvel {

/// Brings the file's schema to the current version: creates the tables of a new file, or runs
/// the upgrade steps from its stored user_version. All of it is one transaction, so a failing
/// step leaves the file as it was. A newer file is left alone.
void migrateSchema(SQLite::Database &db);

} // namespace quorvel
