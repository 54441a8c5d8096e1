/*
 * Turns a stored API configuration into a streaming answer and caps its length.
 * streamConfiguredAnswer awaits the configuration row, then its decrypted key, then the caller's
 * message source. It checks cancellation after each await, so a cancel ends the sequence quietly.
 * It then forwards each piece from the service while counting UTF-16 units.
 */
#include "configuredanswer.h"

#include "apiconfigrepository.h"
#include "error/appexception.h"
#include "openaiapiservice.h"

#include <optional>

namespace quorvel {

QString answerTooLongMessage()
{
    return QStringLiteral("The answer is longer than %1 MiB of text; the run was stopped")
        .arg(maxAnswerLength / (1024 * 1024));
}

// Takes everything by value so the sequence does not depend on its caller staying alive.
QCoro::AsyncGenerator<QString> streamConfiguredAnswer(std::shared_ptr<const OpenAiApiService> service,
    std::shared_ptr<const ApiConfigRepository> apiConfigs, QString apiConfigId, MessageSource messages,
    CancellationToken cancellation)
{
    QCoro::Task<std::optional<ApiConfigEntity>> readingConfig = apiConfigs->getById(apiConfigId);
    const std::optional<ApiConfigEntity> config = co_await readingConfig;
    if (cancellation.isCancelled())
        co_return;
    // The cancellation check comes first, so a cancelled run ends quietly even when the row is
    // missing.
    if (!config)
        throw AppException(QStringLiteral("API configuration not found"));

    QCoro::Task<QString> readingKey = apiConfigs->getDecryptedApiKey(apiConfigId);
    const QString apiKey = co_await readingKey;
    if (cancellation.isCancelled())
        co_return;

    QCoro::Task<QList<ChatMessage>> building = messages();
    QList<ChatMessage> request = co_await building;
    if (cancellation.isCancelled())
        co_return;

    QCoro::AsyncGenerator<QString> pieces = service->streamChatCompletion(
        apiKey, config->baseUrl(), std::move(request), config->modelId(), cancellation);
    // Running total in UTF-16 units. With the 4 MiB cap (4194304 units), a piece that takes the
    // total to 4194305 throws before it is yielded, so every earlier piece has already reached the
    // consumer.
    qsizetype length = 0;
    auto it = co_await pieces.begin();
    while (it != pieces.end()) {
        // Handed on by reference: the piece is not copied on its way through.
        QString &piece = *it;
        length += piece.size();
        if (length > maxAnswerLength)
            throw AppException(answerTooLongMessage());
        co_yield piece;
        // Incrementing gives an awaitable; awaiting it fetches the next piece into `it` or makes
        // it equal end().
        auto advance = ++it;
        co_await advance;
    }
}

} // namespace quorvel
