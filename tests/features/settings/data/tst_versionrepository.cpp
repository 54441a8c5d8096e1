// The update endpoint and the comparison with the own build number, against a real local server.
#include "checkversionusecase.h"
#include "fakehttpserver.h"
#include "fakeplatformservices.h"
#include "versionrepository.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Two entries; a wrong read of "Other" would show as 999. code is pasted as raw JSON, so a row can
// make it text ("\"216\"") or a non-integer number; extra is spliced after updateMsg, before the
// closing braces.
QByteArray versionBody(const QByteArray &code, const QByteArray &extra = {})
{
    return R"({"Other": {"versionCode": 999}, "Quorvel": {"versionCode": )" + code
        + R"(, "versionName": "2.1.6", "downloadUrl": "https://example.com/quorvel.exe", "updateMsg": "修复")"
        + extra + "}}";
}

/// @brief Package information whose read fails.
class BrokenPackageInfo final : public PackageInfo {
public:
    // Reports an empty name, but buildNumber throws, so the use case's exception path runs.
    [[nodiscard]] QString versionName() const override { return {}; }
    [[nodiscard]] QString buildNumber() const override
    {
        throw AppException(QStringLiteral("no version resource"));
    }
};

} // namespace

class TestVersionRepository : public QObject {
    Q_OBJECT

private slots:
    void init();

    void readsTheEntryOfA200Answer();
    void followsAMovedServer();
    void anythingElseGivesNone_data();
    void anythingElseGivesNone();
    void silentServerTimesOut();
    void comparesWithTheOwnBuildNumber_data();
    void comparesWithTheOwnBuildNumber();
    void failuresBecomeErrorResults();

private:
    // A repository on the shared client with base URL server host plus "/"; the timeouts default
    // to the repository's own.
    [[nodiscard]] std::shared_ptr<VersionRepository> repository(
        HttpTimeouts timeouts = VersionRepository::defaultTimeouts)
    {
        return std::make_shared<VersionRepository>(network_, server_->host() + "/", timeouts);
    }

    // Both are recreated in init, so each row gets a fresh server with its own queue of answers.
    std::unique_ptr<FakeHttpServer> server_;
    std::shared_ptr<HttpClient> network_;
};

void TestVersionRepository::init()
{
    server_ = std::make_unique<FakeHttpServer>();
    network_ = std::make_shared<HttpClient>();
}

void TestVersionRepository::readsTheEntryOfA200Answer()
{
    // Version code 216.9 is accepted and read as 216.
    server_->enqueue(HttpScript::json(200, "OK", versionBody("216.9")));

    const auto version = QCoro::waitFor(repository()->fetchLatestVersion());

    QVERIFY(version);
    QCOMPARE(*version, (QuorvelVersion {216, "2.1.6", "https://example.com/quorvel.exe", "修复"}));
    // Exactly one GET, to /api/version under the base URL.
    QCOMPARE(server_->requests().size(), 1);
    QCOMPARE(server_->requests()[0].method, QByteArray("GET"));
    QCOMPARE(server_->requests()[0].path, QByteArray("/api/version"));
}

// The check sends no secret, so a moved update server is followed.
void TestVersionRepository::followsAMovedServer()
{
    FakeHttpServer moved;
    moved.enqueue(HttpScript::json(200, "OK", versionBody("216")));
    // A 301 with Location pointing at the second server's /api/version and an empty body.
    HttpScript redirect(301, "Moved Permanently");
    redirect.header("Location", moved.url(QStringLiteral("/api/version")).toString().toUtf8());
    redirect.body("");
    server_->enqueue(redirect);

    const auto version = QCoro::waitFor(repository()->fetchLatestVersion());

    QVERIFY(version);
    QCOMPARE(version->versionCode, qint64(216));
    // The second server received exactly one request, so the redirect was followed once.
    QCOMPARE(moved.requests().size(), 1);
}

// Any status but 200, or a body without a well-formed "Quorvel" object holding all four fields,
// gives no version; "no entry" uses a lower-case key, so the entry's name must match case exactly.
void TestVersionRepository::anythingElseGivesNone_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("not found") << 404 << versionBody("216");
    QTest::newRow("created, not 200") << 201 << versionBody("216");
    QTest::newRow("empty body") << 200 << QByteArray();
    QTest::newRow("not JSON") << 200 << QByteArray("<html>");
    QTest::newRow("a list") << 200 << QByteArray("[]");
    QTest::newRow("no entry") << 200 << QByteArray(R"({"quorvel": {}})");
    QTest::newRow("missing field")
        << 200 << QByteArray(R"({"Quorvel": {"versionCode": 216, "versionName": "x", "downloadUrl": "y"}})");
    // The code as JSON text is refused, although the number 216.9 is accepted.
    QTest::newRow("code is text") << 200 << versionBody("\"216\"");
    // 1e300 is far beyond the range of qint64.
    QTest::newRow("code out of range") << 200 << versionBody("1e300");
    // A null updateMsg counts like a missing one.
    QTest::newRow("message is null")
        << 200
        << QByteArray(
               R"({"Quorvel": {"versionCode": 1, "versionName": "x", "downloadUrl": "y", "updateMsg": null}})");
}

void TestVersionRepository::anythingElseGivesNone()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    server_->enqueue(HttpScript::json(status, "Whatever", body));
    QVERIFY(!QCoro::waitFor(repository()->fetchLatestVersion()));
}

void TestVersionRepository::silentServerTimesOut()
{
    // Both default timeouts are 10 s.
    QCOMPARE(VersionRepository::defaultTimeouts.send, std::chrono::milliseconds(10'000));
    QCOMPARE(VersionRepository::defaultTimeouts.receive, std::chrono::milliseconds(10'000));
    // The server waits 5 s before sending its head; with 300 ms timeouts the fetch must give up
    // early and yield no version rather than throw.
    server_->enqueue(HttpScript::json(200, "OK", versionBody("216")).delayHead(5'000));
    QElapsedTimer clock;
    clock.start();

    QVERIFY(!QCoro::waitFor(
        repository({std::chrono::milliseconds(300), std::chrono::milliseconds(300)})->fetchLatestVersion()));
    // 4 s leaves room above 300 ms for a slow machine but stays below the 5 s delay, so only a
    // working timeout passes.
    QVERIFY(clock.elapsed() < 4'000);
}

// An own build that is empty or not a number behaves like build 0 in these rows: server code 1
// counts as an update, 0 does not.
void TestVersionRepository::comparesWithTheOwnBuildNumber_data()
{
    QTest::addColumn<QString>("ownBuild");
    QTest::addColumn<QByteArray>("serverCode");
    QTest::addColumn<bool>("hasUpdate");
    QTest::newRow("same build") << "215" << QByteArray("215") << false;
    QTest::newRow("newer on the server") << "215" << QByteArray("216") << true;
    QTest::newRow("older on the server") << "216" << QByteArray("215") << false;
    QTest::newRow("own build not a number") << "2a" << QByteArray("1") << true;
    QTest::newRow("own build missing") << "" << QByteArray("1") << true;
    QTest::newRow("own build missing, server 0") << "" << QByteArray("0") << false;
}

void TestVersionRepository::comparesWithTheOwnBuildNumber()
{
    QFETCH(QString, ownBuild);
    QFETCH(QByteArray, serverCode);
    QFETCH(bool, hasUpdate);
    server_->enqueue(HttpScript::json(200, "OK", versionBody(serverCode)));
    auto packageInfo = std::make_shared<FakePackageInfo>();
    packageInfo->build = ownBuild;

    const VersionCheckResult result
        = QCoro::waitFor(CheckVersionUseCase(repository(), packageInfo).execute());

    // The expected version code is serverCode read as a number, for example "216" gives 216.
    const VersionCheckResult expected = hasUpdate ? VersionCheckResult::withUpdate({serverCode.toLongLong(),
                                            "2.1.6", "https://example.com/quorvel.exe", "修复"})
                                                  : VersionCheckResult::noUpdate;
    QVERIFY(result == expected);
}

void TestVersionRepository::failuresBecomeErrorResults()
{
    // A 500 answer must end as an error result with a fixed message, not as noUpdate.
    server_->enqueue(HttpScript::json(500, "Error", "{}"));
    const VersionCheckResult failed
        = QCoro::waitFor(CheckVersionUseCase(repository(), std::make_shared<FakePackageInfo>()).execute());
    QVERIFY(failed == VersionCheckResult::error(QStringLiteral("网络请求失败")));

    const VersionCheckResult broken
        = QCoro::waitFor(CheckVersionUseCase(repository(), std::make_shared<BrokenPackageInfo>()).execute());
    // An exception from the package info becomes an error result whose message is "Exception: "
    // followed by the exception's text.
    QVERIFY(broken == VersionCheckResult::error(QStringLiteral("Exception: no version resource")));
}

QTEST_GUILESS_MAIN(TestVersionRepository)
#include "tst_versionrepository.moc"
