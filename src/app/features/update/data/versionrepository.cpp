/*
 * Fetches the newest version entry from the update server. It builds the endpoint from the
 * configured server, streams the response body in chunks, and parses it only for status 200 with a
 * non-empty body. Every failure becomes an empty result rather than an exception.
 */
#include "versionrepository.h"

#include <nlohmann/json.hpp>

namespace quorvel {

VersionRepository::VersionRepository(
    std::shared_ptr<HttpClient> network, QString updateServer, HttpTimeouts timeouts)
    : network_(std::move(network))
    , updateServer_(std::move(updateServer))
    , timeouts_(timeouts)
{ }

QUrl VersionRepository::endpoint() const
{
    QString server = updateServer_;
    // Trailing slashes are dropped so the path is not doubled: a server text ending in "//" still
    // gets a single "/" before "api/version".
    while (server.endsWith(u'/'))
        server.chop(1);
    return QUrl(server + QStringLiteral("/api/version"));
}

QCoro::Task<std::optional<QuorvelVersion>> VersionRepository::fetchLatestVersion() const
{
    HttpRequest request;
    request.url = endpoint();
    request.timeouts = timeouts_;
    // The check sends no secret: a moved update server is followed (http and https only).
    request.followRedirects = true;
    return fetch(network_, std::move(request));
}

// Static, with its own copy of the client pointer, so the coroutine frame keeps the client alive
// while it waits.
QCoro::Task<std::optional<QuorvelVersion>> VersionRepository::fetch(
    std::shared_ptr<HttpClient> network, HttpRequest request)
{
    QByteArray body;
    int status = 0;
    try {
        const auto exchange = HttpExchange::start(*network, std::move(request));
        for (;;) {
            const QByteArray chunk = co_await exchange->nextChunk();
            // An empty chunk marks the end of the body.
            if (chunk.isEmpty())
                break;
            body += chunk;
        }
        status = exchange->statusCode();
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
    // Any status other than 200, or a 200 with no body, yields no entry.
    if (status != 200 || body.isEmpty())
        co_return std::nullopt;
    try {
        const auto json = nlohmann::json::parse(body.constBegin(), body.constEnd());
        // Both parse errors and FormatError from a missing or mistyped field land in the catch
        // below.
        co_return VersionResponse::fromJson(json).quorvel;
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

} // namespace quorvel
