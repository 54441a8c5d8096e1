#pragma once

#include "exportdata.h"
#include "transferprogress.h"

namespace SQLite {
class Database;
}

namespace quorvel {

/// Writes the records of a backup into the database, merging by id: a new id is inserted, an
/// existing one overwritten with the fields the backup format allows to change. Runs on the
/// database worker inside the caller's transaction, in the order API configurations, templates,
/// histories, each in file order. Throws BackupDataError at the first record with a missing or
/// mistyped key; the caller's rollback then discards everything written before.
void mergeBackupRecords(SQLite::Database &db, const ExportData &data, const ProgressSpan &progress);

} // namespace quorvel
