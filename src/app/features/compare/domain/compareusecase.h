#pragma once

#include "chatmessage.h"
#include "data/historyentity.h"
#include "network/cancellationtoken.h"

#include <QCoroAsyncGenerator>
#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace quorvel {

class ApiConfigRepository;
class HistoryRepository;
class OpenAiApiService;

/// @brief What the compare and refine screens and commands ask of the model and the history: an
/// answer to given messages with a configuration's endpoint, model and key, the record a run
/// started from, and the record a refined version becomes.
///
/// Answers go through the optimization's stream client, so time-outs, error texts and
/// cancellation are the same; nothing is stored unless saveVersion is called.
class CompareUseCase {
public:
    CompareUseCase(std::shared_ptr<const OpenAiApiService> service,
        std::shared_ptr<const ApiConfigRepository> apiConfigs,
        std::shared_ptr<const HistoryRepository> histories);

    /// The answer's pieces; fails with "API configuration not found" for a missing row and with the
    /// stream client's errors. Nothing is read or sent until the sequence is first awaited.
    [[nodiscard]] QCoro::AsyncGenerator<QString> answer(
        QString apiConfigId, QList<ChatMessage> messages, CancellationToken cancellation = {}) const;

    /// The stored run with this id, if any.
    [[nodiscard]] QCoro::Task<std::optional<HistoryEntity>> record(QString id) const;
    /// The newest stored run with exactly these prompts (where a result on the home screen was
    /// stored), if any.
    [[nodiscard]] QCoro::Task<std::optional<HistoryEntity>> findRecord(
        QString originalPrompt, QString optimizedPrompt) const;

    /// @brief A version to store, with where it came from.
    struct Version {
        QString originalPrompt;
        QString text;
        QString kind;
        QString apiConfigId;
        QString templateId;
        QString refinedFrom;
        QString feedback;
    };
    /// Stores the version as a new history record (new id, now) and returns it.
    [[nodiscard]] QCoro::Task<HistoryEntity> saveVersion(Version version) const;

private:
    std::shared_ptr<const OpenAiApiService> service_;
    std::shared_ptr<const ApiConfigRepository> apiConfigs_;
    std::shared_ptr<const HistoryRepository> histories_;
};

} // namespace quorvel
