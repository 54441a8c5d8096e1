#pragma once

#include "schema.h"
#include "sqlrows.h"

#include <nlohmann/json_fwd.hpp>
#include <QString>

#include <optional>

namespace quorvel {

struct ApiConfigsCompanion;

/// @brief A row of "api_configs": one API configuration; `apiKey` holds the encrypted key text.
struct ApiConfig {
    static constexpr const char *tableName = schema::apiConfigsTable;

    QString id;
    QString name;
    QString apiKey;
    QString baseUrl;
    QString modelId;
    bool isEnabled = false;
    qint64 createdAt = 0;

    bool operator==(const ApiConfig &) const = default;

    [[nodiscard]] nlohmann::ordered_json toJson() const;
    /// Throws InvalidDataError naming the key that is missing or of the wrong type.
    [[nodiscard]] static ApiConfig fromJson(const nlohmann::json &json);
    [[nodiscard]] static ApiConfig fromStatement(SQLite::Statement &statement);
    /// Every field present, e.g. to store this row again.
    [[nodiscard]] ApiConfigsCompanion toCompanion() const;
};

/// @brief A partial "api_configs" row for inserts and updates; an absent field is not written.
struct ApiConfigsCompanion {
    using Row = ApiConfig;

    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> apiKey;
    std::optional<QString> baseUrl;
    std::optional<QString> modelId;
    std::optional<bool> isEnabled;
    std::optional<qint64> createdAt;

    bool operator==(const ApiConfigsCompanion &) const = default;

    /// The columns without a default are required; the others fall back to their defaults.
    [[nodiscard]] static ApiConfigsCompanion insert(QString id, QString name, QString apiKey,
        std::optional<QString> baseUrl = std::nullopt, std::optional<QString> modelId = std::nullopt,
        std::optional<bool> isEnabled = std::nullopt, std::optional<qint64> createdAt = std::nullopt);

    [[nodiscard]] std::vector<ColumnValue> presentColumns() const;
};

/// Refuses a companion without id, name or apiKey (InvalidDataError naming the field) before SQLite
/// sees it; an absent createdAt becomes the current time.
void insertRow(SQLite::Database &db, const ApiConfigsCompanion &row);
/// Stores the whole row, replacing one with the same id.
void insertOrReplaceRow(SQLite::Database &db, const ApiConfig &row);

} // namespace quorvel
