/*
 * Implements OptimizationHistory's conversions to and from JSON, SQLite statement rows and
 * companions, and its two write paths. Each passes one field tuple to the shared detail templates.
 * Unlike the config tables, insertRow() fills in no time. The caller must supply timestamp, since
 * it is required.
 */
#include "optimizationhistory.h"

#include "columnfields.h"

namespace quorvel {

namespace {

using detail::Insert;
template <class T> using Field = detail::ColumnField<OptimizationHistory, OptimizationHistoriesCompanion, T>;
using R = OptimizationHistory;
using C = OptimizationHistoriesCompanion;

// Every column except metadata is required for an insert, timestamp included. Tuple order is the
// JSON key order and the write order.
constexpr auto fields = std::make_tuple(Field<QString> {"id", "id", &R::id, &C::id, Insert::required},
    Field<QString> {
        "original_prompt", "originalPrompt", &R::originalPrompt, &C::originalPrompt, Insert::required},
    Field<QString> {
        "optimized_prompt", "optimizedPrompt", &R::optimizedPrompt, &C::optimizedPrompt, Insert::required},
    Field<QString> {"type", "type", &R::type, &C::type, Insert::required},
    Field<QString> {"model_key", "modelKey", &R::modelKey, &C::modelKey, Insert::required},
    Field<QString> {"template_id", "templateId", &R::templateId, &C::templateId, Insert::required},
    Field<qint64> {"timestamp", "timestamp", &R::timestamp, &C::timestamp, Insert::required},
    Field<QString> {"metadata", "metadata", &R::metadata, &C::metadata, Insert::optional});

} // namespace

nlohmann::ordered_json OptimizationHistory::toJson() const
{
    return detail::rowToJson(*this, fields);
}

OptimizationHistory OptimizationHistory::fromJson(const nlohmann::json &json)
{
    return detail::rowFromJson<OptimizationHistory>(json, fields, "OptimizationHistory");
}

OptimizationHistory OptimizationHistory::fromStatement(SQLite::Statement &statement)
{
    return detail::rowFromStatement<OptimizationHistory>(statement, fields);
}

OptimizationHistoriesCompanion OptimizationHistory::toCompanion() const
{
    return detail::companionOf<OptimizationHistoriesCompanion>(*this, fields);
}

// Only metadata may be absent; an empty QString passed here is still present and gets written.
OptimizationHistoriesCompanion OptimizationHistoriesCompanion::insert(QString id, QString originalPrompt,
    QString optimizedPrompt, QString type, QString modelKey, QString templateId, qint64 timestamp,
    std::optional<QString> metadata)
{
    return {std::move(id), std::move(originalPrompt), std::move(optimizedPrompt), std::move(type),
        std::move(modelKey), std::move(templateId), timestamp, std::move(metadata)};
}

std::vector<ColumnValue> OptimizationHistoriesCompanion::presentColumns() const
{
    return detail::presentColumns(*this, fields);
}

void insertRow(SQLite::Database &db, const OptimizationHistoriesCompanion &row)
{
    detail::checkRequired(row, fields, OptimizationHistory::tableName);
    // Nothing is defaulted here; the companion is written exactly as validated.
    detail::insertColumns(db, OptimizationHistory::tableName, row.presentColumns(), false);
}

// All eight columns are written, metadata included even when it is empty.
void insertOrReplaceRow(SQLite::Database &db, const OptimizationHistory &row)
{
    detail::insertColumns(db, OptimizationHistory::tableName, row.toCompanion().presentColumns(), true);
}

} // namespace quorvel
