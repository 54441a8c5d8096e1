/*
 * Provides the optimization use case. execute wraps the template lookup in a MessageSource lambda,
 * so the template is read only after streamConfiguredAnswer has read the configuration and its
 * key, and it is not read at all when the run is cancelled first. saveHistory builds a
 * HistoryEntity with a fresh id and timestamp and passes it to the history repository.
 */
#include "optimizepromptusecase.h"

#include "chatmessage.h"
#include "configuredanswer.h"
#include "data/historyrepository.h"
#include "data/templaterepository.h"
#include "error/appexception.h"

#include <QDateTime>
#include <QUuid>

#include <optional>

namespace quorvel {

namespace {

// The template's messages for the prompt; takes everything by value, as the sequence outlives
// the call that made it.
QCoro::Task<QList<ChatMessage>> templateMessages(
    std::shared_ptr<const TemplateRepository> templates, QString templateId, QString prompt)
{
    QCoro::Task<std::optional<TemplateEntity>> readingTemplate = templates->getById(templateId);
    const std::optional<TemplateEntity> entity = co_await readingTemplate;
    // Thrown inside the message task, so the failure comes out of the answer sequence.
    if (!entity)
        throw AppException(QStringLiteral("Template not found"));

    QList<ChatMessage> messages;
    // Only each item's role and content are carried into the request.
    const QList<TemplateContentItem> items = entity->buildMessages(prompt);
    messages.reserve(items.size());
    for (const TemplateContentItem &item : items)
        messages.append({item.role, item.content});
    co_return messages;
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
    // The lambda captures its own copies of the repository pointer, the id and the prompt, because
    // it runs later, after execute has returned.
    MessageSource messages
        = [templates = templates_, templateId = std::move(templateId), prompt = std::move(prompt)] {
              return templateMessages(templates, templateId, prompt);
          };
    return streamConfiguredAnswer(
        service_, apiConfigs_, std::move(apiConfigId), std::move(messages), std::move(cancellation));
}

QCoro::Task<void> OptimizePromptUseCase::saveHistory(QString apiConfigId, QString optimizedPrompt,
    QString originalPrompt, QString templateId, QString templateKind) const
{
    // The entity's argument order is original then optimized, the reverse of this method's
    // parameters. The id is a braceless random UUID, the time is milliseconds since the epoch, and
    // the metadata is "{}".
    HistoryEntity entity(QUuid::createUuid().toString(QUuid::WithoutBraces), std::move(originalPrompt),
        std::move(optimizedPrompt), std::move(templateKind), std::move(apiConfigId), std::move(templateId),
        QDateTime::currentMSecsSinceEpoch(), QStringLiteral("{}"));
    return histories_->create(std::move(entity));
}

} // namespace quorvel
