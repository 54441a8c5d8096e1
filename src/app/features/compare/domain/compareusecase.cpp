#include "compareusecase.h"

#include "apiconfigrepository.h"
#include "comparemessages.h"
#include "data/historyrepository.h"
#include "error/appexception.h"
#include "openaiapiservice.h"

#include <QDateTime>
#include <QUuid>

namespace quorvel {

namespace {

// Takes everything by value so the sequence does not depend on the use case staying alive.
QCoro::AsyncGenerator<QString> streamAnswer(std::shared_ptr<const OpenAiApiService> service,
    std::shared_ptr<const ApiConfigRepository> apiConfigs, QString apiConfigId, QList<ChatMessage> messages,
    CancellationToken cancellation)
{
    QCoro::Task<std::optional<ApiConfigEntity>> readingConfig = apiConfigs->getById(apiConfigId);
    const std::optional<ApiConfigEntity> config = co_await readingConfig;
    if (cancellation.isCancelled())
        co_return;
    if (!config)
        throw AppException(QStringLiteral("API configuration not found"));
    QCoro::Task<QString> readingKey = apiConfigs->getDecryptedApiKey(apiConfigId);
    const QString apiKey = co_await readingKey;
    if (cancellation.isCancelled())
        co_return;

    QCoro::AsyncGenerator<QString> pieces
        = service->streamChatCompletion(apiKey, config->baseUrl(), messages, config->modelId(), cancellation);
    auto it = co_await pieces.begin();
    while (it != pieces.end()) {
        QString &piece = *it;
        co_yield piece;
        auto advance = ++it;
        co_await advance;
    }
}

QCoro::Task<std::optional<HistoryEntity>> newestWith(
    QCoro::Task<QList<HistoryEntity>> reading, QString originalPrompt, QString optimizedPrompt)
{
    // Newest first, so the first match is the run the screen showed last.
    const QList<HistoryEntity> records = co_await reading;
    for (const HistoryEntity &record : records) {
        if (record.originalPrompt() == originalPrompt && record.optimizedPrompt() == optimizedPrompt)
            co_return record;
    }
    co_return std::nullopt;
}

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
    return streamAnswer(
        service_, apiConfigs_, std::move(apiConfigId), std::move(messages), std::move(cancellation));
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
    HistoryEntity entity(QUuid::createUuid().toString(QUuid::WithoutBraces),
        std::move(version.originalPrompt), std::move(version.text), std::move(version.kind),
        std::move(version.apiConfigId), std::move(version.templateId), QDateTime::currentMSecsSinceEpoch(),
        refinementMetadata(version.refinedFrom, version.feedback));
    QCoro::Task<void> creating = histories_->create(entity);
    return stored(std::move(creating), std::move(entity));
}

} // namespace quorvel
