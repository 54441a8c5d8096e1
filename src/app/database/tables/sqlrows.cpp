/*
 * Builds INSERT, UPDATE, DELETE and SELECT statements from table and column names and positional
 * parameters, and binds every value through bindValue instead of splicing it into the SQL.
 * Parameters are numbered from 1; each function binds its own column values first and the caller's
 * bindings after, so a condition's ? markers take the numbers that follow the SET list. A blank
 * condition drops the WHERE clause and so reaches every row.
 */
#include "sqlrows.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <string>

namespace quorvel::detail {

namespace {

// Binds one variant to a 1-based parameter: text as UTF-8 from toStdString, integers through an
// int64_t cast so the 64-bit bind overload is picked, and doubles as they are.
void bindValue(SQLite::Statement &statement, int index, const SqlValue &value)
{
    std::visit(
        [&](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, QString>)
                statement.bind(index, v.toStdString());
            else if constexpr (std::is_same_v<T, qint64>)
                statement.bind(index, static_cast<int64_t>(v));
            else
                statement.bind(index, v);
        },
        value);
}

// Binds the values at first, first+1 and so on, and returns the next free index; with first 3 and
// two values it binds 3 and 4 and returns 5.
int bindAll(SQLite::Statement &statement, int first, const SqlValues &values)
{
    int index = first;
    for (const SqlValue &value : values)
        bindValue(statement, index++, value);
    return index;
}

// Wraps a name in double quotes as an SQL identifier, so prompt_templates becomes
// "prompt_templates".
std::string quoted(const char *name)
{
    return std::string("\"") + name + '"';
}

// A condition that is empty or only spaces gives no WHERE clause, so the statement applies to all
// rows.
std::string whereClause(const QString &condition)
{
    return condition.trimmed().isEmpty() ? std::string() : " WHERE " + condition.toStdString();
}

} // namespace

void insertColumns(
    SQLite::Database &db, const char *table, const std::vector<ColumnValue> &values, bool replace)
{
    std::string names;
    std::string parameters;
    for (const ColumnValue &value : values) {
        if (!names.empty()) {
            names += ", ";
            parameters += ", ";
        }
        names += quoted(value.column);
        parameters += '?';
    }
    // No columns give INSERT INTO "t" DEFAULT VALUES; columns id and name give INSERT INTO "t"
    // ("id", "name") VALUES (?, ?).
    const std::string sql = std::string(replace ? "INSERT OR REPLACE INTO " : "INSERT INTO ") + quoted(table)
        + (values.empty() ? std::string(" DEFAULT VALUES") : " (" + names + ") VALUES (" + parameters + ")");
    SQLite::Statement statement(db, sql);
    int index = 1;
    for (const ColumnValue &value : values)
        bindValue(statement, index++, value.value);
    statement.exec();
}

int updateColumns(SQLite::Database &db, const char *table, const std::vector<ColumnValue> &values,
    const QString &condition, const SqlValues &bindings)
{
    // An empty companion returns 0 without preparing a statement, since a SET with no assignments
    // is not valid SQL.
    if (values.empty())
        return 0;
    std::string assignments;
    for (const ColumnValue &value : values) {
        if (!assignments.empty())
            assignments += ", ";
        assignments += quoted(value.column) + " = ?";
    }
    SQLite::Statement statement(
        db, "UPDATE " + quoted(table) + " SET " + assignments + whereClause(condition));
    int index = 1;
    for (const ColumnValue &value : values)
        bindValue(statement, index++, value.value);
    bindAll(statement, index, bindings);
    return statement.exec();
}

int deleteWhere(SQLite::Database &db, const char *table, const QString &condition, const SqlValues &bindings)
{
    SQLite::Statement statement(db, "DELETE FROM " + quoted(table) + whereClause(condition));
    bindAll(statement, 1, bindings);
    return statement.exec();
}

void selectEach(SQLite::Database &db, const char *table, const QString &tail, const SqlValues &bindings,
    const std::function<void(SQLite::Statement &)> &onRow, const char *columns)
{
    std::string sql = std::string("SELECT ") + columns + " FROM " + quoted(table);
    if (!tail.trimmed().isEmpty())
        sql += ' ' + tail.toStdString();
    SQLite::Statement statement(db, sql);
    bindAll(statement, 1, bindings);
    while (statement.executeStep())
        onRow(statement);
}

} // namespace quorvel::detail
