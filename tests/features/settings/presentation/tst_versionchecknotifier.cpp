// The update check's state: outcomes, the three-day postponement in its box, and download addresses.
#include "boxtestsupport.h"
#include "checkversionusecase.h"
#include "fakehttpserver.h"
#include "fakeplatformservices.h"
#include "settingskeys.h"
#include "versionchecknotifier.h"
#include "versioncheckproviders.h"
#include "versionrepository.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// One hour in milliseconds, the unit of the notifier's clock and of the stored timestamps.
constexpr qint64 hour = 3'600'000;
// The fixed starting clock value that init resets now_ to before each test.
constexpr qint64 t0 = 1'700'000'000'000;

QByteArray versionBody(qint64 code)
{
    // Uses code as both versionCode and the "v"-prefixed versionName. For 216 this gives
    // versionCode 216 and versionName "v216", with a fixed download address and notes.
    return R"({"Quorvel": {"versionCode": )" + QByteArray::number(code) + R"(, "versionName": "v)"
        + QByteArray::number(code) + R"(", "downloadUrl": "https://example.com/d", "updateMsg": "notes"}})";
}

} // namespace

// Registers the enum so it can serve as a QTest data column and as a QFETCH type.
Q_DECLARE_METATYPE(quorvel::VersionCheckStatus::Value)

class TestVersionCheckNotifier : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void checkEndsInTheServersOutcome_data();
    void checkEndsInTheServersOutcome();
    void postponementHidesOnlyThatVersionFromAutomaticChecks_data();
    void postponementHidesOnlyThatVersionFromAutomaticChecks();
    void ignoreUpdateStoresBothKeys();
    void ignoredUpdateInfoCountsWholeDaysLeft_data();
    void ignoredUpdateInfoCountsWholeDaysLeft();
    void providerChecksTheInstallationsServerWithTheOpenBox();
    void onlyWebAddressesAreOpened_data();
    void onlyWebAddressesAreOpened();

private:
    std::unique_ptr<VersionCheckNotifier> notifier();
    // Writes both postponement keys in one putAll, the pair that the ignored-update checks read
    // together.
    void postpone(qint64 version, qint64 at)
    {
        awaitTask(box_->putAll({{QString::fromLatin1(VersionUpdateKeys::ignoreTimestamp), BoxValue {at}},
            {QString::fromLatin1(VersionUpdateKeys::ignoredVersion), BoxValue {version}}}));
    }

    // The notifier's clock, read through the lambda in notifier(). Tests move it forward to
    // simulate elapsed time without waiting.
    qint64 now_ = t0;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<BoxStore> store_;
    std::shared_ptr<Box> box_;
    std::unique_ptr<FakeHttpServer> server_;
    std::shared_ptr<FakeUrlLauncher> launcher_;
    // Every state seen at each stateChanged, in emission order, so tests can check intermediate
    // states such as Loading.
    QList<VersionCheckState> states_;
};

void TestVersionCheckNotifier::init()
{
    now_ = t0;
    dir_ = std::make_unique<QTemporaryDir>();
    store_ = std::make_unique<BoxStore>();
    store_->init(dir_->path());
    box_ = openBox(*store_, QString::fromLatin1(BoxNames::versionUpdateState));
    server_ = std::make_unique<FakeHttpServer>();
    launcher_ = std::make_shared<FakeUrlLauncher>();
    states_.clear();
}

void TestVersionCheckNotifier::cleanup()
{
    // Drops the box before the store that opened it. The directory, server and launcher are
    // replaced by the next init.
    box_.reset();
    store_.reset();
}

std::unique_ptr<VersionCheckNotifier> TestVersionCheckNotifier::notifier()
{
    // Each call builds a fresh notifier over the same box, so a postponement stored beforehand is
    // already visible when it is constructed.
    auto repository = std::make_shared<VersionRepository>(std::make_shared<HttpClient>(), server_->host());
    auto packageInfo = std::make_shared<FakePackageInfo>(); // build 215
    auto result = std::make_unique<VersionCheckNotifier>(
        std::make_shared<CheckVersionUseCase>(repository, packageInfo), box_, launcher_,
        [this] { return now_; });
    // Captures the raw pointer. The connection ends when the notifier is destroyed, so n never
    // outlives its object.
    connect(result.get(), &VersionCheckNotifier::stateChanged, this,
        [this, n = result.get()] { states_.append(n->state()); });
    return result;
}

void TestVersionCheckNotifier::checkEndsInTheServersOutcome_data()
{
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<qint64>("serverCode");
    QTest::addColumn<VersionCheckStatus::Value>("status");
    QTest::addColumn<QString>("errorMessage");
    // Against build 215 from FakePackageInfo, code 215 is no update and 216 is an update. An HTTP
    // 503 gives Error with a fixed message whatever the body says.
    QTest::newRow("same build") << 200 << qint64(215) << VersionCheckStatus::NoUpdate << "";
    QTest::newRow("newer build") << 200 << qint64(216) << VersionCheckStatus::HasUpdate << "";
    QTest::newRow("server error") << 503 << qint64(216) << VersionCheckStatus::Error << "网络请求失败";
}

void TestVersionCheckNotifier::checkEndsInTheServersOutcome()
{
    QFETCH(int, httpStatus);
    QFETCH(qint64, serverCode);
    QFETCH(VersionCheckStatus::Value, status);
    QFETCH(QString, errorMessage);
    server_->enqueue(HttpScript::json(httpStatus, "X", versionBody(serverCode)));
    const auto n = notifier();

    QCoro::waitFor(n->checkVersion(VersionCheckTrigger::Manual, true));

    // Exactly two emissions: Loading, carrying the trigger, and then the final outcome.
    QCOMPARE(states_.size(), 2);
    QCOMPARE(states_[0].status, VersionCheckStatus::Loading);
    QCOMPARE(states_[0].triggeredBy, VersionCheckTrigger::Manual);
    QCOMPARE(n->state().status, status);
    QCOMPARE(n->state().errorMessage, errorMessage);
    QCOMPARE(n->state().triggeredBy, VersionCheckTrigger::Manual);
    // versionInfo is present only in the HasUpdate case.
    QCOMPARE(n->hasVersionInfo(), status == VersionCheckStatus::HasUpdate);
    if (n->hasVersionInfo())
        QCOMPARE(*n->state().versionInfo, (VersionInfo {216, "v216", "https://example.com/d", "notes"}));
}

void TestVersionCheckNotifier::postponementHidesOnlyThatVersionFromAutomaticChecks_data()
{
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<qint64>("serverCode");
    QTest::addColumn<bool>("forceCheck");
    QTest::addColumn<VersionCheckStatus::Value>("status");
    // Version 216 is postponed at t0. Automatic checks stay Idle until 1 ms before t0 plus 72 h,
    // and at exactly 72 h the update shows. A forced check, or a newer version such as 217, is
    // never hidden.
    QTest::newRow("automatic, within 72 h") << 1 * hour << qint64(216) << false << VersionCheckStatus::Idle;
    QTest::newRow("automatic, 1 ms before the end")
        << 72 * hour - 1 << qint64(216) << false << VersionCheckStatus::Idle;
    QTest::newRow("automatic, exactly 72 h later")
        << 72 * hour << qint64(216) << false << VersionCheckStatus::HasUpdate;
    QTest::newRow("forced, within 72 h") << 1 * hour << qint64(216) << true << VersionCheckStatus::HasUpdate;
    QTest::newRow("automatic, a newer version")
        << 1 * hour << qint64(217) << false << VersionCheckStatus::HasUpdate;
}

void TestVersionCheckNotifier::postponementHidesOnlyThatVersionFromAutomaticChecks()
{
    QFETCH(qint64, elapsed);
    QFETCH(qint64, serverCode);
    QFETCH(bool, forceCheck);
    QFETCH(VersionCheckStatus::Value, status);
    postpone(216, t0);
    now_ = t0 + elapsed;
    server_->enqueue(HttpScript::json(200, "OK", versionBody(serverCode)));
    const auto n = notifier();
    // isIgnored is already set at construction from the stored keys, before any check runs.
    QCOMPARE(n->state().isIgnored, elapsed < 72 * hour);

    QCoro::waitFor(n->checkVersion(VersionCheckTrigger::Auto, forceCheck));

    QCOMPARE(n->state().status, status);
    // After the check the postponement flag remains only in the cases that ended Idle.
    QCOMPARE(n->state().isIgnored, status == VersionCheckStatus::Idle);
    if (status == VersionCheckStatus::HasUpdate)
        QCOMPARE(n->state().versionInfo->versionCode, serverCode);
}

void TestVersionCheckNotifier::ignoreUpdateStoresBothKeys()
{
    server_->enqueue(HttpScript::json(200, "OK", versionBody(216)));
    const auto n = notifier();
    // With no version shown yet, ignoreUpdate stores nothing, which the empty box confirms.
    n->ignoreUpdate(); // no version yet: nothing to postpone
    QCOMPARE(box_->length(), 0);

    QCoro::waitFor(n->checkVersion(VersionCheckTrigger::Auto));
    const auto shown = n->state().versionInfo;
    // Postponing the shown 216 stores the current time t0 and version 216. The state becomes Idle
    // and ignored, with triggeredBy Manual, and keeps the shown versionInfo.
    n->ignoreUpdate();

    QCOMPARE(n->state().status, VersionCheckStatus::Idle);
    QVERIFY(n->state().isIgnored);
    QCOMPARE(n->state().triggeredBy, VersionCheckTrigger::Manual);
    QCOMPARE(n->state().versionInfo, shown);
    QCOMPARE(
        box_->getOptionalInt(QString::fromLatin1(VersionUpdateKeys::ignoreTimestamp)), std::optional(t0));
    QCOMPARE(box_->getOptionalInt(QString::fromLatin1(VersionUpdateKeys::ignoredVersion)),
        std::optional(qint64(216)));

    // At 71 h the postponement still holds, so an automatic check stays Idle.
    now_ += 71 * hour;
    QCoro::waitFor(n->checkVersion(VersionCheckTrigger::Auto));
    QCOMPARE(n->state().status, VersionCheckStatus::Idle);
}

void TestVersionCheckNotifier::ignoredUpdateInfoCountsWholeDaysLeft_data()
{
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<bool>("bothKeys");
    QTest::addColumn<qint64>("days"); // 0: none
    // Days left round up from the remaining time: 71 h left gives 3, 48 h gives 2, 23 h gives 1,
    // and 1 ms still gives 1. At 0 left, or with only the timestamp stored, there is no result.
    QTest::newRow("1 h") << 1 * hour << true << qint64(3);
    QTest::newRow("24 h") << 24 * hour << true << qint64(2);
    QTest::newRow("49 h") << 49 * hour << true << qint64(1);
    QTest::newRow("1 ms left") << 72 * hour - 1 << true << qint64(1);
    QTest::newRow("72 h") << 72 * hour << true << qint64(0);
    QTest::newRow("only the time stored") << 1 * hour << false << qint64(0);
}

void TestVersionCheckNotifier::ignoredUpdateInfoCountsWholeDaysLeft()
{
    QFETCH(qint64, elapsed);
    QFETCH(bool, bothKeys);
    QFETCH(qint64, days);
    if (bothKeys)
        postpone(216, t0);
    else
        awaitTask(box_->put(QString::fromLatin1(VersionUpdateKeys::ignoreTimestamp), BoxValue {t0}));
    now_ = t0 + elapsed;

    // The result is an optional pair of the ignored version and the whole days left.
    const auto info = notifier()->getIgnoredUpdateInfo();

    if (days == 0)
        QVERIFY(!info);
    else
        QCOMPARE(info, std::optional(std::pair {qint64(216), days}));
}

void TestVersionCheckNotifier::providerChecksTheInstallationsServerWithTheOpenBox()
{
    auto installation = std::make_shared<InstallationSettings>();
    installation->updateServer = server_->host();
    auto packageInfo = std::make_shared<FakePackageInfo>();
    // The build string is not a number, yet the check below still reports server version 1 as an
    // update.
    packageInfo->build = QStringLiteral("not a number");
    const auto scopeWith = [&](std::shared_ptr<BoxStore> store) {
        return std::make_unique<ProviderContainer>(
            std::vector {overrideWithValue(boxStoreProvider, std::move(store)),
                overrideWithValue(installationSettingsProvider, installation),
                overrideWithValue<PackageInfo>(packageInfoProvider, packageInfo)});
    };
    // A BoxStore that was never initialised makes reading the provider throw UnimplementedError.
    QVERIFY_THROWS_EXCEPTION(
        UnimplementedError, (void)scopeWith(std::make_shared<BoxStore>())->read(versionCheckProvider));

    // Stamped with the wall clock rather than now_, because this notifier is built by the provider
    // and not by notifier().
    postpone(3, QDateTime::currentMSecsSinceEpoch());
    // A non-owning shared_ptr with a no-op deleter lends store_ to the scope, so cleanup still
    // owns and resets it.
    const auto scope = scopeWith(std::shared_ptr<BoxStore>(store_.get(), [](BoxStore *) {}));
    const auto n = scope->read(versionCheckProvider);
    QVERIFY(n->state().isIgnored);
    server_->enqueue(HttpScript::json(200, "OK", versionBody(1)));

    // A forced manual check gets past the postponement and sends exactly one request to the
    // server.
    QCoro::waitFor(n->checkVersion(VersionCheckTrigger::Manual, true));

    QCOMPARE(n->state().status, VersionCheckStatus::HasUpdate);
    QCOMPARE(server_->requests().size(), 1);
}

void TestVersionCheckNotifier::onlyWebAddressesAreOpened_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("launcherAvailable");
    QTest::addColumn<bool>("opened");
    // Only http or https addresses with a host are opened, with the scheme matched
    // case-insensitively, and only when the launcher is available. Every other scheme, a missing
    // scheme, a missing host and an empty string are refused.
    QTest::newRow("https") << "https://example.com/quorvel.exe" << true << true;
    QTest::newRow("http, upper-case scheme") << "HTTP://example.com/q" << true << true;
    QTest::newRow("launcher cannot open it") << "https://example.com/q" << false << false;
    QTest::newRow("file") << "file:///etc/passwd" << true << false;
    QTest::newRow("script") << "javascript:alert(1)" << true << false;
    QTest::newRow("custom scheme") << "ms-settings:windowsupdate" << true << false;
    QTest::newRow("no scheme") << "example.com/q" << true << false;
    QTest::newRow("web scheme without host") << "https:/q" << true << false;
    QTest::newRow("empty") << "" << true << false;
}

void TestVersionCheckNotifier::onlyWebAddressesAreOpened()
{
    QFETCH(QString, url);
    QFETCH(bool, launcherAvailable);
    QFETCH(bool, opened);
    launcher_->available = launcherAvailable;

    QCOMPARE(notifier()->openDownloadUrl(url), opened);
    // An opened address is recorded exactly once by the fake launcher, and a refused one is never
    // passed to it.
    QCOMPARE(launcher_->launched.size(), opened ? 1 : 0);
}

QTEST_GUILESS_MAIN(TestVersionCheckNotifier)
#include "tst_versionchecknotifier.moc"
