/*
 * Runs prompt comparisons: it streams an answer for given messages through a configured API, looks
 * up history records and saves refined versions as new history entries. The helper coroutines wrap
 * a ready value or another task, so that each public method hands back a task yielding the result
 * it needs.
 */
#include "compareusecase.h"

#include "comparemessages.h"
#include "configuredanswer.h"
#include "data/historyrepository.h"

#include <QDateTime>
#include <QUuid>

namespace quorvel {

namespace {

QCoro::Task<QList<ChatMessage>> given(QList<ChatMessage> messages)
{
    co_return messages;
}

// Parameters are taken by value so that they live in the coroutine frame while it waits on the
// reading.
QCoro::Task<std::optional<HistoryEntity>> newestWith(
    QCoro::Task<QList<HistoryEntity>> reading, QString originalPrompt, QString optimizedPrompt)
{
    // Newest first, so the first match is the run the screen showed last.
    const QList<HistoryEntity> records = co_await reading;
    // Both prompts must match exactly.
    for (const HistoryEntity &record : records) {
        if (record.originalPrompt() == originalPrompt && record.optimizedPrompt() == optimizedPrompt)
            co_return record;
    }
    co_return std::nullopt;
}

// The entity is kept in the frame until the create task finishes, and is then returned as given.
QCoro::Task<HistoryEntity> stored(QCoro::Task<void> creating, HistoryEntity entity)
{
    co_await creating;
    co_return entity;
}

} // namespace

CompareUseCase::CompareUseCase(std::shared_ptr<const OpenAiApiService> service,
    std::shared_ptr<const ApiConfigRepository> apiConfigs, std::shared_ptr<const HistoryRepository> histories)
    : service_(std::move(service))
    , apiConfigs_(std::move(apiConfigs))
    , histories_(std::move(histories))
{ }

QCoro::AsyncGenerator<QString> CompareUseCase::answer(
    QString apiConfigId, QList<ChatMessage> messages, CancellationToken cancellation) const
{
    // Each call of the lambda copies the captured messages into a new ready task.
    return streamConfiguredAnswer(
        service_, apiConfigs_, std::move(apiConfigId),
        [messages = std::move(messages)] { return given(messages); }, std::move(cancellation));
}

QCoro::Task<std::optional<HistoryEntity>> CompareUseCase::record(QString id) const
{
    return histories_->getById(std::move(id));
}

QCoro::Task<std::optional<HistoryEntity>> CompareUseCase::findRecord(
    QString originalPrompt, QString optimizedPrompt) const
{
    return newestWith(histories_->getAll(), std::move(originalPrompt), std::move(optimizedPrompt));
}

QCoro::Task<HistoryEntity> CompareUseCase::saveVersion(Version version) const
{
    // Gets a fresh id without braces and the current time in milliseconds. refinedFrom and
    // feedback are read for the metadata and are not moved.
    HistoryEntity entity(QUuid::createUuid().toString(QUuid::WithoutBraces),
        std::move(version.originalPrompt), std::move(version.text), std::move(version.kind),
        std::move(version.apiConfigId), std::move(version.templateId), QDateTime::currentMSecsSinceEpoch(),
        refinementMetadata(version.refinedFrom, version.feedback));
    QCoro::Task<void> creating = histories_->create(entity);
    return stored(std::move(creating), std::move(entity));
}

} // namespace quorvel
