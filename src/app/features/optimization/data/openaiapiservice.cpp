/*
 * Builds a streaming chat-completion POST and turns the response body into a sequence of text
 * pieces. streamChatCompletion fills an HttpRequest with the bearer key, the JSON body from
 * requestBody, the timeouts and the cancellation token, then hands it with the shared client to
 * streamPieces. streamPieces reads chunks from an HttpExchange, feeds each one to
 * ChatCompletionStreamParser and yields every piece the parser holds before it reads the next
 * chunk. A cancelled exchange ends the sequence quietly, while bad UTF-8, an overlong line or a
 * body cut inside a character becomes a FormatError naming the host.
 */
#include "openaiapiservice.h"

#include "chatcompletionstreamparser.h"

#include <nlohmann/json.hpp>

namespace quorvel {

namespace {

QByteArray requestBody(const QString &model, const QList<ChatMessage> &messages)
{
    // ordered_json keeps keys in insertion order, so each message reads role then content and the
    // body reads model, messages, stream.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto &message : messages)
        list.push_back({{"role", message.role.toStdString()}, {"content", message.content.toStdString()}});
    const nlohmann::ordered_json body {
        {"model", model.toStdString()}, {"messages", std::move(list)}, {"stream", true}};
    // Indent -1 gives compact output, and the replace handler substitutes invalid UTF-8 in the
    // strings with U+FFFD instead of throwing.
    return QByteArray::fromStdString(
        body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

// Runs on its own copies so the sequence does not depend on the service staying alive.
QCoro::AsyncGenerator<QString> streamPieces(std::shared_ptr<HttpClient> network, HttpRequest request)
{
    // Read before the request is moved into the exchange, because the error messages name the host
    // afterwards.
    const QString host = request.url.host();
    const auto exchange = HttpExchange::start(*network, std::move(request));
    ChatCompletionStreamParser parser;
    QString piece;
    for (;;) {
        const QByteArray chunk = co_await exchange->nextChunk();
        if (exchange->isCancelled())
            co_return;
        // An empty chunk leaves the loop and goes to the final UTF-8 check.
        if (chunk.isEmpty())
            break;
        if (!parser.feed(chunk))
            throw FormatError(QStringLiteral("The response from %1 is not valid UTF-8").arg(host));
        ChatCompletionStreamParser::Next step;
        // One chunk can hold several pieces, and all of them are handed out before the next read;
        // cancellation is checked after each yield because the consumer may cancel while it
        // handles a piece.
        while ((step = parser.next(piece)) == ChatCompletionStreamParser::Next::Piece) {
            co_yield piece;
            if (exchange->isCancelled())
                co_return;
        }
        // The end marker returns without the final UTF-8 check.
        if (step == ChatCompletionStreamParser::Next::Done)
            co_return;
        if (step == ChatCompletionStreamParser::Next::LineTooLong)
            throw FormatError(QStringLiteral("The response from %1 has a line longer than %2 MiB")
                                  .arg(host)
                                  .arg(ChatCompletionStreamParser::maxLineBytes / (1024 * 1024)));
    }
    if (!parser.finish())
        throw FormatError(QStringLiteral("The response from %1 ended inside a UTF-8 character").arg(host));
}

} // namespace

OpenAiApiService::OpenAiApiService(std::shared_ptr<HttpClient> network, HttpTimeouts timeouts)
    : network_(std::move(network))
    , timeouts_(timeouts)
{ }

QCoro::AsyncGenerator<QString> OpenAiApiService::streamChatCompletion(QString apiKey, QString url,
    QList<ChatMessage> messages, QString model, CancellationToken cancellation) const
{
    while (url.endsWith(u'/'))
        url.chop(1);
    HttpRequest request;
    request.method = "POST";
    request.url = QUrl(url);
    request.headers = {
        {"Authorization", "Bearer " + apiKey.toUtf8()},
        {"Content-Type", "application/json"},
        {"Accept", "text/event-stream"},
    };
    request.body = requestBody(model, messages);
    request.timeouts = timeouts_;
    request.secret = apiKey;
    request.cancellation = std::move(cancellation);
    return streamPieces(network_, std::move(request));
}

} // namespace quorvel
