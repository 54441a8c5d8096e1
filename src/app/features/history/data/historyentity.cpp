/*
 * Builds immutable history records whose fields sit in one shared Data block, so copies share it
 * and equality compares that pointer. It converts database rows to entities and entities to insert
 * records, and formats the completion time and a short prompt summary for display.
 */
#include "data/historyentity.h"

#include "tables/optimizationhistory.h"

namespace quorvel {

HistoryEntity::HistoryEntity(Data data)
    : d_(std::make_shared<const Data>(std::move(data)))
{ }

// Even the default entity allocates a block, so d_ is never null and the accessors need no check.
HistoryEntity::HistoryEntity()
    : HistoryEntity(Data {})
{ }

HistoryEntity::HistoryEntity(QString id, QString originalPrompt, QString optimizedPrompt, QString type,
    QString modelKey, QString templateId, qint64 timestamp, QString metadata)
    : HistoryEntity(Data {std::move(id), std::move(originalPrompt), std::move(optimizedPrompt),
        std::move(type), std::move(modelKey), std::move(templateId), timestamp, std::move(metadata)})
{ }

HistoryEntity HistoryEntity::fromRow(const OptimizationHistory &row)
{
    return HistoryEntity(Data {row.id, row.originalPrompt, row.optimizedPrompt, row.type, row.modelKey,
        row.templateId, row.timestamp, row.metadata});
}

OptimizationHistoriesCompanion HistoryEntity::toCompanion() const
{
    return OptimizationHistoriesCompanion::insert(d_->id, d_->originalPrompt, d_->optimizedPrompt, d_->type,
        d_->modelKey, d_->templateId, d_->timestamp, d_->metadata);
}

QDateTime HistoryEntity::dateTime() const
{
    // The stored milliseconds are shown in the local time zone.
    return QDateTime::fromMSecsSinceEpoch(d_->timestamp, Qt::LocalTime);
}

QString HistoryEntity::formattedTime() const
{
    const QDateTime local = dateTime();
    const QDate date = local.date();
    const QTime time = local.time();
    // Fields below 10 are zero-padded, so 9:05 prints as "09:05"; the year is not padded.
    return QString::asprintf(
        "%d-%02d-%02d %02d:%02d", date.year(), date.month(), date.day(), time.hour(), time.minute());
}

QString HistoryEntity::promptSummary() const
{
    // A 50-unit prompt is returned whole; a 51-unit one becomes its first 50 units plus "...", 53
    // in all.
    if (d_->originalPrompt.size() <= summaryLength)
        return d_->originalPrompt;
    return d_->originalPrompt.left(summaryLength) + QStringLiteral("...");
}

} // namespace quorvel
