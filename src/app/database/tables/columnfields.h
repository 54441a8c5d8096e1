/*
 * Each helper walks a tuple of ColumnField entries with a fold expression, visiting fields in
 * tuple order, and reaches the data through the entry's member pointers into the row and its
 * companion. Reads come from a statement column by SQL name or from a JSON object by key. Writes
 * go from a row to JSON, or from a companion to a list of present column values. Only QString and
 * bool get their own branches; any other field type is handled as an integer.
 */
#pragma once

// Shared by the table sources only: one list of column fields per table drives the JSON form,
// reading a statement row and building writes, so the four tables cannot drift apart.

#include "error/appexception.h"
#include "sqlrows.h"

#include <nlohmann/json.hpp>
#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Statement.h>

#include <limits>
#include <optional>
#include <tuple>

namespace quorvel::detail {

// Whether checkRequired() refuses a companion that lacks the field.
enum class Insert { required, optional };

/// @brief A column: its SQL name, its record field (also the JSON key) and whether an insert needs it.
template <class Row, class Companion, class T> struct ColumnField {
    const char *column;
    const char *key;
    T Row::*rowMember;
    // Points at the companion's optional twin of rowMember; both carry the same T.
    std::optional<T> Companion::*companionMember;
    Insert insert;
};

// Text is built from the byte count rather than from a terminating zero. A NULL column reads as
// empty text, false or 0.
template <class T> T readColumn(const SQLite::Column &column)
{
    if constexpr (std::is_same_v<T, QString>)
        return QString::fromUtf8(column.getText(), column.getBytes());
    else if constexpr (std::is_same_v<T, bool>)
        return column.getInt() != 0;
    else
        return static_cast<qint64>(column.getInt64());
}

template <class T> nlohmann::ordered_json jsonValue(const T &value)
{
    if constexpr (std::is_same_v<T, QString>)
        return value.toStdString();
    else
        return value;
}

// No value is coerced: "1" or 1 is refused for a bool, and 1.5 or 2.0 for an integer. An unsigned
// value above the qint64 maximum, e.g. 9223372036854775808, is refused because it would not fit in
// qint64. Negative integers are held as signed values and pass.
template <class T> T fromJsonValue(const nlohmann::json &json, const char *record, const char *key)
{
    const auto wrongType = [&](const char *expected) {
        return InvalidDataError(QStringLiteral("%1: \"%2\" must be %3")
                                    .arg(QLatin1String(record), QLatin1String(key), QLatin1String(expected)));
    };
    const auto found = json.find(key);
    if (found == json.end())
        throw InvalidDataError(
            QStringLiteral("%1: missing \"%2\"").arg(QLatin1String(record), QLatin1String(key)));
    const nlohmann::json &value = *found;
    if constexpr (std::is_same_v<T, QString>) {
        if (!value.is_string())
            throw wrongType("a string");
        return QString::fromStdString(value.get<std::string>());
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean())
            throw wrongType("true or false");
        return value.get<bool>();
    } else {
        if (!value.is_number_integer()
            || (value.is_number_unsigned()
                && value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max())))
            throw wrongType("an integer");
        return value.get<qint64>();
    }
}

// Keys come out in tuple order because the result is ordered_json; QString values are written as
// UTF-8 strings.
template <class Row, class Fields> nlohmann::ordered_json rowToJson(const Row &row, const Fields &fields)
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    std::apply(
        [&](const auto &...field) { ((json[field.key] = jsonValue(row.*(field.rowMember))), ...); }, fields);
    return json;
}

template <class Row, class Fields>
Row rowFromJson(const nlohmann::json &json, const Fields &fields, const char *record)
{
    // Checked first, so every later message concerns a key. Fields are read in tuple order and the
    // first missing or mistyped key throws, so the error names that key and no partial row is
    // returned.
    if (!json.is_object())
        throw InvalidDataError(QStringLiteral("%1: expected a JSON object").arg(QLatin1String(record)));
    Row row;
    std::apply(
        [&](const auto &...field) {
            ((row.*(field.rowMember) = fromJsonValue<std::remove_cvref_t<decltype(row.*(field.rowMember))>>(
                  json, record, field.key)),
                ...);
        },
        fields);
    return row;
}

// Columns are fetched by name, so the query may select them in any order but must include every
// field's column; SQLiteCpp throws for an unknown column name.
template <class Row, class Fields> Row rowFromStatement(SQLite::Statement &statement, const Fields &fields)
{
    Row row;
    std::apply(
        [&](const auto &...field) {
            ((row.*(field.rowMember) = readColumn<std::remove_cvref_t<decltype(row.*(field.rowMember))>>(
                  statement.getColumn(field.column))),
                ...);
        },
        fields);
    return row;
}

// Every companion field ends up present, copied from the row.
template <class Companion, class Row, class Fields>
Companion companionOf(const Row &row, const Fields &fields)
{
    Companion companion;
    std::apply(
        [&](const auto &...field) { ((companion.*(field.companionMember) = row.*(field.rowMember)), ...); },
        fields);
    return companion;
}

// Absent fields are skipped and present ones keep tuple order. For example
// ApiConfigsCompanion::insert("a", "n", "k") yields three values: id, name and api_key. The
// reserve uses the upper bound of one value per field.
template <class Companion, class Fields>
std::vector<ColumnValue> presentColumns(const Companion &companion, const Fields &fields)
{
    std::vector<ColumnValue> values;
    values.reserve(std::tuple_size_v<Fields>);
    std::apply(
        [&](const auto &...field) {
            ((companion.*(field.companionMember)
                     ? values.push_back({field.column, toSqlValue(*(companion.*(field.companionMember)))})
                     : void()),
                ...);
        },
        fields);
    return values;
}

/// Throws InvalidDataError naming the first required field the companion lacks.
template <class Companion, class Fields>
void checkRequired(const Companion &companion, const Fields &fields, const char *table)
{
    // The missing == nullptr test keeps the first hit, so a companion lacking both name and apiKey
    // gets a message naming name. The message uses the record key, e.g. apiKey, not the SQL column
    // name.
    const char *missing = nullptr;
    std::apply(
        [&](const auto &...field) {
            ((missing == nullptr && field.insert == Insert::required && !(companion.*(field.companionMember))
                     ? void(missing = field.key)
                     : void()),
                ...);
        },
        fields);
    if (missing != nullptr)
        throw InvalidDataError(QStringLiteral("The field %1 is required for an insert into %2")
                                   .arg(QLatin1String(missing), QLatin1String(table)));
}

} // namespace quorvel::detail
