/*
 * Implements PromptTemplate's conversions to and from JSON, SQLite statement rows and companions,
 * and its insert and insert-or-replace paths. All are driven by one field tuple handed to the
 * shared detail templates. insertRow() fills nothing in, so both timestamps must come from the
 * caller; DefaultTemplates supplies them from one clock reading.
 */
#include "prompttemplate.h"

#include "columnfields.h"

namespace quorvel {

namespace {

using detail::Insert;
template <class T> using Field = detail::ColumnField<PromptTemplate, PromptTemplatesCompanion, T>;
using R = PromptTemplate;
using C = PromptTemplatesCompanion;

// Required are id, name, content, template_type, last_modified and created_at. Description,
// author, version and is_builtin may be absent and are then left out of the insert.
constexpr auto fields = std::make_tuple(Field<QString> {"id", "id", &R::id, &C::id, Insert::required},
    Field<QString> {"name", "name", &R::name, &C::name, Insert::required},
    Field<QString> {"content", "content", &R::content, &C::content, Insert::required},
    Field<QString> {"template_type", "templateType", &R::templateType, &C::templateType, Insert::required},
    Field<QString> {"description", "description", &R::description, &C::description, Insert::optional},
    Field<QString> {"author", "author", &R::author, &C::author, Insert::optional},
    Field<QString> {"version", "version", &R::version, &C::version, Insert::optional},
    Field<bool> {"is_builtin", "isBuiltin", &R::isBuiltin, &C::isBuiltin, Insert::optional},
    Field<qint64> {"last_modified", "lastModified", &R::lastModified, &C::lastModified, Insert::required},
    Field<qint64> {"created_at", "createdAt", &R::createdAt, &C::createdAt, Insert::required});

} // namespace

nlohmann::ordered_json PromptTemplate::toJson() const
{
    return detail::rowToJson(*this, fields);
}

PromptTemplate PromptTemplate::fromJson(const nlohmann::json &json)
{
    return detail::rowFromJson<PromptTemplate>(json, fields, "PromptTemplate");
}

PromptTemplate PromptTemplate::fromStatement(SQLite::Statement &statement)
{
    return detail::rowFromStatement<PromptTemplate>(statement, fields);
}

PromptTemplatesCompanion PromptTemplate::toCompanion() const
{
    return detail::companionOf<PromptTemplatesCompanion>(*this, fields);
}

// The parameters put the two timestamps before the optional fields. The braced list follows the
// companion's member order instead, so lastModified and createdAt come last there.
PromptTemplatesCompanion PromptTemplatesCompanion::insert(QString id, QString name, QString content,
    QString templateType, qint64 lastModified, qint64 createdAt, std::optional<QString> description,
    std::optional<QString> author, std::optional<QString> version, std::optional<bool> isBuiltin)
{
    return {std::move(id), std::move(name), std::move(content), std::move(templateType),
        std::move(description), std::move(author), std::move(version), isBuiltin, lastModified, createdAt};
}

std::vector<ColumnValue> PromptTemplatesCompanion::presentColumns() const
{
    return detail::presentColumns(*this, fields);
}

void insertRow(SQLite::Database &db, const PromptTemplatesCompanion &row)
{
    detail::checkRequired(row, fields, PromptTemplate::tableName);
    // No time is filled in; the checked companion is written as it is.
    detail::insertColumns(db, PromptTemplate::tableName, row.presentColumns(), false);
}

void insertOrReplaceRow(SQLite::Database &db, const PromptTemplate &row)
{
    detail::insertColumns(db, PromptTemplate::tableName, row.toCompanion().presentColumns(), true);
}

} // namespace quorvel
