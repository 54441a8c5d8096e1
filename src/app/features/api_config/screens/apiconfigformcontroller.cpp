/*
 * Backs the QML form that creates or edits one API configuration, and also the list screen's
 * enable toggle. The constructor fills the provider list. componentComplete then reads the
 * repository, the list notifier and the settings from the engine's provider scope; until then,
 * provider matching, the model list, saving and deleting do nothing. Each long operation is a
 * static coroutine that holds the controller through a QPointer. It raises a busy flag first and
 * lowers it when the result arrives, and it stops quietly if the controller was destroyed
 * meanwhile.
 */
#include "apiconfigformcontroller.h"

#include "apiconfiglistnotifier.h"
#include "apiconfigproviders.h"
#include "apiconfigrepository.h"
#include "di/qmlscope.h"
#include "error/appexception.h"
#include "modelproviderservice.h"
#include "network/httperror.h"
#include "network/httpexchange.h"
#include "platform/platformproviders.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlEngine>
#include <QUrl>
#include <QUuid>

namespace quorvel {

namespace {

ProviderContainer *scopeOf(QObject *object)
{
    // The scope is reached through the QML engine that created the object, and every caller checks
    // the result for null.
    return qmlScope(qmlEngine(object));
}

QString withoutTrailingSlashes(QString text)
{
    while (text.endsWith(u'/'))
        text.chop(1);
    return text;
}

// The fields in the order the endpoint documents them; QJsonObject would sort them.
QByteArray testBody(const QString &model)
{
    // A one-element array is serialised so that the library escapes the model as a JSON string;
    // for the model a"b this gives ["a\"b"], and the next line strips the brackets, leaving
    // "a\"b".
    QByteArray quoted = QJsonDocument(QJsonArray {model}).toJson(QJsonDocument::Compact);
    quoted = quoted.mid(1, quoted.size() - 2);
    return "{\"model\":" + quoted + R"(,"messages":[{"role":"user","content":"hi"}],"max_tokens":1})";
}

// Reads the whole answer; the status is known once the body ended.
QCoro::Task<int> post(std::shared_ptr<HttpClient> network, HttpRequest request)
{
    const auto exchange = HttpExchange::start(*network, std::move(request));
    for (;;) {
        const QByteArray chunk = co_await exchange->nextChunk();
        // An empty chunk ends the loop; the body is read only to reach its end and is then thrown
        // away.
        if (chunk.isEmpty())
            break;
    }
    co_return exchange->statusCode();
}

} // namespace

ApiConfigFormController::ApiConfigFormController(QObject *parent)
    : QObject(parent)
    , network_(std::make_shared<HttpClient>())
{
    // The options follow allModelProviders' order, and each carries its enum value as an int for
    // QML.
    QList<ProviderOption> providers;
    for (const ModelProvider provider : allModelProviders())
        providers.append({static_cast<int>(provider), displayName(provider), iconName(provider)});
    providers_.show(std::move(providers));
}

ApiConfigFormController::~ApiConfigFormController() = default;

void ApiConfigFormController::componentComplete()
{
    // Set before the scope check, so a later setConfigId still loads only when the repository was
    // obtained.
    completed_ = true;
    ProviderContainer *scope = scopeOf(this);
    if (!scope) {
        qWarning("ApiConfigFormController: the application's scope is not ready");
        return;
    }
    repository_ = scope->read(apiConfigRepositoryProvider);
    list_ = scope->read(apiConfigListProvider);
    settings_ = scope->read(installationSettingsProvider);
    // The model service shares the form's own client, built in the constructor.
    modelService_ = std::make_shared<ModelProviderService>(network_, *settings_);
    emit scopeReady();
    // An id set before completion is loaded here, because setConfigId cannot load without the
    // repository.
    if (editMode())
        loadExisting(QPointer(this), configId_, repository_);
}

void ApiConfigFormController::setConfigId(const QString &id)
{
    if (id == configId_)
        return;
    configId_ = id;
    emit configIdChanged();
    if (completed_ && repository_ && editMode())
        loadExisting(QPointer(this), configId_, repository_);
}

QCoro::Task<> ApiConfigFormController::loadExisting(
    QPointer<ApiConfigFormController> self, QString id, std::shared_ptr<const ApiConfigRepository> repository)
{
    std::optional<ApiConfigEntity> found;
    try {
        // A read that throws leaves found empty, the same as an id that matches nothing.
        found = co_await repository->getById(id);
    } catch (const std::exception &) {
        // An unreadable configuration is treated as a missing one: saving creates a new one.
    }
    // The result is dropped if the form is gone or its id changed while reading; for example,
    // switching from id A to id B mid-read discards A's entity.
    if (!self || !found || self->configId_ != id)
        co_return;
    self->existing_ = found;
    emit self->existingChanged();
    emit self->configLoaded(found->name(), found->baseUrl(), found->modelId(), found->isEnabled());
}

QString ApiConfigFormController::matchedProviderName() const
{
    return matched_ ? displayName(*matched_) : QString();
}

QString ApiConfigFormController::matchedProviderIcon() const
{
    return matched_ ? iconName(*matched_) : QString();
}

QString ApiConfigFormController::defaultBaseUrl() const
{
    // Empty until componentComplete has read the settings; after that it is the dashScope
    // provider's chat address.
    return settings_ ? chatCompletionsUrl(ModelProvider::dashScope, *settings_) : QString();
}

void ApiConfigFormController::setMatched(std::optional<ModelProvider> provider)
{
    // Emits only on a real change, so repeated edits that match the same provider do not refresh
    // the bindings.
    if (provider == matched_)
        return;
    matched_ = provider;
    emit matchedProviderChanged();
}

void ApiConfigFormController::setBusy(bool &flag, bool value)
{
    // The three busy flags share the single busyChanged signal, and it is emitted only when the
    // flag changes.
    if (flag == value)
        return;
    flag = value;
    emit busyChanged();
}

void ApiConfigFormController::baseUrlEdited(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        setMatched(std::nullopt);
        return;
    }
    if (!settings_)
        return;
    // An address that matches no provider leaves the current match as it is.
    if (const auto found = matchFromUrl(trimmed, *settings_))
        setMatched(found);
}

QString ApiConfigFormController::providerChatUrl(int index) const
{
    const auto &all = allModelProviders();
    // An index outside the provider list, or a call made before the scope is ready, gives an empty
    // address.
    if (index < 0 || index >= static_cast<int>(all.size()) || !settings_)
        return {};
    return chatCompletionsUrl(all[static_cast<size_t>(index)], *settings_);
}

void ApiConfigFormController::chooseProvider(int index)
{
    const auto &all = allModelProviders();
    if (index >= 0 && index < static_cast<int>(all.size()))
        setMatched(all[static_cast<size_t>(index)]);
}

QString ApiConfigFormController::baseUrlError(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return tr("Base URL is required");
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Only web addresses: a key is never sent to a file or another kind of address.
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return tr("Please enter a valid URL");
    return {};
}

QCoro::Task<QString> ApiConfigFormController::apiKey(QPointer<ApiConfigFormController> self, QString keyText)
{
    const QString typed = keyText.trimmed();
    // A typed key always wins over the stored one, even in edit mode.
    if (!typed.isEmpty())
        co_return typed;
    if (!self || !self->existing_ || !self->repository_)
        co_return QString();
    // The repository and id are copied before the await, so the lookup does not need self
    // afterwards.
    const auto repository = self->repository_;
    const QString id = self->existing_->id();
    QString stored;
    try {
        stored = co_await repository->getDecryptedApiKey(id);
    } catch (const std::exception &) {
        // An unreadable stored key counts as no key.
    }
    co_return stored;
}

void ApiConfigFormController::loadModels(const QString &keyText)
{
    // A second call while a fetch runs is ignored, as is a call with no matched provider or before
    // the scope is ready.
    if (loadingModels_ || !matched_ || !modelService_)
        return;
    setBusy(loadingModels_, true);
    runLoadModels(QPointer(this), keyText);
}

QCoro::Task<> ApiConfigFormController::runLoadModels(QPointer<ApiConfigFormController> self, QString keyText)
{
    const QString key = co_await apiKey(self, keyText);
    if (!self)
        co_return;
    if (key.isEmpty()) {
        self->setBusy(self->loadingModels_, false);
        emit self->notice(Error, tr("API Key is required"));
        co_return;
    }
    // The service and the provider are copied, so the fetch continues without touching self.
    const auto service = self->modelService_;
    const ModelProvider provider = *self->matched_;
    QList<ModelInfo> models;
    QString detail;
    bool failed = false;
    try {
        models = co_await service->fetchModels(key, provider);
    } catch (const HttpError &error) {
        failed = true;
        // A response with a status shows as "HTTP 401", for example; without one, the error's
        // message is shown, or "Network error" when it is empty.
        if (error.statusCode() > 0)
            detail = QStringLiteral("HTTP %1").arg(error.statusCode());
        else
            detail = error.message().isEmpty() ? QStringLiteral("Network error") : error.message();
    } catch (const std::exception &error) {
        failed = true;
        detail = errorText(error);
    }
    if (!self)
        co_return;
    self->setBusy(self->loadingModels_, false);
    if (failed) {
        emit self->notice(Error, tr("Failed to load models: ") + detail);
        co_return;
    }
    // On a failure or an empty answer, models_ keeps the previous list.
    if (models.isEmpty()) {
        emit self->notice(Warning, tr("No models found"));
        co_return;
    }
    QList<ModelOption> options;
    options.reserve(models.size());
    for (const ModelInfo &model : models)
        options.append({model.id, model.owner});
    self->models_.show(std::move(options));
    emit self->modelsLoaded(displayName(provider));
}

void ApiConfigFormController::testConnection(
    const QString &baseUrl, const QString &modelId, const QString &keyText)
{
    if (testing_)
        return;
    const QString address = baseUrl.trimmed();
    if (address.isEmpty()) {
        emit notice(Error, tr("Base URL is required"));
        return;
    }
    // The checks run in this order: empty address, invalid address, then empty model id. The key
    // is checked later in runTest, because finding it may need the stored key.
    if (const QString invalid = baseUrlError(address); !invalid.isEmpty()) {
        emit notice(Error, invalid);
        return;
    }
    if (modelId.trimmed().isEmpty()) {
        emit notice(Error, tr("Model ID is required"));
        return;
    }
    setBusy(testing_, true);
    runTest(QPointer(this), withoutTrailingSlashes(address), modelId.trimmed(), keyText);
}

QCoro::Task<> ApiConfigFormController::runTest(
    QPointer<ApiConfigFormController> self, QString baseUrl, QString modelId, QString keyText)
{
    const QString key = co_await apiKey(self, keyText);
    if (!self)
        co_return;
    if (key.isEmpty()) {
        self->setBusy(self->testing_, false);
        emit self->notice(Error, tr("API Key is required"));
        co_return;
    }
    HttpRequest request;
    request.method = "POST";
    request.url = QUrl(baseUrl);
    request.headers = {{"Authorization", "Bearer " + key.toUtf8()}, {"Content-Type", "application/json"}};
    request.body = testBody(modelId);
    // Both timeouts are testTimeout, which is ten seconds.
    request.timeouts = {testTimeout, testTimeout};
    request.secret = key;
    // A fresh client with default settings for every test.
    const auto network = std::make_shared<HttpClient>();
    int status = 0;
    QString failure;
    try {
        status = co_await post(network, std::move(request));
    } catch (const HttpError &error) {
        failure = error.message().isEmpty() ? QStringLiteral("Test failed") : error.message();
    } catch (const std::exception &error) {
        failure = QStringLiteral("Test failed: ") + errorText(error);
    }
    if (!self)
        co_return;
    self->setBusy(self->testing_, false);
    // A failure text wins; otherwise only status 200 counts as success, and any other status, such
    // as 401, shows as "HTTP 401".
    if (!failure.isEmpty())
        emit self->notice(Error, failure);
    else if (status == 200)
        emit self->notice(Success, tr("API connection successful"));
    else
        emit self->notice(Error, QStringLiteral("HTTP %1").arg(status));
}

void ApiConfigFormController::save(const QString &name, const QString &keyText, const QString &baseUrl,
    const QString &modelId, bool enabled, bool keyReset)
{
    // saving_ also blocks remove, so a save and a delete never overlap; list_ is null until the
    // scope is ready.
    if (saving_ || !list_)
        return;
    setBusy(saving_, true);
    if (existing_) {
        const ApiConfigEntity config = existing_->copyWith({.name = name.trimmed(),
            .baseUrl = baseUrl.trimmed(),
            .modelId = modelId.trimmed(),
            .isEnabled = enabled});
        // The trimmed typed key is passed as the new key only when keyReset is set; otherwise no
        // new key is passed.
        runSave(QPointer(this), config, true, keyReset ? std::optional(keyText.trimmed()) : std::nullopt);
        return;
    }
    // A new configuration gets a fresh brace-less UUID and the current time in milliseconds as its
    // creation time.
    const ApiConfigEntity config({.id = QUuid::createUuid().toString(QUuid::WithoutBraces),
        .name = name.trimmed(),
        .apiKey = keyText.trimmed(),
        .baseUrl = baseUrl.trimmed(),
        .modelId = modelId.trimmed(),
        .isEnabled = enabled,
        .createdAt = QDateTime::currentMSecsSinceEpoch()});
    runSave(QPointer(this), config, false, std::nullopt);
}

QCoro::Task<> ApiConfigFormController::runSave(QPointer<ApiConfigFormController> self, ApiConfigEntity config,
    bool update, std::optional<QString> newKey)
{
    // The list is copied before the await, so the save finishes even if the form is destroyed
    // meanwhile.
    const auto list = self->list_;
    std::optional<QString> failure;
    if (update)
        failure = co_await list->updateConfig(config, newKey);
    else
        failure = co_await list->createConfig(config);
    if (!self)
        co_return;
    self->setBusy(self->saving_, false);
    if (failure)
        emit self->saveFailed(*failure);
    else
        emit self->saved();
}

void ApiConfigFormController::remove()
{
    if (saving_ || !existing_ || !list_)
        return;
    setBusy(saving_, true);
    runRemove(QPointer(this), existing_->id());
}

QCoro::Task<> ApiConfigFormController::runRemove(QPointer<ApiConfigFormController> self, QString id)
{
    // Copied before the await for the same reason as in runSave.
    const auto list = self->list_;
    const std::optional<QString> failure = co_await list->deleteConfig(id);
    if (!self)
        co_return;
    self->setBusy(self->saving_, false);
    if (failure)
        emit self->removeFailed(*failure);
    else
        emit self->removed();
}

ApiConfigListActions::ApiConfigListActions(QObject *parent)
    : QObject(parent)
{ }

void ApiConfigListActions::toggleEnabled(const QString &id)
{
    ProviderContainer *scope = scopeOf(this);
    // Without a scope nothing runs, and toggled is not emitted.
    if (!scope)
        return;
    // The coroutine holds the list by shared pointer, so the toggle completes even if this object
    // is destroyed.
    run(QPointer(this), scope->read(apiConfigListProvider), id);
}

QCoro::Task<> ApiConfigListActions::run(
    QPointer<ApiConfigListActions> self, std::shared_ptr<ApiConfigListNotifier> list, QString id)
{
    const std::optional<QString> failure = co_await list->toggleEnabled(id);
    // stored is true only when the list returned no failure text.
    if (self)
        emit self->toggled(id, !failure.has_value());
}

} // namespace quorvel
