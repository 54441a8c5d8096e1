/*
 * Fetches and parses OpenAI-style model lists. fetchModels builds a GET request carrying the key
 * as a Bearer header and as the request's secret. fetch then reads the response body chunk by
 * chunk, checks the status and hands the body to parseModels. parseModels accepts a JSON object
 * whose optional "data" array holds objects, keeps those with a non-empty id and sorts them by id.
 */
#include "modelproviderservice.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace quorvel {

namespace {

// The text form of a member: a string as it is, a number in decimal, absent or null as empty.
QString textOf(const nlohmann::json &object, const char *key)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return {};
    if (found->is_string())
        return QString::fromStdString(found->get<std::string>());
    // A number or boolean is dumped as compact JSON, so {"id": 7} gives "7"; invalid UTF-8 inside
    // is replaced rather than thrown.
    return QString::fromStdString(found->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// The client and request are taken by value so the coroutine owns them across every suspension.
QCoro::Task<QList<ModelInfo>> fetch(std::shared_ptr<HttpClient> network, HttpRequest request)
{
    const auto exchange = HttpExchange::start(*network, std::move(request));
    QByteArray body;
    for (;;) {
        const QByteArray chunk = co_await exchange->nextChunk();
        // An empty chunk ends the loop; the status is checked only after the whole body has been
        // read.
        if (chunk.isEmpty())
            break;
        body += chunk;
    }
    // Only exactly 200 is accepted: a 204 that reaches this point becomes AppException "HTTP 204".
    if (exchange->statusCode() != 200)
        throw AppException(QStringLiteral("HTTP %1").arg(exchange->statusCode()));
    co_return ModelProviderService::parseModels(body);
}

} // namespace

ModelProviderService::ModelProviderService(
    std::shared_ptr<HttpClient> network, InstallationSettings settings, HttpTimeouts timeouts)
    : network_(std::move(network))
    , settings_(std::move(settings))
    , timeouts_(timeouts)
{ }

QCoro::Task<QList<ModelInfo>> ModelProviderService::fetchModels(QString apiKey, ModelProvider provider) const
{
    HttpRequest request;
    request.url = QUrl(modelsUrl(provider, settings_));
    request.headers = {{"Authorization", "Bearer " + apiKey.toUtf8()}};
    request.timeouts = timeouts_;
    request.secret = apiKey;
    return fetch(network_, std::move(request));
}

QList<ModelInfo> ModelProviderService::parseModels(const QByteArray &body)
{
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(body.constBegin(), body.constEnd());
    } catch (const nlohmann::json::exception &error) {
        throw FormatError(
            QStringLiteral("The model list is not valid JSON: %1").arg(QString::fromUtf8(error.what())));
    }
    if (!root.is_object())
        throw FormatError(QStringLiteral("The model list is not a JSON object"));
    QList<ModelInfo> models;
    const auto data = root.find("data");
    // A missing or null "data" member gives an empty list rather than a FormatError.
    if (data == root.end() || data->is_null())
        return models;
    if (!data->is_array())
        throw FormatError(QStringLiteral("The model list's \"data\" is not a list"));
    for (const auto &element : *data) {
        if (!element.is_object())
            throw FormatError(QStringLiteral("An entry of the model list is not a JSON object"));
        ModelInfo model {textOf(element, "id"), textOf(element, "owned_by")};
        // An entry whose id is absent, null or empty is dropped silently: {"owned_by": "x"} adds
        // nothing.
        if (!model.id.isEmpty())
            models.append(std::move(model));
    }
    // Comparing raw UTF-16 code units puts upper case before lower case ("Z" before "a");
    // stable_sort keeps duplicate ids in response order.
    std::stable_sort(models.begin(), models.end(), [](const ModelInfo &a, const ModelInfo &b) {
        return std::lexicographical_compare(
            a.id.utf16(), a.id.utf16() + a.id.size(), b.id.utf16(), b.id.utf16() + b.id.size());
    });
    return models;
}

} // namespace quorvel
