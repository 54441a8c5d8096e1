#pragma once

#include "chatmessage.h"
#include "network/cancellationtoken.h"

#include <QCoroAsyncGenerator>
#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace quorvel {

class ApiConfigRepository;
class OpenAiApiService;

/// The longest answer, in UTF-16 code units: far beyond any prompt, and memory stays bounded
/// against a server that never stops.
inline constexpr qsizetype maxAnswerLength = 4 * 1024 * 1024;

/// The failure of an answer that grew past maxAnswerLength.
[[nodiscard]] QString answerTooLongMessage();

/// The messages of a request, worked out after the configuration and its key were read.
using MessageSource = std::function<QCoro::Task<QList<ChatMessage>>()>;

/// @brief The model's answer to `messages` with the endpoint, model and decrypted key of the
/// configuration `apiConfigId`, as text pieces in arrival order.
///
/// Nothing is read or sent until the sequence is first awaited. Fails with "API configuration not
/// found" for a missing row (its enabled flag is not consulted), with what `messages` throws, and
/// with the stream client's errors, and with answerTooLongMessage() before the piece that would
/// take the answer past maxAnswerLength. Cancelling ends the sequence without a failure, after
/// any step.
[[nodiscard]] QCoro::AsyncGenerator<QString> streamConfiguredAnswer(
    std::shared_ptr<const OpenAiApiService> service, std::shared_ptr<const ApiConfigRepository> apiConfigs,
    QString apiConfigId, MessageSource messages, CancellationToken cancellation);

} // namespace quorvel
