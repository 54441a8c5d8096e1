/*
 * Imports a JSON backup by merging each record of the "apiConfigs", "templates" and "histories"
 * arrays under "data" as soon as the parser finishes it, so records are not kept in the parsed
 * tree. BackupRecordMerger prepares one set of lookup, insert and update statements per table. For
 * each record it updates the row with the same id or inserts a new one. RecordReader turns a
 * missing or mistyped field into a BackupDataError that names the list, the index and the key, and
 * a JSON syntax error becomes a BackupFormatError. What is left after parsing is checked as an
 * ExportData, and its settings are returned.
 */
#include "backupmerge.h"

#include "connection/databaseclock.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <limits>
#include <string>

namespace quorvel {

namespace detail {

/// @brief The lookup, insert and update statements of one table, prepared once for the whole merge.
struct TableStatements {
    SQLite::Statement exists;
    SQLite::Statement insert;
    SQLite::Statement update;

    [[nodiscard]] bool hasRow(const std::string &id)
    {
        // The statement is reset first because it is reused for every record of the table.
        exists.reset();
        exists.bindNoCopy(1, id);
        // True when the lookup yields a row, that is, when a row with this id already exists.
        return exists.executeStep();
    }
};

} // namespace detail

namespace {

using Json = nlohmann::json;

/// @brief Typed reads of one record of a backup; failures name the record and the key.
class RecordReader {
public:
    // Holds references only, so the record and the list name must outlive the reader; every call
    // site passes a string literal.
    RecordReader(const Json &record, const char *list, std::size_t index)
        : record_(record)
        , list_(list)
        , index_(index)
    { }

    [[nodiscard]] const std::string &text(const char *key) const
    {
        // Returns a reference into the record, without copying. A null value fails here as "must
        // be a text", while a missing key fails in required.
        const Json &value = required(key);
        if (!value.is_string())
            throw wrongType(key, "a text");
        return value.get_ref<const std::string &>();
    }

    /// Absent or null gives `fallback`.
    [[nodiscard]] std::string text(const char *key, const char *fallback) const
    {
        const Json *value = optional(key);
        if (value == nullptr)
            return fallback;
        if (!value->is_string())
            throw wrongType(key, "a text");
        return value->get_ref<const std::string &>();
    }

    // Floats and unsigned values above the qint64 range are rejected rather than converted.
    [[nodiscard]] qint64 integer(const char *key) const
    {
        const Json &value = required(key);
        if (!isInt64(value))
            throw wrongType(key, "an integer");
        return value.get<qint64>();
    }

    [[nodiscard]] qint64 integer(const char *key, qint64 fallback) const
    {
        const Json *value = optional(key);
        if (value == nullptr)
            return fallback;
        if (!isInt64(*value))
            throw wrongType(key, "an integer");
        return value->get<qint64>();
    }

    [[nodiscard]] bool boolean(const char *key, bool fallback) const
    {
        const Json *value = optional(key);
        if (value == nullptr)
            return fallback;
        if (!value->is_boolean())
            throw wrongType(key, "true or false");
        return value->get<bool>();
    }

private:
    static bool isInt64(const Json &value)
    {
        // For example, -1 passes, 1.5 fails as a non-integer, and 9223372036854775808, which the
        // parser stores as unsigned, fails as too large.
        return value.is_number_integer()
            && !(value.is_number_unsigned()
                && value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max()));
    }

    [[nodiscard]] QString where() const
    {
        // For example, "templates[3]", which prefixes every error message.
        return QStringLiteral("%1[%2]").arg(QLatin1String(list_)).arg(index_);
    }

    [[nodiscard]] const Json &required(const char *key) const
    {
        // Present but null fails the caller's type check.
        const auto found = record_.find(key);
        if (found == record_.end())
            throw BackupDataError(QStringLiteral("%1: missing \"%2\"").arg(where(), QLatin1String(key)));
        return *found;
    }

    [[nodiscard]] const Json *optional(const char *key) const
    {
        const auto found = record_.find(key);
        // A null value counts as absent, so it yields the caller's fallback.
        return found == record_.end() || found->is_null() ? nullptr : &*found;
    }

    [[nodiscard]] BackupDataError wrongType(const char *key, const char *expected) const
    {
        return BackupDataError(QStringLiteral("%1: \"%2\" must be %3")
                                   .arg(where(), QLatin1String(key), QLatin1String(expected)));
    }

    const Json &record_;
    const char *list_;
    std::size_t index_;
};

using detail::TableStatements;

void bindValue(SQLite::Statement &statement, int index, const std::string &value)
{
    // The record outlives the statement's run.
    statement.bindNoCopy(index, value);
}

void bindValue(SQLite::Statement &statement, int index, int64_t value)
{
    statement.bind(index, value);
}

void bindValue(SQLite::Statement &statement, int index, int value)
{
    statement.bind(index, value);
}

// Binds values to positions 1, 2, … and runs the statement once.
template <class... Values> void execute(SQLite::Statement &statement, const Values &...values)
{
    // The reset comes before binding, because each statement runs once per record.
    statement.reset();
    int index = 0;
    (bindValue(statement, ++index, values), ...);
    statement.exec();
}

TableStatements apiConfigStatements(SQLite::Database &db)
{
    // The braces fill exists, insert and update in their declared order.
    return {
        {db, R"(SELECT 1 FROM "api_configs" WHERE "id" = ?)"},
        {db,
            R"(INSERT INTO "api_configs" ("id", "name", "api_key", "base_url", "model_id", "is_enabled", )"
            R"("created_at") VALUES (?, ?, ?, ?, ?, ?, ?))"},
        {db,
            R"(UPDATE "api_configs" SET "name" = ?, "api_key" = ?, "base_url" = ?, "model_id" = ?, )"
            R"("is_enabled" = ?, "created_at" = ? WHERE "id" = ?)"},
    };
}

TableStatements templateStatements(SQLite::Database &db)
{
    return {
        {db, R"(SELECT 1 FROM "prompt_templates" WHERE "id" = ?)"},
        {db,
            R"(INSERT INTO "prompt_templates" ("id", "name", "content", "template_type", "description", )"
            R"("author", "version", "is_builtin", "last_modified", "created_at") )"
            R"(VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?))"},
        {db,
            R"(UPDATE "prompt_templates" SET "name" = ?, "content" = ?, "template_type" = ?, )"
            R"("description" = ?, "author" = ?, "version" = ?, "last_modified" = ? WHERE "id" = ?)"},
    };
}

TableStatements historyStatements(SQLite::Database &db)
{
    return {
        {db, R"(SELECT 1 FROM "optimization_histories" WHERE "id" = ?)"},
        {db,
            R"(INSERT INTO "optimization_histories" ("id", "original_prompt", "optimized_prompt", "type", )"
            R"("model_key", "template_id", "timestamp", "metadata") VALUES (?, ?, ?, ?, ?, ?, ?, ?))"},
        {db,
            R"(UPDATE "optimization_histories" SET "original_prompt" = ?, "optimized_prompt" = ?, "type" = ?, )"
            R"("model_key" = ?, "template_id" = ?, "timestamp" = ?, "metadata" = ? WHERE "id" = ?)"},
    };
}

void mergeApiConfig(TableStatements &sql, const RecordReader &r, qint64 importTime)
{
    // Every required field is read before the lookup, so a record missing one throws before any
    // statement runs for it.
    const std::string &id = r.text("id");
    const std::string &name = r.text("name");
    const std::string &apiKey = r.text("apiKey");
    const std::string &baseUrl = r.text("baseUrl");
    const std::string &modelId = r.text("modelId");
    // A missing or null isEnabled counts as enabled.
    const int isEnabled = r.boolean("isEnabled", true) ? 1 : 0;
    // A new row takes the import time as its creation time; an existing one the file's, if any.
    if (sql.hasRow(id))
        execute(sql.update, name, apiKey, baseUrl, modelId, isEnabled,
            static_cast<int64_t>(r.integer("createdAt", importTime)), id);
    else
        execute(sql.insert, id, name, apiKey, baseUrl, modelId, isEnabled, static_cast<int64_t>(importTime));
}

void mergeTemplate(TableStatements &sql, const RecordReader &r)
{
    const std::string &id = r.text("id");
    const std::string &name = r.text("name");
    const std::string &content = r.text("content");
    const std::string &templateType = r.text("templateType");
    // These three are copies, because a fallback has no string in the record to refer to.
    const std::string description = r.text("description", "");
    const std::string author = r.text("author", "User");
    const std::string version = r.text("version", "1.0.0");
    // lastModified is required for existing and new templates alike.
    const auto lastModified = static_cast<int64_t>(r.integer("lastModified"));
    // An existing template keeps its built-in flag and creation time, so neither is read for it.
    if (sql.hasRow(id)) {
        execute(sql.update, name, content, templateType, description, author, version, lastModified, id);
    } else {
        const int isBuiltin = r.boolean("isBuiltin", false) ? 1 : 0;
        // A new template must carry createdAt, and it has no fallback.
        const auto createdAt = static_cast<int64_t>(r.integer("createdAt"));
        execute(sql.insert, id, name, content, templateType, description, author, version, isBuiltin,
            lastModified, createdAt);
    }
}

void mergeHistory(TableStatements &sql, const RecordReader &r)
{
    const std::string &id = r.text("id");
    const std::string &originalPrompt = r.text("originalPrompt");
    const std::string &optimizedPrompt = r.text("optimizedPrompt");
    const std::string &type = r.text("type");
    const std::string &modelKey = r.text("modelKey");
    const std::string &templateId = r.text("templateId");
    const auto timestamp = static_cast<int64_t>(r.integer("timestamp"));
    // A missing or null metadata field is stored as "{}".
    const std::string metadata = r.text("metadata", "{}");
    if (sql.hasRow(id))
        execute(
            sql.update, originalPrompt, optimizedPrompt, type, modelKey, templateId, timestamp, metadata, id);
    else
        execute(
            sql.insert, id, originalPrompt, optimizedPrompt, type, modelKey, templateId, timestamp, metadata);
}

} // namespace

// The import time is taken once per merger, so every configuration inserted by one import gets the
// same creation time.
BackupRecordMerger::BackupRecordMerger(SQLite::Database &db)
    : importTime_(currentTimeMs())
    , apiConfigs_(std::make_unique<TableStatements>(apiConfigStatements(db)))
    , templates_(std::make_unique<TableStatements>(templateStatements(db)))
    , histories_(std::make_unique<TableStatements>(historyStatements(db)))
{ }

BackupRecordMerger::~BackupRecordMerger() = default;

// A list name not matched here is ignored.
void BackupRecordMerger::merge(std::string_view list, const nlohmann::json &record, std::size_t index)
{
    if (list == "apiConfigs")
        mergeApiConfig(*apiConfigs_, RecordReader(record, "apiConfigs", index), importTime_);
    else if (list == "templates")
        mergeTemplate(*templates_, RecordReader(record, "templates", index));
    else if (list == "histories")
        mergeHistory(*histories_, RecordReader(record, "histories", index));
}

namespace {

bool isRecordList(std::string_view key)
{
    return key == "apiConfigs" || key == "templates" || key == "histories";
}

// About how many bytes of the text a record took, for the progress.
qint64 textSizeOf(const Json &record)
{
    // For example, {"id":"ab","n":1} counts (2+2+8) + (1+8+8) = 29, since a value that is not a
    // string counts as 8.
    qint64 size = 0;
    for (auto it = record.begin(); it != record.end(); ++it)
        size += qint64(it.key().size())
            + (it->is_string() ? qint64(it->get_ref<const std::string &>().size()) : 8) + 8;
    return size;
}

} // namespace

BackupSelections mergeBackupText(SQLite::Database &db, const QByteArray &text, const ProgressSpan &progress)
{
    BackupRecordMerger merger(db);
    // Depth 0 is the file's object, 1 its members ("data"), 2 the lists, 3 their records.
    std::string member;
    std::string list;
    bool inList = false;
    std::size_t index = 0;
    qint64 read = 0;
    // The message uses the current list and index, for example "templates[4] must be an object".
    const auto notAnObject = [&] {
        return BackupDataError(
            QStringLiteral("%1[%2] must be an object").arg(QString::fromStdString(list)).arg(index));
    };
    const Json::parser_callback_t merge = [&](int depth, Json::parse_event_t event, Json &parsed) {
        using Event = Json::parse_event_t;
        switch (event) {
        case Event::key:
            // The member name is kept so that an array only counts as a record list when it sits
            // under "data".
            if (depth == 1)
                member = parsed.get<std::string>();
            else if (depth == 2)
                list = parsed.get<std::string>();
            break;
        case Event::array_start:
            // An array standing directly as an element of a record list is an error; arrays nested
            // inside a record sit deeper and pass.
            if (depth == 3 && inList)
                throw notAnObject();
            // Arrays with other names, or arrays outside "data", are kept in the tree and never
            // merged.
            if (depth == 2 && member == "data" && isRecordList(list)) {
                inList = true;
                index = 0;
            }
            break;
        case Event::array_end:
            if (depth == 2)
                inList = false;
            break;
        case Event::value:
            // A plain value standing directly as an element of a record list is also an error.
            if (depth == 3 && inList)
                throw notAnObject();
            break;
        case Event::object_end:
            if (depth == 3 && inList) {
                // index counts records in file order, so an error names the record's position in
                // its list.
                merger.merge(list, parsed, index++);
                read += textSizeOf(parsed);
                // read is a running total, so each report carries the estimated bytes of all
                // records merged so far.
                progress.report(read);
                return false; // merged: not kept
            }
            break;
        default:
            break;
        }
        return true;
    };
    progress.start();
    Json skeleton;
    try {
        // Records are written while the file is being parsed, so any records before a syntax error
        // or a bad record have already been run through the statements.
        skeleton = Json::parse(text.constBegin(), text.constEnd(), merge);
    } catch (const Json::exception &error) {
        // Errors that the JSON library throws are reported as a format error with the library's
        // message.
        throw BackupFormatError(
            QStringLiteral("Invalid backup file format: ") + QString::fromUtf8(error.what()));
    }
    // What is left (version, lists now empty, selections) is checked as a whole backup is.
    ExportData rest = ExportData::fromJson(std::move(skeleton));
    progress.finish();
    // Only the settings selections of the checked remainder are returned.
    return std::move(rest.settings);
}

} // namespace quorvel
