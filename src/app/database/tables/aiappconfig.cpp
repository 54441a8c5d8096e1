/*
 * Implements AIAppConfig's conversions to and from JSON, SQLite statement rows and companions,
 * plus its two write paths. All of them hand one field tuple to the shared detail templates.
 * insertRow() validates and fills createdAt before writing; insertOrReplaceRow() writes a full row
 * as it is.
 */
#include "aiappconfig.h"

#include "columnfields.h"
#include "connection/databaseclock.h"

namespace quorvel {

namespace {

using detail::Insert;
template <class T> using Field = detail::ColumnField<AIAppConfig, AIAppConfigsCompanion, T>;
using R = AIAppConfig;
using C = AIAppConfigsCompanion;

// id, name, scheme and iconPath are required for an insert; the rest may be absent. Tuple order
// sets both the JSON key order and the column order of each write. The first string of each entry
// must match the table's column name.
constexpr auto fields = std::make_tuple(Field<QString> {"id", "id", &R::id, &C::id, Insert::required},
    Field<QString> {"name", "name", &R::name, &C::name, Insert::required},
    Field<QString> {"scheme", "scheme", &R::scheme, &C::scheme, Insert::required},
    Field<QString> {"icon_path", "iconPath", &R::iconPath, &C::iconPath, Insert::required},
    Field<bool> {"is_enabled", "isEnabled", &R::isEnabled, &C::isEnabled, Insert::optional},
    Field<qint64> {"position", "position", &R::position, &C::position, Insert::optional},
    Field<bool> {"is_builtin", "isBuiltin", &R::isBuiltin, &C::isBuiltin, Insert::optional},
    Field<qint64> {"created_at", "createdAt", &R::createdAt, &C::createdAt, Insert::optional});

} // namespace

nlohmann::ordered_json AIAppConfig::toJson() const
{
    return detail::rowToJson(*this, fields);
}

AIAppConfig AIAppConfig::fromJson(const nlohmann::json &json)
{
    return detail::rowFromJson<AIAppConfig>(json, fields, "AIAppConfig");
}

AIAppConfig AIAppConfig::fromStatement(SQLite::Statement &statement)
{
    return detail::rowFromStatement<AIAppConfig>(statement, fields);
}

AIAppConfigsCompanion AIAppConfig::toCompanion() const
{
    return detail::companionOf<AIAppConfigsCompanion>(*this, fields);
}

AIAppConfigsCompanion AIAppConfigsCompanion::insert(QString id, QString name, QString scheme,
    QString iconPath, std::optional<bool> isEnabled, std::optional<qint64> position,
    std::optional<bool> isBuiltin, std::optional<qint64> createdAt)
{
    return {std::move(id), std::move(name), std::move(scheme), std::move(iconPath), isEnabled, position,
        isBuiltin, createdAt};
}

std::vector<ColumnValue> AIAppConfigsCompanion::presentColumns() const
{
    return detail::presentColumns(*this, fields);
}

void insertRow(SQLite::Database &db, const AIAppConfigsCompanion &row)
{
    detail::checkRequired(row, fields, AIAppConfig::tableName);
    // row is const, so the clock value goes into a copy; the required check above has already run
    // on the caller's companion.
    AIAppConfigsCompanion filled = row;
    if (!filled.createdAt)
        filled.createdAt = currentTimeMs();
    detail::insertColumns(db, AIAppConfig::tableName, filled.presentColumns(), false);
}

// toCompanion() sets every field, so all eight columns are written and no required check is
// needed.
void insertOrReplaceRow(SQLite::Database &db, const AIAppConfig &row)
{
    detail::insertColumns(db, AIAppConfig::tableName, row.toCompanion().presentColumns(), true);
}

} // namespace quorvel
