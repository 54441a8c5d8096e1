/*
 * Sets up a running application for QML tests, with local fake HTTP servers and fake platform
 * services in place of real ones. start() writes an installation JSON that points the update
 * server and every provider host at the local servers, sets two environment variables, and builds
 * the application scope with clipboard, URL launcher and package info overrides. The helpers that
 * touch stored data (setConfigs, markOnboardingSeen, historyCount) need the gate scope to exist,
 * that is, start-up must have finished, and they block on their coroutines with QCoro::waitFor.
 * The chat helpers each clear the chat server's queue and enqueue one new script. AppTestSetup
 * creates the services once and exposes them to QML as the AppTest singleton.
 */
#include "apptestservices.h"

#include "apiconfigproviders.h"
#include "appinitnotifier.h"
#include "appmain.h"
#include "appscope.h"
#include "fakeplatformservices.h"
#include "platform/platformproviders.h"
#include "presentation/providers/historyproviders.h"
#include "settingskeys.h"
#include "settingsproviders.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QtDebug>

namespace quorvel {

namespace {

// Removes every stored configuration first, then creates the given ones in list order. Any
// exception ends the work early and yields false.
QCoro::Task<bool> replaceConfigs(
    std::shared_ptr<ApiConfigRepository> repository, QList<ApiConfigEntity> configs)
{
    try {
        const QList<ApiConfigEntity> existing = co_await repository->getAll();
        for (const ApiConfigEntity &config : existing) {
            const QString id = config.id();
            co_await repository->remove(id);
        }
        for (const ApiConfigEntity &config : configs)
            co_await repository->create(config);
    } catch (const std::exception &e) {
        qWarning() << "Cannot store the test configurations:" << e.what();
        co_return false;
    }
    co_return true;
}

// Yields the number of stored histories, or -1 if reading throws. historyCount also returns -1
// when start-up has not finished.
QCoro::Task<int> countHistories(std::shared_ptr<HistoryRepository> repository)
{
    try {
        const auto all = co_await repository->getAll();
        co_return static_cast<int>(all.size());
    } catch (const std::exception &e) {
        qWarning() << "Cannot read the history:" << e.what();
        co_return -1;
    }
}

} // namespace

// Both a new request and a client disconnect emit chatRequestsChanged. The update server answers
// from its queue in order: first the JSON below, then a 404.
AppTestServices::AppTestServices(QObject *parent)
    : QObject(parent)
    , clipboard_(std::make_shared<FakeClipboard>())
    , launcher_(std::make_shared<FakeUrlLauncher>())
{
    connect(&chat_, &test::FakeHttpServer::requestReceived, this, &AppTestServices::chatRequestsChanged);
    connect(&chat_, &test::FakeHttpServer::clientDisconnected, this, &AppTestServices::chatRequestsChanged);
    // The start-up check finds build 216 (the application is 215), later checks nothing new.
    updates_.enqueue(test::HttpScript::json(200, "OK",
        R"({"Quorvel":{"versionCode":216,"versionName":"2.1.6","downloadUrl":"https://example.com/quorvel","updateMsg":"Faster streaming"}})"));
    updates_.enqueue(test::HttpScript::json(404, "Not Found", "{}"));
}

AppTestServices::~AppTestServices() = default;

void AppTestServices::start()
{
    // Calling start() again after a successful start does nothing.
    if (scope_)
        return;
    home_ = std::make_unique<QTemporaryDir>();
    const QString installation = home_->filePath(QStringLiteral("installation.json"));
    QFile file(installation);
    // If the file cannot be opened, no settings are written, but the environment variables below
    // are still set.
    if (file.open(QIODevice::WriteOnly)) {
        // Every provider lives on the local chat server: no test reaches a real provider.
        QJsonObject providerHosts;
        for (const char *provider : {"dashScope", "modelScope", "openAI", "deepSeek", "moonshot", "zhipu",
                 "zevrin", "baidu", "tencent", "openRouter"})
            providerHosts.insert(QLatin1String(provider), chat_.host());
        const QJsonObject settings {{QStringLiteral("updateServer"), updates_.host()},
            {QStringLiteral("providerHosts"), providerHosts},
            {QStringLiteral("hostedService"), QJsonObject {{QStringLiteral("host"), chat_.host()}}}};
        file.write(QJsonDocument(settings).toJson());
        file.close();
    }
    // Both variables are set before createApplicationScope is called.
    qputenv("QUORVEL_HOME", home_->path().toUtf8());
    qputenv("QUORVEL_INSTALLATION_FILE", installation.toUtf8());
    PlatformRegistry registry;
    registry.overrides.push_back(overrideWithValue<Clipboard>(clipboardProvider, clipboard_));
    registry.overrides.push_back(overrideWithValue<UrlLauncher>(urlLauncherProvider, launcher_));
    registry.overrides.push_back(
        overrideWithValue<PackageInfo>(packageInfoProvider, std::make_shared<FakePackageInfo>()));
    scope_ = createApplicationScope(std::move(registry), this);
    // CppOwnership keeps the QML engine from deleting the scope, whose parent is this object.
    QQmlEngine::setObjectOwnership(scope_, QQmlEngine::CppOwnership);
    // readyChanged follows every change of the start-up state. ready() itself depends on whether
    // gateScope() is non-null.
    connect(scope_->initNotifier(), &AppInitNotifier::stateChanged, this, &AppTestServices::readyChanged);
}

ProviderContainer *AppTestServices::container() const
{
    // Returns null both before start() and while start-up is still running.
    AppScope *data = scope_ ? scope_->gateScope() : nullptr;
    return data ? &data->container() : nullptr;
}

bool AppTestServices::ready() const
{
    return scope_ && scope_->gateScope() != nullptr;
}

QVariantList AppTestServices::records(QAbstractItemModel *list)
{
    QVariantList records;
    // The role is looked up by the name "record". It is -1 when the model has no such role, and
    // the loop does not run when list is null.
    const int role = list ? list->roleNames().key("record", -1) : -1;
    for (int row = 0; list && row < list->rowCount(); ++row)
        records.append(list->index(row, 0).data(role));
    return records;
}

QString AppTestServices::lastChatModel() const
{
    if (chat_.requests().isEmpty())
        return {};
    // Reads the "model" field from the body of the most recent request. The result is empty if the
    // body is not a JSON object.
    const QJsonObject body = QJsonDocument::fromJson(chat_.requests().last().body).object();
    return body.value(QStringLiteral("model")).toString();
}

QString AppTestServices::backupFolder()
{
    // Each call replaces the earlier folder, and QTemporaryDir removes the old one when it is
    // destroyed.
    backups_ = std::make_unique<QTemporaryDir>();
    return backups_->path();
}

QString AppTestServices::backupFile() const
{
    if (!backups_)
        return {};
    const QStringList files = QDir(backups_->path()).entryList({QStringLiteral("*.json")}, QDir::Files);
    // Returns a path only when exactly one .json file is in the folder. Zero files or several
    // files give an empty string.
    return files.size() == 1 ? QDir(backups_->path()).filePath(files.first()) : QString();
}

void AppTestServices::setConfigs(const QVariantList &configs)
{
    AppScope *data = scope_ ? scope_->gateScope() : nullptr;
    if (!data) {
        qWarning() << "setConfigs before the start-up finished";
        return;
    }
    QList<ApiConfigEntity> entities;
    for (qsizetype i = 0; i < configs.size(); ++i) {
        const QVariantMap entry = configs[i].toMap();
        // Defaults are filled in by position: entry 0 gets id cfg-1, model model-1 and createdAt
        // 1'700'000'000'000, and entry 1 gets cfg-2, model-2 and createdAt one higher. Every entry
        // points at the local chat server.
        entities.append(ApiConfigEntity({
            .id = entry.value(QStringLiteral("id"), QStringLiteral("cfg-%1").arg(i + 1)).toString(),
            .name = entry.value(QStringLiteral("name")).toString(),
            .apiKey = QStringLiteral("sk-test"),
            .baseUrl = chat_.url(QStringLiteral("/v1/chat/completions")).toString(),
            .modelId = QStringLiteral("model-%1").arg(i + 1),
            .isEnabled = entry.value(QStringLiteral("enabled"), true).toBool(),
            .createdAt = 1'700'000'000'000 + i,
        }));
    }
    ProviderContainer &container = data->container();
    QCoro::waitFor(replaceConfigs(container.read(apiConfigRepositoryProvider), entities));
    // The list provider is reloaded after the replacement so that it shows the new configurations.
    QCoro::waitFor(container.read(apiConfigListProvider)->load());
}

void AppTestServices::streamPieces(const QStringList &pieces, int pauseMs)
{
    QList<QByteArray> chunks;
    for (const QString &piece : pieces)
        chunks.append(test::contentEvent(piece));
    // The terminating event follows the pieces.
    chunks.append("data: [DONE]\n\n");
    // The queue is cleared first, so the next chat request gets this script.
    chat_.clearScripts();
    chat_.enqueue(test::HttpScript::events(chunks, pauseMs));
}

void AppTestServices::streamThenStall(const QStringList &pieces)
{
    test::HttpScript script(200);
    script.header("Content-Type", "text/event-stream");
    for (const QString &piece : pieces)
        script.chunk(test::contentEvent(piece));
    // After the last piece, the stream stays open without ending.
    script.stall();
    chat_.clearScripts();
    chat_.enqueue(script);
}

void AppTestServices::failWith(int status, const QString &message)
{
    const QJsonObject error {{QStringLiteral("message"), message}};
    chat_.clearScripts();
    // The error body has the form {"error":{"message":...}}, in compact JSON.
    chat_.enqueue(test::HttpScript::json(status, "Error",
        QJsonDocument(QJsonObject {{QStringLiteral("error"), error}}).toJson(QJsonDocument::Compact)));
}

void AppTestServices::markOnboardingSeen()
{
    AppScope *data = scope_ ? scope_->gateScope() : nullptr;
    if (!data)
        return;
    const std::shared_ptr<Box> box = data->container().read(settingsBoxProvider);
    // Sets the onboarding flag directly in the settings box and blocks until the write completes.
    QCoro::waitFor(box->put(QString::fromLatin1(SettingsKeys::hasSeenOnboarding), true));
}

int AppTestServices::historyCount()
{
    AppScope *data = scope_ ? scope_->gateScope() : nullptr;
    if (!data)
        return -1;
    return QCoro::waitFor(countHistories(data->container().read(historyRepositoryProvider)));
}

QString AppTestServices::clipboardText() const
{
    return clipboard_->content;
}

void AppTestServices::setClipboardText(const QString &text)
{
    // clipboardChanged is emitted after every set, even when the text does not change.
    clipboard_->content = text;
    Q_EMIT clipboardChanged();
}

void AppTestSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    prepareQmlEngine(*engine);
    // The services are created and started only once per setup object, so each later engine gets
    // the same services and the same scope.
    if (!services_) {
        services_ = new AppTestServices(this);
        services_->start();
    }
    setApplicationScope(*engine, services_->scope());
    qmlRegisterSingletonInstance("Quorvel.Testing", 1, 0, "AppTest", services_);
    registerExtras(*engine, *services_);
}

// Receives the engine and the services after the singleton has been registered. This version
// registers nothing.
void AppTestSetup::registerExtras(QQmlEngine &, AppTestServices &)
{ }

} // namespace quorvel
