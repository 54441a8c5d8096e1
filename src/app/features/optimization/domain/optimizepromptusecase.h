#pragma once

#include "network/cancellationtoken.h"

#include <QCoroAsyncGenerator>
#include <QCoroTask>
#include <QString>

#include <memory>

namespace quorvel {

class ApiConfigRepository;
class HistoryRepository;
class OpenAiApiService;
class TemplateRepository;

/// @brief Runs one optimization request: resolves the API configuration and the template, streams
/// the model's answer, and stores a finished run in the history.
///
/// Failures carry a message; the caller shows their text form ("Exception: " + message).
class OptimizePromptUseCase {
public:
    OptimizePromptUseCase(std::shared_ptr<const OpenAiApiService> service,
        std::shared_ptr<const ApiConfigRepository> apiConfigs,
        std::shared_ptr<const TemplateRepository> templates,
        std::shared_ptr<const HistoryRepository> histories);

    /// The answer's text pieces in arrival order. Nothing is read or sent until the sequence is
    /// first awaited. Fails with "API configuration not found" or "Template not found" for missing
    /// rows, and with the stream client's errors; the configuration's enabled flag is not consulted.
    /// Cancelling `cancellation` closes the connection and ends the sequence without a failure.
    [[nodiscard]] QCoro::AsyncGenerator<QString> execute(
        QString apiConfigId, QString prompt, QString templateId, CancellationToken cancellation = {}) const;

    /// Stores a new history record (random UUID, timestamp now, metadata "{}").
    [[nodiscard]] QCoro::Task<void> saveHistory(QString apiConfigId, QString optimizedPrompt,
        QString originalPrompt, QString templateId, QString templateKind) const;

private:
    std::shared_ptr<const OpenAiApiService> service_;
    std::shared_ptr<const ApiConfigRepository> apiConfigs_;
    std::shared_ptr<const TemplateRepository> templates_;
    std::shared_ptr<const HistoryRepository> histories_;
};

} // namespace quorvel
