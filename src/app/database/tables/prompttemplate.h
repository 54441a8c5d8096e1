#pragma once

#include "schema.h"
#include "sqlrows.h"

#include <nlohmann/json_fwd.hpp>
#include <QString>

#include <optional>

namespace quorvel {

struct PromptTemplatesCompanion;

/// @brief A row of "prompt_templates": one optimization template; `content` holds its JSON text.
struct PromptTemplate {
    static constexpr const char *tableName = schema::promptTemplatesTable;

    QString id;
    QString name;
    QString content;
    QString templateType;
    QString description;
    QString author;
    QString version;
    bool isBuiltin = false;
    qint64 lastModified = 0;
    qint64 createdAt = 0;

    bool operator==(const PromptTemplate &) const = default;

    [[nodiscard]] nlohmann::ordered_json toJson() const;
    /// Throws InvalidDataError naming the key that is missing or of the wrong type.
    [[nodiscard]] static PromptTemplate fromJson(const nlohmann::json &json);
    [[nodiscard]] static PromptTemplate fromStatement(SQLite::Statement &statement);
    [[nodiscard]] PromptTemplatesCompanion toCompanion() const;
};

/// @brief A partial "prompt_templates" row for inserts and updates; an absent field is not written.
struct PromptTemplatesCompanion {
    using Row = PromptTemplate;

    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> content;
    std::optional<QString> templateType;
    std::optional<QString> description;
    std::optional<QString> author;
    std::optional<QString> version;
    std::optional<bool> isBuiltin;
    std::optional<qint64> lastModified;
    std::optional<qint64> createdAt;

    bool operator==(const PromptTemplatesCompanion &) const = default;

    [[nodiscard]] static PromptTemplatesCompanion insert(QString id, QString name, QString content,
        QString templateType, qint64 lastModified, qint64 createdAt,
        std::optional<QString> description = std::nullopt, std::optional<QString> author = std::nullopt,
        std::optional<QString> version = std::nullopt, std::optional<bool> isBuiltin = std::nullopt);

    [[nodiscard]] std::vector<ColumnValue> presentColumns() const;
};

/// Refuses a companion that lacks a column without default (InvalidDataError naming the field).
void insertRow(SQLite::Database &db, const PromptTemplatesCompanion &row);
void insertOrReplaceRow(SQLite::Database &db, const PromptTemplate &row);

} // namespace quorvel
