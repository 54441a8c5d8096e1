/*
 * Describes the known model providers and derives their API addresses. A static table indexed by
 * the enum's value gives each provider's name, display name, API path and icon, so its row order
 * must follow the enum. apiBase joins the host stored under the provider's name in the
 * installation settings with that path; the models and chat-completions addresses extend it.
 * matchFromUrl walks allModelProviders in order, comparing the input with each derived base
 * address.
 */
#include "modelprovider.h"

#include <QUrl>

namespace quorvel {

namespace {

struct ProviderInfo {
    const char *name;
    const char *displayName;
    const char *path;
    const char *icon;
};

const ProviderInfo &info(ModelProvider provider)
{
    // An empty path, as for tencent, makes the configured host alone the base address.
    static const std::array<ProviderInfo, 10> table {{
        {"dashScope", "Alibaba DashScope", "/compatible-mode/v1", "cloud"},
        {"modelScope", "ModelScope", "/v1", "hub"},
        {"openAI", "OpenAI", "/v1", "auto_awesome"},
        {"deepSeek", "DeepSeek", "/v1", "psychology"},
        {"moonshot", "Moonshot (Kimi)", "/v1", "nightlight"},
        {"zhipu", "Zhipu AI", "/api/paas/v4", "smart_toy"},
        {"zevrin", "Zevrin", "/v1", "rocket_launch"},
        {"baidu", "Baidu Qianfan", "/rpc/2.0/ai_custom/v1/wenxinworkshop", "chat_bubble_outline"},
        {"tencent", "Tencent Hunyuan", "", "business"},
        {"openRouter", "OpenRouter", "/api/v1", "route"},
    }};
    // std::array::at throws std::out_of_range for a value outside the table instead of reading
    // past it.
    return table.at(std::size_t(provider));
}

// The host of an address without a leading "www."; empty when it has none or does not parse.
QString domainOf(const QString &text)
{
    // StrictMode turns malformed input into an invalid URL. Text without a scheme, such as
    // "api.x.com/v1", parses as a path with no host, so it also gives an empty domain.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return {};
    QString host = url.host().toLower();
    if (host.startsWith(QLatin1String("www.")))
        host.remove(0, 4);
    return host;
}

} // namespace

const std::array<ModelProvider, 10> &allModelProviders()
{
    static const std::array<ModelProvider, 10> providers {
        ModelProvider::dashScope,
        ModelProvider::modelScope,
        ModelProvider::openAI,
        ModelProvider::deepSeek,
        ModelProvider::moonshot,
        ModelProvider::zhipu,
        ModelProvider::zevrin,
        ModelProvider::baidu,
        ModelProvider::tencent,
        ModelProvider::openRouter,
    };
    return providers;
}

QString modelProviderName(ModelProvider provider)
{
    return QString::fromLatin1(info(provider).name);
}

QString toString(ModelProvider provider)
{
    return QStringLiteral("ModelProvider.") + modelProviderName(provider);
}

QString displayName(ModelProvider provider)
{
    return QString::fromUtf8(info(provider).displayName);
}

QString iconName(ModelProvider provider)
{
    return QString::fromLatin1(info(provider).icon);
}

QString apiBase(ModelProvider provider, const InstallationSettings &settings)
{
    QString host = settings.providerHost(modelProviderName(provider));
    while (host.endsWith(u'/'))
        host.chop(1);
    return host + QString::fromLatin1(info(provider).path);
}

QString modelsUrl(ModelProvider provider, const InstallationSettings &settings)
{
    return apiBase(provider, settings) + QStringLiteral("/models");
}

QString chatCompletionsUrl(ModelProvider provider, const InstallationSettings &settings)
{
    return apiBase(provider, settings) + QStringLiteral("/chat/completions");
}

std::optional<ModelProvider> matchFromUrl(const QString &text, const InstallationSettings &settings)
{
    if (text.isEmpty())
        return std::nullopt;
    // Both the input and every base address are lower-cased, so all comparisons ignore case.
    const QString input = text.trimmed().toLower();
    const QString inputDomain = domainOf(input);
    for (const ModelProvider provider : allModelProviders()) {
        const QString base = apiBase(provider, settings).toLower();
        // Containment in both directions accepts a full chat-completions URL that extends the base
        // as well as a prefix of it.
        if (input.contains(base) || base.contains(input))
            return provider;
        // Both tests run for each provider before the loop moves on, so the first provider in
        // order that passes either test is returned.
        if (!inputDomain.isEmpty() && domainOf(base) == inputDomain)
            return provider;
    }
    return std::nullopt;
}

} // namespace quorvel
