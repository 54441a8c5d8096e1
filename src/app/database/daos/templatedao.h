#pragma once

#include "tables/prompttemplate.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

class AppDatabase;

/// @brief Access object of "prompt_templates". No query sorts: rows come in the table's natural
/// order. Every operation is one statement on the database worker; failures (SQLite::Exception,
/// InvalidDataError) arrive through the future.
class TemplateDao {
public:
    explicit TemplateDao(AppDatabase &database);

    [[nodiscard]] QFuture<QList<PromptTemplate>> getAllTemplates() const;
    [[nodiscard]] QFuture<QList<PromptTemplate>> getTemplatesByType(QString type) const;
    [[nodiscard]] QFuture<std::optional<PromptTemplate>> getTemplateById(QString id) const;
    /// Plain insert; returns the new row's rowid. A duplicate id fails with the constraint error.
    [[nodiscard]] QFuture<qint64> insertTemplate(PromptTemplatesCompanion record) const;
    /// Writes the present columns into the row with the record's id (which must be present);
    /// true when a row changed.
    [[nodiscard]] QFuture<bool> updateTemplate(PromptTemplatesCompanion record) const;
    /// Returns how many rows were deleted.
    [[nodiscard]] QFuture<int> deleteTemplate(QString id) const;

private:
    AppDatabase &database_;
};

} // namespace quorvel
