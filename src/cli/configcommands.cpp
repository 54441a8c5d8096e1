/*
 * Builds and checks new API configurations and runs the add and select commands.
 * NewApiConfig::trimmed cleans the fields, validationError checks them in the form's order, and
 * isHttpAddress adds address rules that QUrl alone lets through. runConfigsAdd stamps a new id and
 * creation time, and addTask stores the entity and prints its id. runSelect reads three
 * repositories from the scope, and selectTask looks up the configuration and the template before
 * saving either selection.
 */
#include "configcommands.h"

#include "apiconfigproviders.h"
#include "box.h"
#include "cliinvocation.h"
#include "console.h"
#include "presentation/providers/templateproviders.h"
#include "settingsproviders.h"

#include <QDateTime>
#include <QUrl>
#include <QUuid>

namespace quorvel::cli {

NewApiConfig NewApiConfig::trimmed(const QString &name, const QString &apiKey, const QString &baseUrl,
    const QString &modelId, bool isEnabled)
{
    // Only the ends are trimmed; the enabled flag passes unchanged.
    return {name.trimmed(), apiKey.trimmed(), baseUrl.trimmed(), modelId.trimmed(), isEnabled};
}

// The first failing check wins; the model id is never checked.
QString NewApiConfig::validationError() const
{
    if (name.isEmpty())
        return QStringLiteral("Name is required");
    if (apiKey.isEmpty())
        return QStringLiteral("API Key is required");
    if (baseUrl.isEmpty())
        return QStringLiteral("Base URL is required");
    if (!isHttpAddress(baseUrl))
        return QStringLiteral("Please enter a valid URL");
    return {};
}

bool isHttpAddress(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return false;
    // No credentials in the address, and a port when there is a colon for one.
    const qsizetype start = text.indexOf(QLatin1String("://")) + 3;
    qsizetype end = start;
    while (end < text.size() && text[end] != u'/' && text[end] != u'?' && text[end] != u'#')
        ++end;
    const QStringView authority = QStringView(text).sliced(start, end - start);
    return !authority.contains(u'@') && !authority.endsWith(u':');
}

namespace {

QCoro::Task<int> addTask(std::shared_ptr<ApiConfigRepository> configs, ApiConfigEntity entity)
{
    QCoro::Task<> creating = configs->create(entity);
    co_await creating;
    // The id alone on standard output, so a script can capture it.
    console::out(entity.id() + u'\n');
    co_return ExitCode::success;
}

// The repositories are read from the scope before the coroutine starts and kept alive here for its
// whole run.
struct Selecting {
    std::shared_ptr<SettingsRepository> settings;
    std::shared_ptr<ApiConfigRepository> apiConfigs;
    std::shared_ptr<TemplateRepository> templates;
};

// Everything is checked before anything is remembered, so a failing command changes nothing.
QCoro::Task<int> selectTask(Selecting parts, std::optional<QString> configId,
    std::optional<QString> templateId, std::optional<QString> kind)
{
    // Recorded now, but the warning waits until every check has passed.
    bool disabled = false;
    if (configId) {
        QCoro::Task<std::optional<ApiConfigEntity>> reading = parts.apiConfigs->getById(*configId);
        const std::optional<ApiConfigEntity> config = co_await reading;
        if (!config) {
            console::errLine(QStringLiteral("API configuration not found: ") + *configId);
            co_return ExitCode::failure;
        }
        disabled = !config->isEnabled();
    }
    QString templateKind;
    if (templateId) {
        QCoro::Task<std::optional<TemplateEntity>> reading = parts.templates->getById(*templateId);
        const std::optional<TemplateEntity> chosen = co_await reading;
        if (!chosen) {
            console::errLine(QStringLiteral("Template not found: ") + *templateId);
            co_return ExitCode::failure;
        }
        templateKind = chosen->templateType();
        // A kind that does not match is a usage error, raised only after the template was found.
        if (kind && *kind != templateKind)
            throw UsageError(QStringLiteral("The template %1 is of kind %2, not %3.")
                                 .arg(*templateId, templateKind, *kind),
                QStringLiteral("select"));
    }
    if (configId) {
        // Allowed, as the engine does not check it either, but rarely meant.
        if (disabled)
            console::errLine(QStringLiteral("Warning: the API configuration %1 is disabled.").arg(*configId));
        QCoro::Task<void> saving = parts.settings->saveSelectedApiConfigId(*configId);
        co_await saving;
    }
    if (templateId) {
        // Saved under the template's own kind, not the kind option, which served only as a check.
        QCoro::Task<void> saving = parts.settings->saveSelectedTemplateId(templateKind, *templateId);
        co_await saving;
    }
    co_return ExitCode::success;
}

} // namespace

QCoro::Task<int> runConfigsAdd(ProviderContainer &scope, NewApiConfig config)
{
    // As the application's form builds a new configuration: a fresh UUID and the time of saving.
    ApiConfigEntity entity({
        .id = QUuid::createUuid().toString(QUuid::WithoutBraces),
        .name = config.name,
        .apiKey = config.apiKey,
        .baseUrl = config.baseUrl,
        .modelId = config.modelId,
        .isEnabled = config.isEnabled,
        .createdAt = QDateTime::currentMSecsSinceEpoch(),
    });
    return addTask(scope.read(apiConfigRepositoryProvider), std::move(entity));
}

QCoro::Task<int> runSelect(ProviderContainer &scope, std::optional<QString> configId,
    std::optional<QString> templateId, std::optional<QString> kind)
{
    // Listed in the struct's member order: settings, API configurations, templates.
    Selecting parts {scope.read(settingsRepositoryProvider), scope.read(apiConfigRepositoryProvider),
        scope.read(templateRepositoryProvider)};
    return selectTask(std::move(parts), std::move(configId), std::move(templateId), std::move(kind));
}

} // namespace quorvel::cli
