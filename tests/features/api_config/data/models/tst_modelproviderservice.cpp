/*
 * Drives ModelProviderService::fetchModels against a FakeHttpServer and checks the request it
 * sends, the ModelInfo list it parses and the errors it raises. run points the openAI host at the
 * fake server, builds a service with a 2 s send limit and a 300 ms receive limit, and blocks on
 * the coroutine with QCoro::waitFor. fetch catches HttpError before AppException, so a status code
 * is kept only for HTTP failures and every other failure leaves status at 0.
 */
#include "fakehttpserver.h"
#include "modelproviderservice.h"

#include <QCoroTask>
#include <QTest>

using namespace quorvel;
using namespace quorvel::test;
using namespace std::chrono_literals;

namespace {

// Outcome of one fetch: the models on success, otherwise the error text and, for HTTP errors only,
// the status.
struct FetchResult {
    QList<ModelInfo> models;
    QString error;
    int status = 0;
};

QCoro::Task<FetchResult> fetch(const ModelProviderService &service, QString apiKey)
{
    FetchResult result;
    try {
        result.models = co_await service.fetchModels(std::move(apiKey), ModelProvider::openAI);
    } catch (const HttpError &error) {
        result.error = error.toString();
        result.status = error.statusCode();
    } catch (const AppException &error) {
        result.error = error.toString();
    }
    co_return result;
}

} // namespace

class TestModelProviderService : public QObject {
    Q_OBJECT

private:
    // Shared by every test function; each run builds a fresh service on top of it.
    std::shared_ptr<HttpClient> network_ = std::make_shared<HttpClient>();

    FetchResult run(const FakeHttpServer &server, const QString &apiKey = QStringLiteral("key-1"))
    {
        InstallationSettings settings;
        settings.providerHosts.insert("openAI", server.host());
        // The short receive limit makes the stalled row fail quickly instead of waiting for the
        // delayed response head.
        const ModelProviderService service(network_, settings, {.send = 2s, .receive = 300ms});
        return QCoro::waitFor(fetch(service, apiKey));
    }

private slots:
    void request_isABearerGetOfTheModelsAddress()
    {
        FakeHttpServer server;
        server.enqueue(HttpScript::json(200, "OK", "{\"data\":[]}"));
        QVERIFY(run(server, "sk-abc").error.isEmpty());

        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests().first().method, "GET");
        QCOMPARE(server.requests().first().path, "/v1/models");
        QCOMPARE(server.requests().first().header("Authorization"), "Bearer sk-abc");
    }

    void models_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("owners");

        // Ids sort by UTF-16 code units, so uppercase comes before lowercase and the non-ASCII id
        // comes last; a missing or null owned_by becomes empty text.
        QTest::newRow("sorted by code units with owners")
            << QByteArray("{\"object\":\"list\",\"data\":[{\"id\":\"b\",\"owned_by\":\"x\"},{\"id\":\"A\"},"
                          "{\"id\":\"a\",\"owned_by\":null},{\"id\":\"\xE6\xA8\xA1\"},{\"id\":\"Z\"}]}")
            << QStringList {"A", "Z", "a", "b", QStringLiteral("模")} << QStringList {"", "", "", "x", ""};
        // Numbers in id or owned_by are turned into their decimal text.
        QTest::newRow("numeric ids as decimal text")
            << QByteArray("{\"data\":[{\"id\":123,\"owned_by\":7},{\"id\":4.5}]}")
            << QStringList {"123", "4.5"} << QStringList {"7", ""};
        // Entries whose id is empty, missing or null are dropped, so only m is left.
        QTest::newRow("entries without an id are dropped")
            << QByteArray("{\"data\":[{\"id\":\"\"},{\"owned_by\":\"o\"},{\"id\":null},{\"id\":\"m\"}]}")
            << QStringList {"m"} << QStringList {""};
        // A body with no data member, or with null data, gives an empty list rather than an error.
        QTest::newRow("no data member")
            << QByteArray("{\"object\":\"list\"}") << QStringList {} << QStringList {};
        QTest::newRow("null data") << QByteArray("{\"data\":null}") << QStringList {} << QStringList {};
    }

    void models()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, ids);
        QFETCH(QStringList, owners);

        FakeHttpServer server;
        server.enqueue(HttpScript::json(200, "OK", body));
        const FetchResult result = run(server);

        QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
        QStringList gotIds;
        QStringList gotOwners;
        for (const ModelInfo &model : result.models) {
            gotIds << model.id;
            gotOwners << model.owner;
        }
        QCOMPARE(gotIds, ids);
        QCOMPARE(gotOwners, owners);
    }

    void failures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("stall");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("errorStatus");

        // Only 200 counts as success; any other 2xx code raises a plain exception, so the status
        // column stays 0.
        QTest::newRow("2xx other than 200") << 204 << QByteArray() << false << "Exception: HTTP 204" << 0;
        QTest::newRow("201 with a list")
            << 201 << QByteArray("{\"data\":[]}") << false << "Exception: HTTP 201" << 0;
        // A 401 comes back as an HttpError, so its status is captured and the text includes the
        // reason phrase.
        QTest::newRow("401 carries the status and message")
            << 401 << QByteArray("{\"error\":{\"message\":\"Invalid token\"}}") << false
            << "HTTP 401 Unauthorized" << 401;
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << false << "not valid JSON" << 0;
        QTest::newRow("data is not a list")
            << 200 << QByteArray("{\"data\":{}}") << false << "not a list" << 0;
        QTest::newRow("entry is not an object")
            << 200 << QByteArray("{\"data\":[\"gpt\"]}") << false << "not a JSON object" << 0;
        // The server holds back the response head, so the receive limit ends the wait with a
        // time-out error.
        QTest::newRow("time-out") << 200 << QByteArray() << true << "waiting for the response head" << 0;
    }

    void failures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, stall);
        QFETCH(QString, error);
        QFETCH(int, errorStatus);

        FakeHttpServer server;
        server.enqueue(stall ? HttpScript().delayHead(60000)
                             : HttpScript::json(status, status == 401 ? "Unauthorized" : "OK", body));
        const FetchResult result = run(server);

        QVERIFY(result.models.isEmpty());
        // Uses contains rather than equality because each expected error is only a fragment of the
        // full text.
        QVERIFY2(result.error.contains(error), qPrintable(result.error));
        QCOMPARE(result.status, errorStatus);
    }
};

QTEST_GUILESS_MAIN(TestModelProviderService)
#include "tst_modelproviderservice.moc"
