#pragma once

#include "exportdata.h"
#include "transferprogress.h"

#include <memory>
#include <string_view>

namespace SQLite {
class Database;
}

namespace quorvel {

namespace detail {
struct TableStatements;
}

/// @brief Merges backup records one at a time by id, on the database worker inside the caller's
/// transaction: a new id is inserted, an existing one overwritten with the fields the backup format
/// allows to change. Throws BackupDataError for a record with a missing or mistyped key, naming it
/// by its list and index; the caller's rollback then discards everything written before.
class BackupRecordMerger {
public:
    explicit BackupRecordMerger(SQLite::Database &db);
    ~BackupRecordMerger();
    BackupRecordMerger(const BackupRecordMerger &) = delete;
    BackupRecordMerger &operator=(const BackupRecordMerger &) = delete;

    /// One record of `list` ("apiConfigs", "templates" or "histories"; any other is ignored).
    void merge(std::string_view list, const nlohmann::json &record, std::size_t index);

private:
    qint64 importTime_;
    std::unique_ptr<detail::TableStatements> apiConfigs_;
    std::unique_ptr<detail::TableStatements> templates_;
    std::unique_ptr<detail::TableStatements> histories_;
};

/// Parses backup `text` and merges each record with a BackupRecordMerger as soon as it is read, in
/// file order, so the records are never all held at once: memory holds the text and one record.
/// `progress` follows the text. Returns the backup's selections. Throws as ExportData::parse() and
/// ExportData::fromJson() do, or BackupDataError for a bad record; the caller's transaction then
/// rolls back what was merged.
[[nodiscard]] BackupSelections mergeBackupText(
    SQLite::Database &db, const QByteArray &text, const ProgressSpan &progress);

} // namespace quorvel
