#pragma once

#include "chatmessage.h"
#include "network/cancellationtoken.h"
#include "network/httpexchange.h"
#include "network/networkproviders.h"

#include <QCoroAsyncGenerator>
#include <QString>

#include <memory>

namespace quorvel {

/// @brief Sends chat-completion requests to an OpenAI-compatible endpoint and streams the answer.
///
/// The answer is a QCoro::AsyncGenerator of text pieces, one per content delta, in arrival order.
/// Nothing is sent until the generator is first awaited; the reading waits while the consumer
/// handles a piece. A consumer reads it like this:
///
/// @code
/// CancellationToken stop;                      // keep it; stop.cancel() ends the run at once
/// auto pieces = service.streamChatCompletion(key, url, messages, model, stop);
/// QCORO_FOREACH(const QString &piece, pieces)  // throws HttpError / FormatError on failure
///     text += piece;
/// // here: "[DONE]" was seen, the body ended, or stop was cancelled (check stop.isCancelled())
/// @endcode
///
/// Cancelling closes the connection at once, even while the consumer is waiting for the next
/// piece; the sequence then ends normally without any further piece. Failures are thrown from the
/// await that would have produced the next piece, after all earlier pieces were handed out.
class OpenAiApiService {
public:
    explicit OpenAiApiService(std::shared_ptr<HttpClient> network, HttpTimeouts timeouts = {});

    /// POSTs `{"model", "messages", "stream": true}` to `url` (trailing "/" removed, nothing appended).
    [[nodiscard]] QCoro::AsyncGenerator<QString> streamChatCompletion(QString apiKey, QString url,
        QList<ChatMessage> messages, QString model, CancellationToken cancellation = {}) const;

    [[nodiscard]] HttpTimeouts timeouts() const { return timeouts_; }

private:
    std::shared_ptr<HttpClient> network_;
    HttpTimeouts timeouts_;
};

inline const Provider<OpenAiApiService> openAiApiServiceProvider {"openAiApiServiceProvider",
    [](Ref &ref) { return std::make_shared<OpenAiApiService>(ref.read(httpClientProvider)); }};

} // namespace quorvel
