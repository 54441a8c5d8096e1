/*
 * Runs each prompt_templates operation as one AppDatabase::run job. List queries go through
 * selectTemplates, which turns the row vector into a QList, and single-row reads keep the vector's
 * first row. Inserts report SQLite's rowid, updates report whether any row changed, and deletes
 * report how many rows were removed.
 */
#include "templatedao.h"

#include "appdatabase.h"
#include "error/appexception.h"

#include <SQLiteCpp/Database.h>

namespace quorvel {

namespace {

// QList so that handing the rows over from the future is a reference-count increment, not a copy.
QList<PromptTemplate> selectTemplates(
    SQLite::Database &db, const QString &where = {}, const QString &value = {})
{
    // An empty condition selects every row. Otherwise `value` is bound to the placeholder in
    // `where`, so a condition given here must hold exactly one '?'.
    auto rows
        = where.isEmpty() ? selectRows<PromptTemplate>(db) : selectRows<PromptTemplate>(db, where, value);
    // Move iterators move each PromptTemplate into the list instead of copying it, and the emptied
    // vector is then discarded.
    return QList<PromptTemplate>(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
}

} // namespace

TemplateDao::TemplateDao(AppDatabase &database)
    : database_(database)
{ }

QFuture<QList<PromptTemplate>> TemplateDao::getAllTemplates() const
{
    return database_.run([](SQLite::Database &db) { return selectTemplates(db); });
}

QFuture<QList<PromptTemplate>> TemplateDao::getTemplatesByType(QString type) const
{
    return database_.run([type = std::move(type)](SQLite::Database &db) {
        return selectTemplates(db, QStringLiteral("WHERE template_type = ?"), type);
    });
}

QFuture<std::optional<PromptTemplate>> TemplateDao::getTemplateById(QString id) const
{
    return database_.run([id = std::move(id)](SQLite::Database &db) -> std::optional<PromptTemplate> {
        auto rows = selectRows<PromptTemplate>(db, QStringLiteral("WHERE id = ? LIMIT 1"), id);
        if (rows.empty())
            return std::nullopt;
        return std::move(rows.front());
    });
}

QFuture<qint64> TemplateDao::insertTemplate(PromptTemplatesCompanion record) const
{
    return database_.run([record = std::move(record)](SQLite::Database &db) -> qint64 {
        insertRow(db, record);
        return db.getLastInsertRowid();
    });
}

QFuture<bool> TemplateDao::updateTemplate(PromptTemplatesCompanion record) const
{
    return database_.run([record = std::move(record)](SQLite::Database &db) {
        // Without an id the update would name no row, so the throw makes the future fail instead
        // of touching the table.
        if (!record.id)
            throw InvalidDataError(QStringLiteral("An update of prompt_templates needs the row's id"));
        return updateRows(db, record, QStringLiteral("id = ?"), *record.id) > 0;
    });
}

QFuture<int> TemplateDao::deleteTemplate(QString id) const
{
    return database_.run([id = std::move(id)](SQLite::Database &db) {
        return deleteRows<PromptTemplate>(db, QStringLiteral("id = ?"), id);
    });
}

} // namespace quorvel
