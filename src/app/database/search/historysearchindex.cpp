#include "search/historysearchindex.h"

#include "search/historyindexfile.h"

#include "appdatabase.h"
#include "connection/databaseconnection.h"
#include "error/appexception.h"
#include "logging/logcategories.h"
#include "tables/sqlrows.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <limits>

#include <sqlite3.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace quorvel {

namespace historysearch {

namespace {

// Bumped whenever the layout of the index file changes: an older file is then rebuilt.
constexpr const char *formatVersion = "5";
constexpr const char *pairsFunction = "history_search_pairs_of";
constexpr const char *latinFunction = "history_search_latin_of";
// Records up to this row id are in the text indexes; the others are found by scanning them.
constexpr qint64 everyRecord = std::numeric_limits<qint64>::max();
// Beyond this many terms the rest of what was typed is ignored (SQLite limits expression depth).
constexpr qsizetype maximumTerms = 64;

bool isCjk(char32_t c)
{
    return (c >= 0x3040 && c <= 0x30FF) // kana
        || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF)
        || (c >= 0xAC00 && c <= 0xD7AF) // hangul
        || (c >= 0x20000 && c <= 0x2FFFF);
}

// The code point at `i` and how many UTF-16 units it takes.
std::pair<char32_t, qsizetype> codePointAt(QStringView text, qsizetype i)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(c, text[i + 1]), 2};
    return {c.unicode(), 1};
}

// A text function of the index: `transform` applied to one text argument.
template <QString (*transform)(QStringView)>
void textFunctionImpl(sqlite3_context *context, int, sqlite3_value **values)
{
    const auto *data = static_cast<const QChar *>(sqlite3_value_text16(values[0]));
    const int bytes = sqlite3_value_bytes16(values[0]);
    if (!data) {
        sqlite3_result_text16(context, u"", 0, SQLITE_STATIC);
        return;
    }
    const QString text = transform(QStringView(data, bytes / 2));
    sqlite3_result_text16(context, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
}

bool formatMatches(SQLite::Database &db)
{
    SQLite::Statement format(db, "SELECT value FROM history_search.history_search_meta WHERE key = 'format'");
    return format.executeStep() && format.getColumn(0).getString() == formatVersion;
}

// Count and sum of the row ids in `sql`'s answer: equal to the history's when a table of the file
// names exactly the history's rows (only row ids are read, never the records' text).
std::pair<qint64, double> signature(SQLite::Database &db, const char *sql)
{
    SQLite::Statement statement(db, sql);
    statement.executeStep();
    return {statement.getColumn(0).getInt64(), statement.getColumn(1).getDouble()};
}

std::pair<qint64, double> historySignature(SQLite::Database &db)
{
    return signature(db, "SELECT count(*), total(rowid) FROM main.optimization_histories");
}

bool orderMatchesHistory(SQLite::Database &db)
{
    return formatMatches(db)
        && signature(db, "SELECT count(*), total(id) FROM history_search.history_search_order")
        == historySignature(db);
}

qint64 indexedUpTo(SQLite::Database &db)
{
    SQLite::Statement upTo(db,
        "SELECT CAST(value AS INTEGER) FROM history_search.history_search_meta WHERE key = 'indexed_up_to'");
    return upTo.executeStep() ? upTo.getColumn(0).getInt64() : 0;
}

void setIndexedUpTo(SQLite::Database &db, qint64 upTo)
{
    SQLite::Statement set(db,
        "INSERT OR REPLACE INTO history_search.history_search_meta (key, value) VALUES ('indexed_up_to', ?)");
    set.bind(1, static_cast<int64_t>(upTo));
    set.exec();
}

// Both text indexes hold exactly the history's records up to the indexed row id.
bool textMatchesHistory(SQLite::Database &db)
{
    SQLite::Statement history(
        db, "SELECT count(*), total(rowid) FROM main.optimization_histories WHERE rowid <= ?");
    history.bind(1, static_cast<int64_t>(indexedUpTo(db)));
    history.executeStep();
    const std::pair<qint64, double> indexed {
        history.getColumn(0).getInt64(), history.getColumn(1).getDouble()};
    return signature(db, "SELECT count(*), total(id) FROM history_search.history_search_tri_docsize")
        == indexed
        && signature(db, "SELECT count(*), total(id) FROM history_search.history_search_pairs_docsize")
        == indexed;
}

// The index is in step with the history and follows its writes.
bool orderReady(SQLite::Database &db)
{
    return indexfile::isFollowing(db);
}

void registerFunctions(SQLite::Database &db)
{
    const auto add = [&db](const char *name, void (*fn)(sqlite3_context *, int, sqlite3_value **)) {
        const int rc = sqlite3_create_function_v2(db.getHandle(), name, 1,
            SQLITE_UTF16 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr, fn, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            throw SQLite::Exception(db.getHandle(), rc);
    };
    add(pairsFunction, textFunctionImpl<pairsOf>);
    add(latinFunction, textFunctionImpl<latinOf>);
}

bool isDamage(const SQLite::Exception &e)
{
    const int code = e.getErrorCode() & 0xFF;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_ERROR || code == SQLITE_IOERR;
}

// Polls `cancelled` every few thousand virtual-machine steps while it is installed.
class ProgressGuard {
public:
    ProgressGuard(SQLite::Database &db, const std::function<bool()> &cancelled)
        : db_(db)
        , cancelled_(cancelled)
    {
        if (cancelled_)
            sqlite3_progress_handler(db_.getHandle(), 4000, &ProgressGuard::poll, this);
    }
    ~ProgressGuard()
    {
        if (cancelled_)
            sqlite3_progress_handler(db_.getHandle(), 0, nullptr, nullptr);
    }
    ProgressGuard(const ProgressGuard &) = delete;
    ProgressGuard &operator=(const ProgressGuard &) = delete;

    [[nodiscard]] bool fired() const { return fired_; }

private:
    static int poll(void *self)
    {
        auto *guard = static_cast<ProgressGuard *>(self);
        guard->fired_ = guard->cancelled_();
        return guard->fired_ ? 1 : 0;
    }

    SQLite::Database &db_;
    const std::function<bool()> &cancelled_;
    bool fired_ = false;
};

// An FTS5 string: the term as one quoted token sequence, whatever characters it holds.
QString quotedTerm(const QString &term)
{
    QString quoted = term;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString asciiLower(QString text)
{
    for (QChar &c : text) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    }
    return text;
}

// How the index answers the typed terms: `trigrams` and `pairs` are FTS5 queries of the two
// indexes; a term in `verified` is checked in the records themselves (among the candidates the
// indexes give, or in all records when no term reaches an index).
struct QueryPlan {
    QStringList trigrams;
    QStringList pairs;
    QStringList verified;
};

void planTerm(const QString &term, QueryPlan &plan)
{
    qsizetype characters = 0;
    qsizetype cjkCharacters = 0;
    bool allWord = true;
    QStringList cjkPairs;
    QString firstCjk;
    QString previousCjk;
    for (qsizetype i = 0; i < term.size();) {
        const auto [c, width] = codePointAt(term, i);
        const QString character = term.mid(i, width);
        if (isCjk(c)) {
            ++cjkCharacters;
            if (firstCjk.isEmpty())
                firstCjk = character;
            if (!previousCjk.isEmpty())
                cjkPairs.append(quotedTerm(previousCjk + character));
            previousCjk = character;
        } else {
            previousCjk.clear();
            allWord = allWord && QChar::isLetterOrNumber(c);
        }
        ++characters;
        i += width;
    }
    if (cjkCharacters == 0) {
        if (characters >= 3)
            plan.trigrams.append(quotedTerm(term)); // the trigram index holds all text but CJK
        else if (allWord)
            plan.pairs.append(quotedTerm(term) + QStringLiteral(" *")); // short words: their prefix
        else
            plan.verified.append(asciiLower(term));
        return;
    }
    // Pair tokens are exact for one pair and prefixes for one character; anything longer is the
    // set of its pairs, which may also be found apart, so the record itself is checked too.
    if (characters == 2 && cjkCharacters == 2) {
        plan.pairs.append(cjkPairs.constFirst());
        return;
    }
    if (characters == 1) {
        plan.pairs.append(quotedTerm(firstCjk) + QStringLiteral(" *"));
        return;
    }
    if (cjkPairs.isEmpty())
        plan.pairs.append(quotedTerm(firstCjk) + QStringLiteral(" *"));
    else
        plan.pairs.append(cjkPairs);
    plan.verified.append(asciiLower(term));
}

constexpr const char *orderTable = "history_search_order";
// Equal times in the order the records were written, wherever the order comes from.
constexpr QLatin1StringView newestFirst(" ORDER BY timestamp DESC, rowid");

// Row ids of the records matching `tail`'s condition, in its order. Only ids and sort keys pass
// through the sort: whole records are read afterwards, and only as many as are shown. `table` is
// the history or the order kept beside it (whose "id" is the history's row id).
std::optional<QList<qint64>> selectIds(SQLite::Database &db, const QString &tail, const SqlValues &bindings,
    const std::function<bool()> &cancelled, const char *table = OptimizationHistory::tableName)
{
    QList<qint64> ids;
    const ProgressGuard guard(db, cancelled);
    try {
        detail::selectEach(
            db, table, tail, bindings,
            [&ids](SQLite::Statement &statement) { ids.append(statement.getColumn(0).getInt64()); }, "rowid");
    } catch (const SQLite::Exception &) {
        if (guard.fired())
            return std::nullopt;
        throw;
    }
    if (guard.fired())
        return std::nullopt;
    return ids;
}

// Conditions that every term stands in either prompt (any case for Latin letters), without an index.
QString likeConditions(const QStringList &terms, SqlValues &bindings)
{
    QStringList conditions;
    for (QString term : terms) {
        term.replace(u'\\', QStringLiteral("\\\\"))
            .replace(u'%', QStringLiteral("\\%"))
            .replace(u'_', QStringLiteral("\\_"));
        conditions.append(
            QStringLiteral("(original_prompt LIKE ? ESCAPE '\\' OR optimized_prompt LIKE ? ESCAPE '\\')"));
        bindings.emplace_back(u'%' + term + u'%');
        bindings.emplace_back(u'%' + term + u'%');
    }
    return conditions.join(QStringLiteral(" AND "));
}

QString whereClause(const QString &conditions)
{
    return conditions.isEmpty() ? QString() : QStringLiteral("WHERE ") + conditions;
}

// Records up to the indexed row id are found through the text indexes; the others (while the
// index is being built) by scanning just them. The kept order sorts the answer.
std::optional<QList<qint64>> indexedSearch(
    SQLite::Database &db, const QStringList &terms, const std::function<bool()> &cancelled)
{
    QueryPlan plan;
    for (const QString &term : terms)
        planTerm(term, plan);
    plan.pairs.removeDuplicates();
    const qint64 upTo = indexedUpTo(db);
    SqlValues bindings {upTo};
    // "+" keeps the planner from reading the indexed range row by row instead of the matches.
    QStringList indexed {QStringLiteral("+rowid <= ?")};
    QStringList matches;
    if (!plan.trigrams.isEmpty()) {
        matches.append(
            QStringLiteral("SELECT rowid FROM history_search_tri WHERE history_search_tri MATCH ?"));
        bindings.emplace_back(plan.trigrams.join(QStringLiteral(" AND ")));
    }
    if (!plan.pairs.isEmpty()) {
        matches.append(
            QStringLiteral("SELECT rowid FROM history_search_pairs WHERE history_search_pairs MATCH ?"));
        bindings.emplace_back(plan.pairs.join(QStringLiteral(" AND ")));
    }
    if (!matches.isEmpty())
        indexed.append(QStringLiteral("rowid IN (") + matches.join(QStringLiteral(" INTERSECT ")) + u')');
    for (const QString &term : std::as_const(plan.verified)) {
        indexed.append(QStringLiteral(
            "(instr(lower(original_prompt), ?) > 0 OR instr(lower(optimized_prompt), ?) > 0)"));
        bindings.emplace_back(term);
        bindings.emplace_back(term);
    }
    bindings.emplace_back(upTo);
    QString scanned = QStringLiteral("rowid > ?");
    if (const QString like = likeConditions(terms, bindings); !like.isEmpty())
        scanned += QStringLiteral(" AND ") + like;
    return selectIds(db,
        QStringLiteral("WHERE rowid IN (SELECT rowid FROM main.optimization_histories WHERE ")
            + indexed.join(QStringLiteral(" AND "))
            + QStringLiteral(" UNION ALL SELECT rowid FROM main.optimization_histories WHERE ") + scanned
            + u')' + newestFirst,
        bindings, cancelled, orderTable);
}

// A new index file holding the order of the history and empty text indexes, which indexSlice()
// fills a slice at a time (for a long history that takes long). Leaves it attached.
void createFile(SQLite::Database &db)
{
    registerFunctions(db);
    indexfile::stopFollowing(db);
    indexfile::attachNew(db); // the caller's scope detaches it
    db.exec(R"(
PRAGMA history_search.journal_mode = WAL;
PRAGMA history_search.synchronous = NORMAL;
CREATE TABLE history_search.history_search_meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE history_search.history_search_order (id INTEGER PRIMARY KEY, timestamp INTEGER NOT NULL);
CREATE VIRTUAL TABLE history_search.history_search_tri
  USING fts5(original, optimized, content = '', tokenize = 'trigram');
CREATE VIRTUAL TABLE history_search.history_search_pairs
  USING fts5(original, optimized, content = '', prefix = '1', detail = none);)");
    TransactionScope transaction(db, TransactionScope::Lock::deferred);
    // The index is made after the rows, which is faster than keeping it while they arrive.
    db.exec(R"(
INSERT INTO history_search.history_search_order(id, timestamp)
  SELECT rowid, timestamp FROM main.optimization_histories;
CREATE INDEX history_search.history_search_order_newest
  ON history_search_order(timestamp DESC, id);)");
    SQLite::Statement meta(
        db, "INSERT INTO history_search.history_search_meta (key, value) VALUES ('format', ?)");
    meta.bind(1, formatVersion);
    meta.exec();
    setIndexedUpTo(db, 0);
    indexfile::follow(db);
    transaction.commit();
}

// Adds up to `records` more records to the text indexes, in row id order; true when every record is in.
bool indexSlice(SQLite::Database &db, qint64 records)
{
    TransactionScope transaction(db, TransactionScope::Lock::deferred);
    const qint64 from = indexedUpTo(db);
    if (from == everyRecord)
        return true;
    SQLite::Statement last(
        db, "SELECT rowid FROM main.optimization_histories WHERE rowid > ? ORDER BY rowid LIMIT 1 OFFSET ?");
    last.bind(1, static_cast<int64_t>(from));
    last.bind(2, static_cast<int64_t>(records - 1));
    // Past the last record, every record to come is indexed as it is written.
    const qint64 upTo = last.executeStep() ? last.getColumn(0).getInt64() : everyRecord;
    for (const char *sql : {
             "INSERT INTO history_search.history_search_tri(rowid, original, optimized) SELECT rowid, "
             "history_search_latin_of(original_prompt), history_search_latin_of(optimized_prompt) "
             "FROM main.optimization_histories WHERE rowid > ? AND rowid <= ?",
             "INSERT INTO history_search.history_search_pairs(rowid, original, optimized) SELECT rowid, "
             "history_search_pairs_of(original_prompt), history_search_pairs_of(optimized_prompt) "
             "FROM main.optimization_histories WHERE rowid > ? AND rowid <= ?",
         }) {
        SQLite::Statement fill(db, sql);
        fill.bind(1, static_cast<int64_t>(from));
        fill.bind(2, static_cast<int64_t>(upTo));
        fill.exec();
    }
    setIndexedUpTo(db, upTo);
    transaction.commit();
    return upTo == everyRecord;
}

// Attaches an index in step with the history (within the caller's scope), making one when there
// is none; false when none can be used, and the history answers by itself.
bool useIndex(SQLite::Database &db) noexcept
{
    try {
        if (orderReady(db) && indexfile::attachExisting(db))
            return true;
        createFile(db);
        return true;
    } catch (const std::exception &e) {
        qCDebug(lcData) << "History search index not used:" << e.what();
        indexfile::setAside(db, QString::fromUtf8(e.what()));
        return false;
    }
}

// Runs `change` on the existing index in a transaction of its own; an index that cannot take it
// is set aside (and made again when next needed), never the caller's work.
template <class Change> void changeIndex(SQLite::Database &db, Change change) noexcept
{
    try {
        const indexfile::Scope scope(db);
        if (!indexfile::attachExisting(db))
            throw AppException(QStringLiteral("the file is gone"));
        TransactionScope transaction(db, TransactionScope::Lock::deferred);
        change();
        transaction.commit();
    } catch (const std::exception &e) {
        indexfile::setAside(db, QString::fromUtf8(e.what()));
    }
}

std::optional<QList<qint64>> matchingIds(
    SQLite::Database &db, const QString &text, const std::function<bool()> &cancelled)
{
    const QStringList terms = termsOf(text);
    if (terms.isEmpty())
        return newestIds(db, -1, cancelled);
    const indexfile::Scope scope(db);
    if (!useIndex(db)) {
        SqlValues bindings;
        const QString where = whereClause(likeConditions(terms, bindings));
        return selectIds(db, where + newestFirst, bindings, cancelled);
    }
    try {
        return indexedSearch(db, terms, cancelled);
    } catch (const SQLite::Exception &e) {
        if (!isDamage(e))
            throw;
    }
    // The file broke under us: make it again (the text indexes follow in the background).
    createFile(db);
    return indexedSearch(db, terms, cancelled);
}

} // namespace

QString indexPathFor(const QString &databasePath)
{
    if (databasePath.isEmpty())
        return {};
    const QFileInfo info(databasePath);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".search.sqlite"));
}

QString pairsOf(QStringView text)
{
    QString out;
    out.reserve(text.size() * 3);
    for (qsizetype i = 0; i < text.size();) {
        const auto [c, width] = codePointAt(text, i);
        if (!isCjk(c)) {
            out.append(text.mid(i, width));
            i += width;
            continue;
        }
        out.append(u' ');
        out.append(text.mid(i, width));
        if (i + width < text.size()) {
            const auto [next, nextWidth] = codePointAt(text, i + width);
            if (isCjk(next))
                out.append(text.mid(i + width, nextWidth));
        }
        out.append(u' ');
        i += width;
    }
    return out;
}

QString latinOf(QStringView text)
{
    QString out;
    out.reserve(text.size());
    bool inCjk = false;
    for (qsizetype i = 0; i < text.size();) {
        const auto [c, width] = codePointAt(text, i);
        if (isCjk(c)) {
            if (!inCjk)
                out.append(u' ');
            inCjk = true;
        } else {
            out.append(text.mid(i, width));
            inCjk = false;
        }
        i += width;
    }
    return out;
}

QStringList termsOf(const QString &text)
{
    QStringList terms;
    for (const QString &part : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        if (!terms.contains(part))
            terms.append(part);
        if (terms.size() == maximumTerms)
            break;
    }
    return terms;
}

void open(SQLite::Database &db) noexcept
{
    try {
        registerFunctions(db);
        const indexfile::Scope scope(db);
        if (!indexfile::attachExisting(db) || !orderMatchesHistory(db))
            return; // made when first needed
        if (!textMatchesHistory(db)) {
            // Written meanwhile without the index: the text indexes start again.
            TransactionScope transaction(db, TransactionScope::Lock::deferred);
            db.exec("INSERT INTO history_search.history_search_tri(history_search_tri) VALUES ('delete-all');"
                    "INSERT INTO history_search.history_search_pairs(history_search_pairs) VALUES "
                    "('delete-all');");
            setIndexedUpTo(db, 0);
            transaction.commit();
        }
        indexfile::follow(db);
    } catch (const std::exception &e) {
        indexfile::setAside(db, QString::fromUtf8(e.what()));
    }
}

void followWrites(SQLite::Database &db) noexcept
{
    try {
        // Inside a transaction the writes may still be rolled back; the job that commits follows.
        if (!sqlite3_get_autocommit(db.getHandle()) || !orderReady(db) || !indexfile::hasNotedWrites(db))
            return;
    } catch (const std::exception &e) {
        qCWarning(lcData) << "History writes not followed:" << e.what();
        return;
    }
    // The write itself is stored; only the index, which is made again, may fall behind.
    changeIndex(db, [&db] { indexfile::applyNotedWrites(db, indexedUpTo(db)); });
}

bool isReady(SQLite::Database &db)
{
    const indexfile::Scope scope(db);
    return orderReady(db) && indexfile::attachExisting(db) && indexedUpTo(db) == everyRecord;
}

void ensureReady(SQLite::Database &db)
{
    const indexfile::Scope scope(db);
    if (!orderReady(db) || !indexfile::attachExisting(db))
        createFile(db);
    while (!indexSlice(db, 50'000)) { }
}

void rebuild(SQLite::Database &db)
{
    const indexfile::Scope scope(db);
    createFile(db);
    ensureReady(db);
}

bool indexSome(SQLite::Database &db, qint64 records)
{
    const indexfile::Scope scope(db);
    if (!useIndex(db))
        return true; // searches scan the history instead
    return indexSlice(db, records);
}

void deleteAllHistories(SQLite::Database &db)
{
    const bool following = orderReady(db);
    // Not noted record by record, which takes seconds for a long history: the index is emptied at once.
    indexfile::stopFollowing(db);
    try {
        db.exec("DELETE FROM main.optimization_histories");
    } catch (...) {
        if (following)
            indexfile::follow(db);
        throw;
    }
    if (!following)
        return;
    changeIndex(db, [&db] {
        db.exec(
            "DELETE FROM history_search.history_search_order;"
            "INSERT INTO history_search.history_search_tri(history_search_tri) VALUES ('delete-all');"
            "INSERT INTO history_search.history_search_pairs(history_search_pairs) VALUES ('delete-all');");
        setIndexedUpTo(db, everyRecord); // nothing left to index
        indexfile::follow(db);
    });
}

std::optional<QList<qint64>> newestIds(
    SQLite::Database &db, qsizetype limit, const std::function<bool()> &cancelled)
{
    const QString tail = QString(newestFirst) + QStringLiteral(" LIMIT ?");
    const indexfile::Scope scope(db);
    if (useIndex(db)) {
        try {
            return selectIds(db, tail, {qint64(limit)}, cancelled, orderTable);
        } catch (const SQLite::Exception &e) {
            if (!isDamage(e))
                throw;
            // The file broke under us: the history answers by itself until the file is made again.
            indexfile::setAside(db, QString::fromUtf8(e.what()));
        }
    }
    return selectIds(db, tail, {qint64(limit)}, cancelled);
}

std::optional<QList<OptimizationHistory>> recordsOf(
    SQLite::Database &db, const QList<qint64> &ids, const std::function<bool()> &cancelled)
{
    QList<OptimizationHistory> records;
    records.reserve(ids.size());
    SQLite::Statement statement(
        db, std::string("SELECT * FROM ") + OptimizationHistory::tableName + " WHERE rowid = ?");
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (cancelled && i % 64 == 63 && cancelled())
            return std::nullopt;
        statement.bind(1, static_cast<int64_t>(ids.at(i)));
        if (statement.executeStep()) // a record deleted since the search is left out
            records.append(OptimizationHistory::fromStatement(statement));
        statement.reset();
    }
    return records;
}

std::optional<SearchPage> searchFirst(
    SQLite::Database &db, const QString &text, qsizetype pageSize, const std::function<bool()> &cancelled)
{
    std::optional<QList<qint64>> ids = matchingIds(db, text, cancelled);
    if (!ids)
        return std::nullopt;
    const qsizetype shown = std::min(pageSize, ids->size());
    std::optional<QList<OptimizationHistory>> records = recordsOf(db, ids->first(shown), cancelled);
    if (!records)
        return std::nullopt;
    return SearchPage {std::move(*records), ids->sliced(shown)};
}

std::optional<QList<OptimizationHistory>> search(
    SQLite::Database &db, const QString &text, const std::function<bool()> &cancelled)
{
    std::optional<SearchPage> page = searchFirst(db, text, std::numeric_limits<qsizetype>::max(), cancelled);
    if (!page)
        return std::nullopt;
    return std::move(page->records);
}

QList<OptimizationHistory> scan(SQLite::Database &db, const QString &text)
{
    SqlValues bindings;
    const QString where = whereClause(likeConditions(termsOf(text), bindings));
    return *recordsOf(db, *selectIds(db, where + newestFirst, bindings, {}), {});
}

} // namespace historysearch

HistorySearchDao::HistorySearchDao(AppDatabase &database)
    : database_(database)
    , latest_(std::make_shared<std::atomic<quint64>>(0))
{ }

QFuture<bool> HistorySearchDao::indexSome() const
{
    return database_.run([](SQLite::Database &db) {
        try {
            return historysearch::indexSome(db);
        } catch (const std::exception &e) {
            // Searches then scan what is not indexed.
            qCWarning(lcData) << "History search index not built:" << e.what();
            return true;
        }
    });
}

QFuture<std::optional<historysearch::SearchPage>> HistorySearchDao::search(QString text) const
{
    const quint64 generation = ++*latest_;
    return database_.run([latest = latest_, generation, text = std::move(text)](
                             SQLite::Database &db) -> std::optional<historysearch::SearchPage> {
        const std::function<bool()> superseded
            = [&latest, generation] { return latest->load() != generation; };
        if (superseded())
            return std::nullopt;
        return historysearch::searchFirst(db, text, firstPageSize, superseded);
    });
}

QFuture<std::optional<QList<OptimizationHistory>>> HistorySearchDao::more(QList<qint64> ids) const
{
    const quint64 generation = latest_->load();
    return database_.run([latest = latest_, generation, ids = std::move(ids)](
                             SQLite::Database &db) -> std::optional<QList<OptimizationHistory>> {
        const std::function<bool()> superseded
            = [&latest, generation] { return latest->load() != generation; };
        if (superseded())
            return std::nullopt;
        return historysearch::recordsOf(db, ids, superseded);
    });
}

} // namespace quorvel
