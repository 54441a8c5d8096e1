#pragma once

#include "tables/optimizationhistory.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace SQLite {
class Database;
}

namespace quorvel {

class AppDatabase;

/// @brief The full-text index of the history's prompts, in its own file beside the database
/// ("quorvel.sqlite" → "quorvel.search.sqlite"), so the database file keeps its four tables.
///
/// The history's order (row id and time, indexed newest first), so that the newest records are found
/// without reading every record; and two FTS5 indexes without content: trigrams of the text without its CJK
/// characters, for terms of three characters or more without CJK; and one token per CJK character pair (or
/// word elsewhere), for CJK terms (longer ones are checked against the candidate records) and short words.
/// The connection notes every insert, update and delete of the history, whoever issues it (optimization,
/// list, import), and carries them into the file after the job (historyindexfile.h). A missing, stale or
/// damaged file is rebuilt from the history. Every function here runs on the database worker.
namespace historysearch {

/// The index file of the database file at `databasePath`.
[[nodiscard]] QString indexPathFor(const QString &databasePath);

/// Starts following the history's writes when an existing index matches the history; anything
/// else is made when first needed. Never throws: the database opens whatever the index's state.
void open(SQLite::Database &db) noexcept;
/// Carries the writes of the history since the last call into the index, after each job of the
/// connection. Never throws: an index that cannot take them is set aside, never the write.
void followWrites(SQLite::Database &db) noexcept;
/// Whether the index is kept in step and holds every record.
[[nodiscard]] bool isReady(SQLite::Database &db);
/// Row ids of the newest `limit` records (all when negative), newest first, equal times in the
/// order they were written. Read from the order kept in the index file (made at once when
/// missing, which is fast), so no record is read; from the history itself when the file cannot be
/// used. Absent only when `cancelled` said yes.
[[nodiscard]] std::optional<QList<qint64>> newestIds(
    SQLite::Database &db, qsizetype limit, const std::function<bool()> &cancelled = {});
/// Makes the index ready, building what it lacks from the history in one go.
void ensureReady(SQLite::Database &db);
/// Adds the next few hundred records to the text indexes (a tenth of a second or so); true once
/// every record is in, or when the index cannot be made. Until then searches scan the records
/// not yet indexed, so their answers are whole at any moment.
bool indexSome(SQLite::Database &db, qint64 records = 400);
/// Throws the index away and builds it again from the history.
void rebuild(SQLite::Database &db);

/// Deletes every history record; an index kept in step is emptied at once instead of record by
/// record (which takes seconds for a long history).
void deleteAllHistories(SQLite::Database &db);

/// The text the pair index tokenizes: each CJK character with its successor as one word, other
/// text unchanged ("写作 AI" → " 写作  作  AI").
[[nodiscard]] QString pairsOf(QStringView text);
/// The text the trigram index tokenizes: every run of CJK characters becomes one space, so that
/// the index stays small and any term without CJK still finds every place it stands
/// ("写作AI翻译" → " AI ").
[[nodiscard]] QString latinOf(QStringView text);
/// The search terms of what the user typed: its whitespace-separated parts, each once.
[[nodiscard]] QStringList termsOf(const QString &text);

/// The first records of an answer, and the row ids of the rest in the same order.
struct SearchPage {
    QList<OptimizationHistory> records;
    QList<qint64> moreIds;
};

/// Records holding every term of `text` (any case), newest first; every record for blank text.
/// Only the first `pageSize` are read; the others are named by row id. `cancelled` is polled
/// while the query runs; when it says yes, the result is absent.
[[nodiscard]] std::optional<SearchPage> searchFirst(SQLite::Database &db, const QString &text,
    qsizetype pageSize, const std::function<bool()> &cancelled = {});
/// The whole answer of searchFirst() at once.
[[nodiscard]] std::optional<QList<OptimizationHistory>> search(
    SQLite::Database &db, const QString &text, const std::function<bool()> &cancelled = {});
/// The records of `ids` in that order, without those deleted meanwhile.
[[nodiscard]] std::optional<QList<OptimizationHistory>> recordsOf(
    SQLite::Database &db, const QList<qint64> &ids, const std::function<bool()> &cancelled = {});
/// The same answer from a plain scan of the history, without the index.
[[nodiscard]] QList<OptimizationHistory> scan(SQLite::Database &db, const QString &text);

} // namespace historysearch

/// @brief Searches of the history on the database worker. A search started later cancels the ones
/// still queued or running (and the reading of their remaining records), whose futures then carry
/// no result.
class HistorySearchDao {
public:
    /// Records read with the answer: more than a screenful, so the list shows at once.
    static constexpr qsizetype firstPageSize = 40;

    explicit HistorySearchDao(AppDatabase &database);

    /// One slice of the index build (historysearch::indexSome); true when nothing is left.
    [[nodiscard]] QFuture<bool> indexSome() const;
    /// The first records of the answer, and the ids of the rest.
    [[nodiscard]] QFuture<std::optional<historysearch::SearchPage>> search(QString text) const;
    /// The records of an answer's remaining ids; absent once a newer search started.
    [[nodiscard]] QFuture<std::optional<QList<OptimizationHistory>>> more(QList<qint64> ids) const;

private:
    AppDatabase &database_;
    std::shared_ptr<std::atomic<quint64>> latest_;
};

} // namespace quorvel
