#pragma once

#include "schema.h"
#include "sqlrows.h"

#include <nlohmann/json_fwd.hpp>
#include <QString>

#include <optional>

namespace quorvel {

struct AIAppConfigsCompanion;

/// @brief A row of "a_i_app_configs": one custom AI app the launcher opens by its URL scheme.
struct AIAppConfig {
    static constexpr const char *tableName = schema::aIAppConfigsTable;

    QString id;
    QString name;
    QString scheme;
    QString iconPath;
    bool isEnabled = false;
    qint64 position = 0;
    bool isBuiltin = false;
    qint64 createdAt = 0;

    bool operator==(const AIAppConfig &) const = default;

    [[nodiscard]] nlohmann::ordered_json toJson() const;
    /// Throws InvalidDataError naming the key that is missing or of the wrong type.
    [[nodiscard]] static AIAppConfig fromJson(const nlohmann::json &json);
    [[nodiscard]] static AIAppConfig fromStatement(SQLite::Statement &statement);
    [[nodiscard]] AIAppConfigsCompanion toCompanion() const;
};

/// @brief A partial "a_i_app_configs" row for inserts and updates; an absent field is not written.
struct AIAppConfigsCompanion {
    using Row = AIAppConfig;

    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> scheme;
    std::optional<QString> iconPath;
    std::optional<bool> isEnabled;
    std::optional<qint64> position;
    std::optional<bool> isBuiltin;
    std::optional<qint64> createdAt;

    bool operator==(const AIAppConfigsCompanion &) const = default;

    [[nodiscard]] static AIAppConfigsCompanion insert(QString id, QString name, QString scheme,
        QString iconPath, std::optional<bool> isEnabled = std::nullopt,
        std::optional<qint64> position = std::nullopt, std::optional<bool> isBuiltin = std::nullopt,
        std::optional<qint64> createdAt = std::nullopt);

    [[nodiscard]] std::vector<ColumnValue> presentColumns() const;
};

/// Refuses a companion without id, name, scheme or iconPath (InvalidDataError naming the field)
/// before SQLite sees it; an absent createdAt becomes the current time.
void insertRow(SQLite::Database &db, const AIAppConfigsCompanion &row);
void insertOrReplaceRow(SQLite::Database &db, const AIAppConfig &row);

} // namespace quorvel
