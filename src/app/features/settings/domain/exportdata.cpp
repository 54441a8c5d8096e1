/*
 * Converts a backup between its JSON form and ExportData. Writing goes through toJson, which
 * rebuilds each record as an ordered JSON object with the table's columns first, so the file's key
 * order is stable. Reading goes parse then fromJson: parse turns syntax errors into
 * BackupFormatError, and fromJson checks each field's type, moves record objects out of the parsed
 * document instead of copying them, and throws BackupDataError at the first mismatch. Selections
 * keep their insertion order, with the known keys first.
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
constexpr std::array<std::string_view, 10> templateKeys {"id", "name", "content", "templateType", "description",
    "author", "version", "isBuiltin", "lastModified", "createdAt"};
constexpr std::array<std::string_view, 8> historyKeys {
    "id", "originalPrompt", "optimizedPrompt", "type", "modelKey", "templateId", "timestamp", "metadata"};

constexpr std::array<const char *, 3> selectionKeys {BackupSettingsKeys::selectedApiConfigId,
    BackupSettingsKeys::selectedUserTemplateId, BackupSettingsKeys::selectedSystemTemplateId};

// Rebuilds an unordered JSON value as an ordered one, recursively; object keys come out in the
// sorted order the unordered type iterates in, and types not listed, null among them, become null.
OrderedJson ordered(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::object: {
        OrderedJson out = OrderedJson::object();
        for (auto it = value.begin(); it != value.end(); ++it)
            out[it.key()] = ordered(it.value());
        return out;
    }
    case Json::value_t::array: {
        OrderedJson out = OrderedJson::array();
        for (const Json &element : value)
            out.push_back(ordered(element));
        return out;
    }
    case Json::value_t::string:
        return value.get_ref<const std::string &>();
    case Json::value_t::boolean:
        return value.get<bool>();
    case Json::value_t::number_integer:
        return value.get<std::int64_t>();
    case Json::value_t::number_unsigned:
        return value.get<std::uint64_t>();
    case Json::value_t::number_float:
        return value.get<double>();
    default:
        return nullptr;
    }
}

template <std::size_t N>
OrderedJson orderedRecord(const Json &record, const std::array<std::string_view, N> &keyOrder)
{
    // A record that is not an object is converted as a whole, with no key ordering.
    if (!record.is_object())
        return ordered(record);
    OrderedJson out = OrderedJson::object();
    // Example: an API record with keys baseUrl, id and name comes out as id, name, baseUrl,
    // following apiConfigKeys.
    for (const std::string_view key : keyOrder) {
        const auto found = record.find(std::string(key));
        if (found != record.end())
            out[std::string(key)] = ordered(*found);
    }
    // Keys of no column (none in a backup we wrote) follow in name order.
    for (auto it = record.begin(); it != record.end(); ++it) {
        if (std::find(keyOrder.begin(), keyOrder.end(), it.key()) == keyOrder.end())
            out[it.key()] = ordered(it.value());
    }
    return out;
}

template <std::size_t N>
OrderedJson orderedRecords(const std::vector<Json> &records, const std::array<std::string_view, N> &keyOrder)
{
    OrderedJson out = OrderedJson::array();
    out.get_ref<OrderedJson::array_t &>().reserve(records.size());
    for (const Json &record : records)
        out.push_back(orderedRecord(record, keyOrder));
    return out;
}

// True for any integer that fits qint64: a signed value always does, an unsigned one only up to
// 9223372036854775807, so 2^63 is rejected.
bool isInt64(const Json &value)
{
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
    // Null when the key is absent; the pointer points into object and is valid only as long as
    // object is.
    return found == object.end() ? nullptr : &*found;
}

qint64 optionalInt(const Json &object, const char *key, qint64 fallback)
{
    const Json *value = member(object, key);
    // Absent and null both give the fallback; any other non-integer, such as the float 1.0 or a
    // string, throws.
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
    // The index in the message is zero-based: a string as the third templates entry reports
    // templates[2].
    for (std::size_t index = 0; index < elements.size(); ++index) {
        if (!elements[index].is_object())
            throw BackupDataError(
                QStringLiteral("%1[%2] must be an object").arg(QLatin1String(key)).arg(index));
        // Moving leaves a null in the parsed document, so those elements must not be read from
        // data again.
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
    for (auto it = settings->begin(); it != settings->end(); ++it) {
        // Every value is checked here first, so add below can read a non-null value as a string
        // without checking its type.
        if (!it->is_null() && !it->is_string())
            throw BackupDataError(QStringLiteral("settings \"%1\" must be a text or null")
                                      .arg(QString::fromStdString(it.key())));
    }
    const auto add = [&](const std::string &key) {
        const Json &value = settings->at(key);
        selections.set(QString::fromStdString(key),
            value.is_null() ? std::nullopt
                            : std::optional<QString>(QString::fromStdString(value.get_ref<const std::string &>())));
    };
    // The three known selection keys go first in their fixed order, then every other key in the
    // settings object's iteration order; each key is added once, so the file's own key order does
    // not matter.
    for (const char *key : selectionKeys) {
        if (settings->contains(key))
            add(key);
    }
    for (auto it = settings->begin(); it != settings->end(); ++it) {
        if (std::find_if(selectionKeys.begin(), selectionKeys.end(), [&](const char *k) { return it.key() == k; })
            == selectionKeys.end())
            add(it.key());
    }
    return selections;
}

} // namespace

// An existing key gets its value replaced in place and keeps its position; a new key is appended,
// so the order is that of first insertion.
void BackupSelections::set(const QString &key, std::optional<QString> id)
{
    for (auto &entry : entries_) {
        if (entry.first == key) {
            entry.second = std::move(id);
            return;
        }
    }
    entries_.append({key, std::move(id)});
}

// The outer optional says whether the key exists, the inner one whether it holds an id: an absent
// key gives nullopt, while a key stored as null gives an engaged optional holding nullopt.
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
    OrderedJson settingsJson = OrderedJson::object();
    for (const auto &entry : settings.entries()) {
        // A selection without an id is written as JSON null, which readSelections reads back as a
        // selection without an id.
        settingsJson[entry.first.toStdString()]
            = entry.second ? OrderedJson(entry.second->toStdString()) : OrderedJson(nullptr);
    }
    OrderedJson data = OrderedJson::object();
    data["apiConfigs"] = orderedRecords(apiConfigs, apiConfigKeys);
    data["templates"] = orderedRecords(templates, templateKeys);
    data["histories"] = orderedRecords(histories, historyKeys);
    data["settings"] = std::move(settingsJson);

    OrderedJson json = OrderedJson::object();
    json["version"] = version;
    json["appVersion"] = appVersion.toStdString();
    json["exportedAt"] = exportedAt;
    json["data"] = std::move(data);
    return json;
}

ExportData ExportData::fromJson(Json json)
{
    if (!json.is_object())
        throw BackupDataError(QStringLiteral("The backup is not a JSON object"));
    // A missing version or data is a format error; a value of the wrong type is a data error
    // further down.
    if (!json.contains("version") || !json.contains("data"))
        throw BackupFormatError(QStringLiteral("Invalid backup file format"));

    ExportData result;
    // A null version falls back to currentVersion; the value read is not compared against it here.
    result.version = optionalInt(json, "version", currentVersion);
    result.appVersion = optionalText(json, "appVersion", QStringLiteral("unknown"));
    result.exportedAt = optionalInt(json, "exportedAt", 0);

    // json is owned by value, so the record lists can be moved out of it.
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
        return Json::parse(text.constBegin(), text.constEnd());
    } catch (const Json::exception &error) {
        throw BackupFormatError(QStringLiteral("Invalid backup file format: ") + QString::fromUtf8(error.what()));
    }
}

} // namespace quorvel
