#include "optimizepromptusecase.h"

#include "apiconfigrepository.h"
#include "chatmessage.h"
#include "data/historyrepository.h"
#include "data/templaterepository.h"
#include "error/appexception.h"
#include "openaiapiservice.h"

#include <QDateTime>
#include <QUuid>

#include <optional>

namespace quorvel {

namespace {

// Takes everything by value so the sequence does not depend on the use case staying alive.
QCoro::AsyncGenerator<QString> streamAnswer(std::shared_ptr<const OpenAiApiService> service,
    std::shared_ptr<const ApiConfigRepository> apiConfigs,
    std::shared_ptr<const TemplateRepository> templates, QString apiConfigId, QString prompt,
    QString templateId, CancellationToken cancellation)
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

    QCoro::Task<std::optional<TemplateEntity>> readingTemplate = templates->getById(templateId);
    const std::optional<TemplateEntity> entity = co_await readingTemplate;
    if (cancellation.isCancelled())
        co_return;
    if (!entity)
        throw AppException(QStringLiteral("Template not found"));

    QList<ChatMessage> messages;
    const QList<TemplateContentItem> items = entity->buildMessages(prompt);
    messages.reserve(items.size());
    for (const TemplateContentItem &item : items)
        messages.append({item.role, item.content});

    QCoro::AsyncGenerator<QString> pieces
        = service->streamChatCompletion(apiKey, config->baseUrl(), messages, config->modelId(), cancellation);
    auto it = co_await pieces.begin();
    while (it != pieces.end()) {
        // Handed on by reference: the piece is not copied on its way through.
        QString &piece = *it;
        co_yield piece;
        auto advance = ++it;
        co_await advance;
    }
}

} // namespace

OptimizePromptUseCase::OptimizePromptUseCase(std::shared_ptr<const OpenAiApiService> service,
    std::shared_ptr<const ApiConfigRepository> apiConfigs,
    std::shared_ptr<const TemplateRepository> templates, std::shared_ptr<const HistoryRepository> histories)
    : service_(std::move(service))
    , apiConfigs_(std::move(apiConfigs))
    , templates_(std::move(templates))
    , histories_(std::move(histories))
{ }

QCoro::AsyncGenerator<QString> OptimizePromptUseCase::execute(
    QString apiConfigId, QString prompt, QString templateId, CancellationToken cancellation) const
{
    return streamAnswer(service_, apiConfigs_, templates_, std::move(apiConfigId), std::move(prompt),
        std::move(templateId), std::move(cancellation));
}

QCoro::Task<void> OptimizePromptUseCase::saveHistory(QString apiConfigId, QString optimizedPrompt,
    QString originalPrompt, QString templateId, QString templateKind) const
{
    HistoryEntity entity(QUuid::createUuid().toString(QUuid::WithoutBraces), std::move(originalPrompt),
        std::move(optimizedPrompt), std::move(templateKind), std::move(apiConfigId), std::move(templateId),
        QDateTime::currentMSecsSinceEpoch(), QStringLiteral("{}"));
    return histories_->create(std::move(entity));
}

} // namespace quorvel
