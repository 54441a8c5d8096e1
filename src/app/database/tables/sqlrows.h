#pragma once

#include <QString>

#include <functional>
#include <type_traits>
#include <variant>
#include <vector>

namespace SQLite {
class Database;
class Statement;
} // namespace SQLite

namespace quorvel {

/// A value bound to a statement parameter. Booleans are stored as 0 and 1.
using SqlValue = std::variant<qint64, double, QString>;
using SqlValues = std::vector<SqlValue>;

template <class T> [[nodiscard]] SqlValue toSqlValue(const T &value)
{
    if constexpr (std::is_same_v<T, SqlValue>)
        return value;
    else if constexpr (std::is_same_v<T, bool>)
        return qint64 {value ? 1 : 0};
    else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
        return static_cast<qint64>(value);
    else if constexpr (std::is_floating_point_v<T>)
        return static_cast<double>(value);
    else
        return QString(value);
}

/// @brief One column of a write: its SQL name and the value to store.
struct ColumnValue {
    const char *column;
    SqlValue value;
};

namespace detail {

// Statements are built from table and column names of our own and `?` parameters; `condition`
// and `tail` are SQL written by the caller that uses positional `?` for every value.
void insertColumns(
    SQLite::Database &db, const char *table, const std::vector<ColumnValue> &values, bool replace);
int updateColumns(SQLite::Database &db, const char *table, const std::vector<ColumnValue> &values,
    const QString &condition, const SqlValues &bindings);
int deleteWhere(SQLite::Database &db, const char *table, const QString &condition, const SqlValues &bindings);
void selectEach(SQLite::Database &db, const char *table, const QString &tail, const SqlValues &bindings,
    const std::function<void(SQLite::Statement &)> &onRow, const char *columns = "*");

} // namespace detail

/// Rows of `Row`'s table: `SELECT * FROM table <whereAndOrderSql>`, e.g.
/// `selectRows<ApiConfig>(db, "WHERE is_enabled = ? ORDER BY created_at", true)`.
template <class Row, class... Bindings>
[[nodiscard]] std::vector<Row> selectRows(
    SQLite::Database &db, const QString &whereAndOrderSql = {}, const Bindings &...bindings)
{
    std::vector<Row> rows;
    detail::selectEach(db, Row::tableName, whereAndOrderSql, SqlValues {toSqlValue(bindings)...},
        [&rows](SQLite::Statement &statement) { rows.push_back(Row::fromStatement(statement)); });
    return rows;
}

/// Writes the fields `companion` holds into the rows matching `condition` (all rows when empty);
/// returns how many rows changed. A companion without fields changes nothing.
template <class Companion, class... Bindings>
int updateRows(
    SQLite::Database &db, const Companion &companion, const QString &condition, const Bindings &...bindings)
{
    return detail::updateColumns(db, Companion::Row::tableName, companion.presentColumns(), condition,
        SqlValues {toSqlValue(bindings)...});
}

/// Deletes the rows matching `condition` (all rows when empty); returns how many were deleted.
template <class Row, class... Bindings>
int deleteRows(SQLite::Database &db, const QString &condition, const Bindings &...bindings)
{
    return detail::deleteWhere(db, Row::tableName, condition, SqlValues {toSqlValue(bindings)...});
}

} // namespace quorvel
