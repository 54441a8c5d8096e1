/*
 * Exposes the fake chat server and the app database to the QML configuration-screen tests as the
 * singleton ApiConfigTest. Scripted answers, request counts and the last request come from the
 * chat server held by AppTestServices. The stored key and the write refusal come from the provider
 * container, which can be absent. storedKey and failWrites block until their work ends, so a QML
 * test sees the result on the next line. registerExtras builds the helper once and registers that
 * same object each time it runs.
 */
#include "apiconfigtestsetup.h"

#include "apiconfigproviders.h"
#include "appdatabase.h"
#include "databaseproviders.h"

#include <QCoroTask>
#include <QQmlEngine>
#include <QtDebug>
#include <QtQuickTest>

#include <SQLiteCpp/Database.h>

namespace quorvel {

namespace {

// Any std::exception from decryption becomes an empty string, so a missing or unreadable key never
// throws into storedKey or QML.
QCoro::Task<QString> decryptedKey(std::shared_ptr<ApiConfigRepository> repository, QString id)
{
    try {
        const QString key = co_await repository->getDecryptedApiKey(id);
        co_return key;
    } catch (const std::exception &) {
        co_return QString();
    }
}

} // namespace

ApiConfigTestHelper::ApiConfigTestHelper(AppTestServices &services, QObject *parent)
    : QObject(parent)
    , services_(services)
{
    // Each recorded request re-emits requestsChanged, which is the NOTIFY of requestCount, so QML
    // bindings on the count re-read it.
    connect(&services_.chatServer(), &test::FakeHttpServer::requestReceived, this,
        &ApiConfigTestHelper::requestsChanged);
}

int ApiConfigTestHelper::requestCount() const
{
    return static_cast<int>(services_.chatServer().requests().size());
}

void ApiConfigTestHelper::serveJson(int status, const QString &body, int delayMs)
{
    test::HttpScript script = test::HttpScript::json(status, "Scripted", body.toUtf8());
    // A zero or negative delay adds no delay, so the answer is sent at once.
    if (delayMs > 0)
        script.delayHead(delayMs);
    // Clearing first leaves this script as the only one queued, so no earlier script answers ahead
    // of it.
    services_.chatServer().clearScripts();
    services_.chatServer().enqueue(script);
}

QVariantMap ApiConfigTestHelper::lastRequest() const
{
    const auto &requests = services_.chatServer().requests();
    // Before any request, QML gets an empty map and each field reads as undefined.
    if (requests.isEmpty())
        return {};
    const test::RecordedRequest &last = requests.last();
    // Method and path are decoded as Latin-1; the Authorization header and the body are decoded as
    // UTF-8.
    return {{QStringLiteral("method"), QString::fromLatin1(last.method)},
        {QStringLiteral("path"), QString::fromLatin1(last.path)},
        {QStringLiteral("authorization"), QString::fromUtf8(last.header("Authorization"))},
        {QStringLiteral("body"), QString::fromUtf8(last.body)}};
}

QString ApiConfigTestHelper::serverUrl(const QString &path) const
{
    return services_.chatServer().url(path).toString();
}

QString ApiConfigTestHelper::storedKey(const QString &id)
{
    ProviderContainer *container = services_.container();
    // Without a container, the result is the same empty string as a missing key.
    if (!container)
        return {};
    // QCoro::waitFor runs a nested event loop until the coroutine ends. The repository is read
    // from the container on every call.
    return QCoro::waitFor(decryptedKey(container->read(apiConfigRepositoryProvider), id));
}

void ApiConfigTestHelper::failWrites(bool on)
{
    ProviderContainer *container = services_.container();
    if (!container)
        return;
    const auto database = container->read(appDatabaseProvider);
    QFuture<void> done = database->run([on](SQLite::Database &db) {
        // One trigger per write kind. Each is dropped before it is created, so turning this on
        // twice does not hit an existing name, and turning it off removes all three. TEMP triggers
        // belong only to this connection and are not written into the file's schema. RAISE(ABORT)
        // makes the write fail with the "database is locked" text.
        for (const char *event : {"INSERT", "UPDATE", "DELETE"}) {
            const std::string name = std::string("test_refuse_") + event;
            db.exec("DROP TRIGGER IF EXISTS temp." + name);
            if (on)
                db.exec("CREATE TEMP TRIGGER " + name + " BEFORE " + event
                    + " ON main.api_configs BEGIN SELECT RAISE(ABORT, 'database is locked'); END");
        }
    });
    // Blocks until the triggers exist or are gone, so the next QML step already sees the new
    // behaviour.
    done.waitForFinished();
}

void ApiConfigTestSetup::registerExtras(QQmlEngine &, AppTestServices &services)
{
    // The static pointer keeps one helper for the whole process, however many engines are set up.
    // It is parented to services, and CppOwnership stops the QML engine from deleting it.
    static ApiConfigTestHelper *helper = nullptr;
    if (!helper) {
        helper = new ApiConfigTestHelper(services, &services);
        QQmlEngine::setObjectOwnership(helper, QQmlEngine::CppOwnership);
    }
    qmlRegisterSingletonInstance("Quorvel.ApiConfigTesting", 1, 0, "ApiConfigTest", helper);
}

} // namespace quorvel

// Runs the QML tests of api_config_screens with ApiConfigTestSetup as the setup object.
QUICK_TEST_MAIN_WITH_SETUP(api_config_screens, quorvel::ApiConfigTestSetup)
