/*
 * Implements ApiConfig's conversions to and from JSON, SQLite statement rows and companions, and
 * its insert and insert-or-replace paths. All of them go through one field tuple passed to the
 * shared detail templates. apiKey is written and read as whatever text it holds; no encryption or
 * decryption happens here.
 */
#include "apiconfig.h"

#include "columnfields.h"
#include "connection/databaseclock.h"

namespace quorvel {

namespace {

using detail::Insert;
template <class T> using Field = detail::ColumnField<ApiConfig, ApiConfigsCompanion, T>;

// Only id, name and api_key are required; base_url, model_id, is_enabled and created_at may be
// absent. The tuple order is both the JSON key order and the column order written.
constexpr auto fields = std::make_tuple(
    Field<QString> {"id", "id", &ApiConfig::id, &ApiConfigsCompanion::id, Insert::required},
    Field<QString> {"name", "name", &ApiConfig::name, &ApiConfigsCompanion::name, Insert::required},
    Field<QString> {"api_key", "apiKey", &ApiConfig::apiKey, &ApiConfigsCompanion::apiKey, Insert::required},
    Field<QString> {
        "base_url", "baseUrl", &ApiConfig::baseUrl, &ApiConfigsCompanion::baseUrl, Insert::optional},
    Field<QString> {
        "model_id", "modelId", &ApiConfig::modelId, &ApiConfigsCompanion::modelId, Insert::optional},
    Field<bool> {
        "is_enabled", "isEnabled", &ApiConfig::isEnabled, &ApiConfigsCompanion::isEnabled, Insert::optional},
    Field<qint64> {
        "created_at", "createdAt", &ApiConfig::createdAt, &ApiConfigsCompanion::createdAt, Insert::optional});

} // namespace

nlohmann::ordered_json ApiConfig::toJson() const
{
    return detail::rowToJson(*this, fields);
}

ApiConfig ApiConfig::fromJson(const nlohmann::json &json)
{
    return detail::rowFromJson<ApiConfig>(json, fields, "ApiConfig");
}

ApiConfig ApiConfig::fromStatement(SQLite::Statement &statement)
{
    return detail::rowFromStatement<ApiConfig>(statement, fields);
}

ApiConfigsCompanion ApiConfig::toCompanion() const
{
    return detail::companionOf<ApiConfigsCompanion>(*this, fields);
}

ApiConfigsCompanion ApiConfigsCompanion::insert(QString id, QString name, QString apiKey,
    std::optional<QString> baseUrl, std::optional<QString> modelId, std::optional<bool> isEnabled,
    std::optional<qint64> createdAt)
{
    return {std::move(id), std::move(name), std::move(apiKey), std::move(baseUrl), std::move(modelId),
        isEnabled, createdAt};
}

std::vector<ColumnValue> ApiConfigsCompanion::presentColumns() const
{
    return detail::presentColumns(*this, fields);
}

void insertRow(SQLite::Database &db, const ApiConfigsCompanion &row)
{
    // Validation runs before the copy and the clock read, so a refused companion never reads the
    // clock.
    detail::checkRequired(row, fields, ApiConfig::tableName);
    ApiConfigsCompanion filled = row;
    // The column default covers raw inserts; filling it here makes the companion path use the
    // connection's clock.
    if (!filled.createdAt)
        filled.createdAt = currentTimeMs();
    detail::insertColumns(db, ApiConfig::tableName, filled.presentColumns(), false);
}

void insertOrReplaceRow(SQLite::Database &db, const ApiConfig &row)
{
    // This differs from insertRow() only in the final true and in the absent required check, which
    // is not needed since every field is present.
    detail::insertColumns(db, ApiConfig::tableName, row.toCompanion().presentColumns(), true);
}

} // namespace quorvel
