#pragma once

#include "schema.h"
#include "sqlrows.h"

#include <nlohmann/json_fwd.hpp>
#include <QString>

#include <optional>

namespace quorvel {

struct OptimizationHistoriesCompanion;

/// @brief A row of "optimization_histories": one finished optimization; `metadata` is a JSON object text.
struct OptimizationHistory {
    static constexpr const char *tableName = schema::optimizationHistoriesTable;

    QString id;
    QString originalPrompt;
    QString optimizedPrompt;
    QString type;
    QString modelKey;
    QString templateId;
    qint64 timestamp = 0;
    QString metadata;

    bool operator==(const OptimizationHistory &) const = default;

    [[nodiscard]] nlohmann::ordered_json toJson() const;
    /// Throws InvalidDataError naming the key that is missing or of the wrong type.
    [[nodiscard]] static OptimizationHistory fromJson(const nlohmann::json &json);
    [[nodiscard]] static OptimizationHistory fromStatement(SQLite::Statement &statement);
    [[nodiscard]] OptimizationHistoriesCompanion toCompanion() const;
};

/// @brief A partial "optimization_histories" row for inserts and updates; an absent field is not written.
struct OptimizationHistoriesCompanion {
    using Row = OptimizationHistory;

    std::optional<QString> id;
    std::optional<QString> originalPrompt;
    std::optional<QString> optimizedPrompt;
    std::optional<QString> type;
    std::optional<QString> modelKey;
    std::optional<QString> templateId;
    std::optional<qint64> timestamp;
    std::optional<QString> metadata;

    bool operator==(const OptimizationHistoriesCompanion &) const = default;

    [[nodiscard]] static OptimizationHistoriesCompanion insert(QString id, QString originalPrompt,
        QString optimizedPrompt, QString type, QString modelKey, QString templateId, qint64 timestamp,
        std::optional<QString> metadata = std::nullopt);

    [[nodiscard]] std::vector<ColumnValue> presentColumns() const;
};

/// Refuses a companion that lacks a column without default (InvalidDataError naming the field).
void insertRow(SQLite::Database &db, const OptimizationHistoriesCompanion &row);
void insertOrReplaceRow(SQLite::Database &db, const OptimizationHistory &row);

} // namespace quorvel
