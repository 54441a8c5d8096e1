/*
 * Builds the list of built-in API configurations. Each row pairs a fixed id, a display name and a
 * model id with an endpoint, which is a host from the installation settings joined to a fixed
 * path. Only the first row is enabled and carries a key.
 */
#include "defaultapiconfigs.h"

#include "config/installationsettings.h"

namespace quorvel {

namespace {

// A host from the installation file may end in "/"; the paths below start with one.
QString endpoint(QString host, const char *path)
{
    // Every trailing slash is removed, not just one: host "h//" and path "/v1" give "h/v1".
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host + QLatin1String(path);
}

// isEnabled and apiKey default to off and empty, so a row is enabled or gets a key only when the
// caller passes one explicitly.
ApiConfigsCompanion row(const char *id, const QString &name, QString baseUrl, const char *modelId,
    bool isEnabled = false, QString apiKey = {})
{
    return ApiConfigsCompanion::insert(QString::fromUtf8(id), name, std::move(apiKey), std::move(baseUrl),
        QString::fromUtf8(modelId), isEnabled);
}

} // namespace

std::vector<ApiConfigsCompanion> DefaultApiConfigs::getAll(
    const InstallationSettings &settings, const ApiKeyEncryptor &encrypt)
{
    const auto host
        = [&settings](const char *provider) { return settings.providerHost(QString::fromLatin1(provider)); };
    // An empty hosted-service key stays empty instead of being passed to encrypt, so the encryptor
    // is never called with an empty plain key.
    const QString hostedKey
        = settings.hostedServiceApiKey.isEmpty() ? QString() : encrypt(settings.hostedServiceApiKey);

    // The first row takes hostedServiceHost directly; every other row looks up its host by
    // provider name through providerHost.
    return {
        row("builtin-zevrin", QStringLiteral("ZEVRIN（Zevrin）- 限时体验"),
            endpoint(settings.hostedServiceHost, "/v1/chat/completions"), "ZEVRIN-v2", true, hostedKey),
        row("builtin-dashscope", QStringLiteral("DashScope（阿里云百炼）"),
            endpoint(host("dashScope"), "/compatible-mode/v1/chat/completions"), "qwen-plus"),
        row("builtin-modelscope", QStringLiteral("ModelScope（魔搭）"),
            endpoint(host("modelScope"), "/v1/chat/completions"), "Qwen/Qwen2.5-72B-Instruct"),
        row("builtin-openai", QStringLiteral("OpenAI"), endpoint(host("openAI"), "/v1/chat/completions"),
            "gpt-4o"),
        row("builtin-deepseek", QStringLiteral("DeepSeek"),
            endpoint(host("deepSeek"), "/v1/chat/completions"), "deepseek-chat"),
        row("builtin-moonshot", QStringLiteral("Moonshot AI（月之暗面）"),
            endpoint(host("moonshot"), "/v1/chat/completions"), "moonshot-v1-8k"),
        row("builtin-zhipu", QStringLiteral("Zhipu AI（智谱）"),
            endpoint(host("zhipu"), "/api/paas/v4/chat/completions"), "glm-4"),
        row("builtin-baidu", QStringLiteral("文心一言"),
            endpoint(host("baidu"), "/rpc/2.0/ai_custom/v1/wenxinworkshop/chat/completions"), "ernie-4.0-8k"),
        row("builtin-tencent", QStringLiteral("Tencent（腾讯混元）"),
            endpoint(host("tencent"), "/chat/completions"), "hunyuan-lite"),
        row("builtin-openrouter", QStringLiteral("OpenRouter"),
            endpoint(host("openRouter"), "/api/v1/chat/completions"),
            "meta-llama/llama-3.1-8b-instruct:free"),
    };
}

} // namespace quorvel
