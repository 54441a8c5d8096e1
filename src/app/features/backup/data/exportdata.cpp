/*
 * Converts between backup text and in-memory records in both directions. Reading goes through
 * parse() for the JSON, then fromJson(), which checks the envelope, moves each record object out
 * of the "data" lists and reads the selections. Writing either builds one ordered tree with
 * toJson() or streams text through BackupTextWriter. The writer appends a hand-written header,
 * then opens the lists in listKeys order with openUpTo(), then writes each record reordered by its
 * column list and re-indented. It ends with the settings and closing braces, and checkSize() runs
 * after each record and at the end. BackupSelections keeps key and id pairs in insertion order,
 * with null meaning the selection is cleared.
 */
#include "exportdata.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

namespace quorvel {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Column order of each table; a record's keys are written in this order.
constexpr std::array<std::string_view, 7> apiConfigKeys {
    "id", "name", "apiKey", "baseUrl", "modelId", "isEnabled", "createdAt"};
constexpr std::array<std::string_view, 10> templateKeys {"id", "name", "content", "templateType",
    "description", "author", "version", "isBuiltin", "lastModified", "createdAt"};
constexpr std::array<std::string_view, 8> historyKeys {
    "id", "originalPrompt", "optimizedPrompt", "type", "modelKey", "templateId", "timestamp", "metadata"};

// The record lists of a backup's "data", in the order they are written.
constexpr std::array<std::string_view, 3> listKeys {"apiConfigs", "templates", "histories"};

// Known selection keys, written and read first in this order; any other key in "settings" follows
// them.
constexpr std::array<const char *, 3> selectionKeys {BackupSettingsKeys::selectedApiConfigId,
    BackupSettingsKeys::selectedUserTemplateId, BackupSettingsKeys::selectedSystemTemplateId};

// `take` moves the texts out of `value`; only for values the caller owns and drops afterwards.
OrderedJson ordered(const Json &value, bool take)
{
    // Iterating a nlohmann::json object yields keys in name order, so objects come out
    // name-sorted. Null, discarded and binary values all fall to the default and become null.
    switch (value.type()) {
    case Json::value_t::object: {
        OrderedJson out = OrderedJson::object();
        for (auto it = value.begin(); it != value.end(); ++it)
            out[it.key()] = ordered(it.value(), take);
        return out;
    }
    case Json::value_t::array: {
        OrderedJson out = OrderedJson::array();
        for (const Json &element : value)
            out.push_back(ordered(element, take));
        return out;
    }
    case Json::value_t::string:
        if (take)
            return std::move(const_cast<std::string &>(value.get_ref<const std::string &>()));
        return value.get_ref<const std::string &>();
    case Json::value_t::boolean:
        return value.get<bool>();
    case Json::value_t::number_integer:
        return value.get<std::int64_t>();
    case Json::value_t::number_unsigned:
        // Unsigned values stay unsigned, so a number above the int64 maximum keeps its value.
        return value.get<std::uint64_t>();
    case Json::value_t::number_float:
        return value.get<double>();
    default:
        return nullptr;
    }
}

template <std::size_t N>
OrderedJson orderedRecord(const Json &record, const std::array<std::string_view, N> &keyOrder, bool take)
{
    // A non-object record is passed through unchanged, with no key reordering.
    if (!record.is_object())
        return ordered(record, take);
    OrderedJson out = OrderedJson::object();
    for (const std::string_view key : keyOrder) {
        const auto found = record.find(std::string(key));
        if (found != record.end())
            out[std::string(key)] = ordered(*found, take);
    }
    // Keys of no column (none in a backup we wrote) follow in name order.
    for (auto it = record.begin(); it != record.end(); ++it) {
        // Skips the keys already placed by the column loop, so no key is written twice.
        if (std::find(keyOrder.begin(), keyOrder.end(), it.key()) == keyOrder.end())
            out[it.key()] = ordered(it.value(), take);
    }
    return out;
}

template <std::size_t N>
OrderedJson orderedRecords(const std::vector<Json> &records, const std::array<std::string_view, N> &keyOrder)
{
    OrderedJson out = OrderedJson::array();
    out.get_ref<OrderedJson::array_t &>().reserve(records.size());
    for (const Json &record : records)
        out.push_back(orderedRecord(record, keyOrder, false));
    return out;
}

OrderedJson selectionsJson(const BackupSelections &settings)
{
    OrderedJson json = OrderedJson::object();
    // A cleared selection is written as JSON null, which readSelections() turns back into an empty
    // id.
    for (const auto &entry : settings.entries())
        json[entry.first.toStdString()]
            = entry.second ? OrderedJson(entry.second->toStdString()) : OrderedJson(nullptr);
    return json;
}

std::string dumped(const OrderedJson &value)
{
    // Texts from a backup or a row are valid UTF-8; replace keeps a stray byte from failing the export.
    return value.dump(2, ' ', false, OrderedJson::error_handler_t::replace);
}

/// @brief Appends JSON text to one growing buffer, shifting nested lines to a given depth.
class IndentedWriter {
public:
    explicit IndentedWriter(QByteArray &out)
        : out_(out)
    { }

    void raw(std::string_view text) { out_.append(text.data(), static_cast<qsizetype>(text.size())); }

    /// `text` from dump(2) placed at `indent` spaces: every line after the first is shifted. JSON
    /// text has raw line breaks only between tokens, so this cannot touch a string's content.
    void nested(const std::string &text, int indent)
    {
        std::size_t from = 0;
        // For example, "{\n  \"a\": 1\n}" at indent 6 becomes "{\n        \"a\": 1\n      }". The
        // first line is left as is because the caller already placed it.
        for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', from)) {
            raw(std::string_view(text).substr(from, at + 1 - from));
            out_.append(indent, ' ');
            from = at + 1;
        }
        raw(std::string_view(text).substr(from));
    }

private:
    QByteArray &out_;
};

bool isInt64(const Json &value)
{
    // An unsigned JSON integer counts only up to the int64 maximum; 9223372036854775808 is
    // rejected, and so is any float.
    return value.is_number_integer()
        && !(value.is_number_unsigned()
            && value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max()));
}

QString quoted(const char *key)
{
    return QStringLiteral("\"%1\"").arg(QLatin1String(key));
}

const Json *member(const Json &object, const char *key)
{
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

qint64 optionalInt(const Json &object, const char *key, qint64 fallback)
{
    const Json *value = member(object, key);
    // An absent key and an explicit null both give the fallback; only a present, non-null value is
    // type-checked.
    if (value == nullptr || value->is_null())
        return fallback;
    if (!isInt64(*value))
        throw BackupDataError(quoted(key) + QStringLiteral(" must be an integer"));
    return value->get<qint64>();
}

QString optionalText(const Json &object, const char *key, const QString &fallback)
{
    const Json *value = member(object, key);
    if (value == nullptr || value->is_null())
        return fallback;
    if (!value->is_string())
        throw BackupDataError(quoted(key) + QStringLiteral(" must be a text"));
    return QString::fromStdString(value->get_ref<const std::string &>());
}

// Moves the objects of data[key] out; absent or null is an empty list.
std::vector<Json> takeRecords(Json &data, const char *key)
{
    std::vector<Json> records;
    const auto found = data.find(key);
    if (found == data.end() || found->is_null())
        return records;
    if (!found->is_array())
        throw BackupDataError(QStringLiteral("\"data\".") + quoted(key) + QStringLiteral(" must be a list"));
    auto &elements = found->get_ref<Json::array_t &>();
    records.reserve(elements.size());
    for (std::size_t index = 0; index < elements.size(); ++index) {
        // The message names the list and position, such as "templates[3] must be an object",
        // before any later element is looked at.
        if (!elements[index].is_object())
            throw BackupDataError(
                QStringLiteral("%1[%2] must be an object").arg(QLatin1String(key)).arg(index));
        // Moving leaves a null behind in `data`, which fromJson() owns and drops.
        records.push_back(std::move(elements[index]));
    }
    return records;
}

BackupSelections readSelections(const Json &data)
{
    BackupSelections selections;
    const Json *settings = member(data, "settings");
    if (settings == nullptr || settings->is_null())
        return selections;
    if (!settings->is_object())
        throw BackupDataError(QStringLiteral("\"settings\" must be an object"));
    // Every value is checked before any is added, so add() can call get_ref on each string without
    // another type check.
    for (auto it = settings->begin(); it != settings->end(); ++it) {
        if (!it->is_null() && !it->is_string())
            throw BackupDataError(QStringLiteral("settings \"%1\" must be a text or null")
                                      .arg(QString::fromStdString(it.key())));
    }
    const auto add = [&](const std::string &key) {
        const Json &value = settings->at(key);
        selections.set(QString::fromStdString(key),
            value.is_null()
                ? std::nullopt
                : std::optional<QString>(QString::fromStdString(value.get_ref<const std::string &>())));
    };
    // Known keys are placed first in selectionKeys order; the loop below adds the remaining keys
    // in name order.
    for (const char *key : selectionKeys) {
        if (settings->contains(key))
            add(key);
    }
    for (auto it = settings->begin(); it != settings->end(); ++it) {
        if (std::find_if(
                selectionKeys.begin(), selectionKeys.end(), [&](const char *k) { return it.key() == k; })
            == selectionKeys.end())
            add(it.key());
    }
    return selections;
}

} // namespace

void BackupSelections::set(const QString &key, std::optional<QString> id)
{
    // Setting an existing key overwrites it in place, so a key keeps its first position and never
    // appears twice.
    for (auto &entry : entries_) {
        if (entry.first == key) {
            entry.second = std::move(id);
            return;
        }
    }
    entries_.append({key, std::move(id)});
}

// The outer optional is empty when the key is absent. An inner nullopt means the key is present
// with a null id, which an import stores as a clear.
std::optional<std::optional<QString>> BackupSelections::find(const QString &key) const
{
    for (const auto &entry : entries_) {
        if (entry.first == key)
            return entry.second;
    }
    return std::nullopt;
}

OrderedJson ExportData::toJson() const
{
    // Keys go in the same order BackupTextWriter uses: the three lists, then settings.
    OrderedJson data = OrderedJson::object();
    data["apiConfigs"] = orderedRecords(apiConfigs, apiConfigKeys);
    data["templates"] = orderedRecords(templates, templateKeys);
    data["histories"] = orderedRecords(histories, historyKeys);
    data["settings"] = selectionsJson(settings);

    OrderedJson json = OrderedJson::object();
    json["version"] = version;
    json["appVersion"] = appVersion.toStdString();
    json["exportedAt"] = exportedAt;
    json["data"] = std::move(data);
    return json;
}

BackupTextWriter::BackupTextWriter(
    qint64 version, const QString &appVersion, qint64 exportedAt, qint64 maxBytes)
    : maxBytes_(maxBytes)
{
    IndentedWriter writer(out_);
    // The header is written by hand with the same two-space indentation that dump(2) produces for
    // the nested parts.
    writer.raw("{\n  \"version\": ");
    writer.raw(dumped(version));
    writer.raw(",\n  \"appVersion\": ");
    writer.raw(dumped(appVersion.toStdString()));
    writer.raw(",\n  \"exportedAt\": ");
    writer.raw(dumped(exportedAt));
    writer.raw(",\n  \"data\": {\n");
}

void BackupTextWriter::checkSize() const
{
    // The limit is inclusive, so a text of exactly maxBytes_ passes.
    if (out_.size() <= maxBytes_)
        return;
    // The limit is shown in MiB with one decimal and a trailing ".0" dropped. 52428800 bytes reads
    // "50", and 1572864 bytes reads "1.5".
    QString limit = QString::number(double(maxBytes_) / (1024.0 * 1024.0), 'f', 1);
    if (limit.endsWith(QStringLiteral(".0")))
        limit.chop(2);
    throw BackupTooLargeError(QStringLiteral(
        "the backup would be larger than the %1 MiB an import reads; delete older history first")
                                  .arg(limit));
}

void BackupTextWriter::openUpTo(int list)
{
    IndentedWriter writer(out_);
    // open_ only moves forward, so records must arrive grouped in listKeys order. Each step closes
    // the open list, then opens the next. A list with no records ends as "[]," because empty_ is
    // still true when it closes.
    while (open_ < list) {
        if (open_ >= 0)
            writer.raw(empty_ ? "],\n" : "\n    ],\n");
        ++open_;
        // Reaching listKeys.size() closes the last list without opening another; only finish()
        // asks for that.
        if (open_ == int(listKeys.size()))
            return;
        writer.raw("    \"");
        writer.raw(listKeys[std::size_t(open_)]);
        writer.raw("\": [");
        empty_ = true;
    }
}

void BackupTextWriter::add(std::string_view list, Json record)
{
    // The list's position in listKeys picks both the list to open and the column order of the
    // record.
    const int index = int(std::find(listKeys.begin(), listKeys.end(), list) - listKeys.begin());
    openUpTo(index);
    IndentedWriter writer(out_);
    // The comma goes before every record but a list's first, so no trailing comma is left before
    // the closing bracket.
    writer.raw(empty_ ? "\n      " : ",\n      ");
    empty_ = false;
    const OrderedJson ordered = index == 0 ? orderedRecord(record, apiConfigKeys, true)
        : index == 1                       ? orderedRecord(record, templateKeys, true)
                                           : orderedRecord(record, historyKeys, true);
    // Records sit at six spaces inside a list opened at four, matching what dump(2) would give for
    // the whole tree.
    writer.nested(dumped(ordered), 6);
    // Checking after each record stops an export as soon as the text outgrows the limit, without
    // writing the rest.
    checkSize();
}

QByteArray BackupTextWriter::finish(const BackupSelections &settings)
{
    // Closes whichever list is open; if no record was ever added, all three lists are opened and
    // closed empty here.
    openUpTo(int(listKeys.size()));
    IndentedWriter writer(out_);
    writer.raw("    \"settings\": ");
    writer.nested(dumped(selectionsJson(settings)), 4);
    writer.raw("\n  }\n}");
    checkSize();
    // The buffer is moved out, so the writer holds no text afterwards.
    return std::move(out_);
}

QByteArray ExportData::writeIndented(ExportData data, const ProgressSpan &progress)
{
    // No size limit applies to this path; the largest qint64 value means checkSize() never throws.
    BackupTextWriter writer(
        data.version, data.appVersion, data.exportedAt, std::numeric_limits<qint64>::max());
    qint64 done = 0;
    progress.start();
    for (auto [list, records] : {std::pair {listKeys[0], &data.apiConfigs},
             std::pair {listKeys[1], &data.templates}, std::pair {listKeys[2], &data.histories}}) {
        for (Json &record : *records) {
            writer.add(list, std::move(record)); // released once written
            progress.report(++done);
        }
        *records = {};
    }
    QByteArray text = writer.finish(data.settings);
    progress.finish();
    return text;
}

ExportData ExportData::fromJson(Json json)
{
    // A text that is not an object is a BackupDataError, while a missing "version" or "data" is a
    // BackupFormatError.
    if (!json.is_object())
        throw BackupDataError(QStringLiteral("The backup is not a JSON object"));
    if (!json.contains("version") || !json.contains("data"))
        throw BackupFormatError(QStringLiteral("Invalid backup file format"));

    ExportData result;
    result.version = optionalInt(json, "version", currentVersion);
    result.appVersion = optionalText(json, "appVersion", QStringLiteral("unknown"));
    result.exportedAt = optionalInt(json, "exportedAt", 0);

    // "data" is known to exist here, so operator[] finds it rather than inserting a null.
    Json &data = json["data"];
    if (!data.is_object())
        throw BackupDataError(QStringLiteral("\"data\" must be an object"));
    result.apiConfigs = takeRecords(data, "apiConfigs");
    result.templates = takeRecords(data, "templates");
    result.histories = takeRecords(data, "histories");
    result.settings = readSelections(data);
    return result;
}

Json ExportData::parse(const QByteArray &text)
{
    // The parser rejects ill-formed UTF-8 inside strings and any non-ASCII byte outside them, so
    // a parsed text is valid UTF-8.
    try {
        // A parse failure of any kind is rethrown as BackupFormatError, carrying the parser's own
        // message.
        return Json::parse(text.constBegin(), text.constEnd());
    } catch (const Json::exception &error) {
        throw BackupFormatError(
            QStringLiteral("Invalid backup file format: ") + QString::fromUtf8(error.what()));
    }
}

} // namespace quorvel
