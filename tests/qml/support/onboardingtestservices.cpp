/*
 * Builds the objects that QML onboarding and update-dialog tests drive, and reads back what those
 * objects stored or launched. Each create call first releases the previous instance and its box,
 * then opens a fresh `BoxStore` in a new temporary folder. Each test therefore starts from empty
 * storage. Returned objects keep C++ ownership, so QML never deletes them; they live until the
 * next create call or until this object is destroyed.
 */
#include "onboardingtestservices.h"

#include "boxtestsupport.h"
#include "checkversionusecase.h"
#include "fakehttpserver.h"
#include "fakeplatformservices.h"
#include "onboardingflag.h"
#include "settingskeys.h"
#include "versionchecknotifier.h"
#include "versionrepository.h"

#include <QQmlEngine>

namespace quorvel {

OnboardingTestServices::OnboardingTestServices(QObject *parent)
    : QObject(parent)
{ }

OnboardingTestServices::~OnboardingTestServices() = default;

QObject *OnboardingTestServices::createFlag(const QVariant &hasSeen)
{
    // Dependents are released before what they use: flag, then box, then store. Reassigning `dir_`
    // on the next line then deletes the old folder last.
    flag_.reset();
    settingsBox_.reset();
    store_.reset();
    dir_ = std::make_unique<QTemporaryDir>();
    store_ = std::make_unique<BoxStore>();
    store_->init(dir_->path());
    settingsBox_ = test::openBox(*store_, QString::fromLatin1(BoxNames::appSettingsUi));
    // Only a real boolean is stored. Undefined or any other type leaves the key absent.
    if (hasSeen.typeId() == QMetaType::Bool)
        test::awaitTask(settingsBox_->put(
            QString::fromLatin1(SettingsKeys::hasSeenOnboarding), BoxValue {hasSeen.toBool()}));
    flag_ = std::make_unique<OnboardingFlag>(settingsBox_);
    QQmlEngine::setObjectOwnership(flag_.get(), QQmlEngine::CppOwnership);
    return flag_.get();
}

QVariant OnboardingTestServices::storedHasSeen() const
{
    const QString key = QString::fromLatin1(SettingsKeys::hasSeenOnboarding);
    // Undefined both before the first `createFlag` and while the key is absent.
    if (!settingsBox_ || !settingsBox_->containsKey(key))
        return {};
    return settingsBox_->getBool(key, false);
}

QObject *OnboardingTestServices::createVersionCheck(const QString &downloadUrl)
{
    // Same tear-down order as in `createFlag`. The earlier server is replaced only once the old
    // version check is gone.
    versionCheck_.reset();
    versionBox_.reset();
    versionStore_.reset();
    versionDir_ = std::make_unique<QTemporaryDir>();
    versionStore_ = std::make_unique<BoxStore>();
    versionStore_->init(versionDir_->path());
    versionBox_ = test::openBox(*versionStore_, QString::fromLatin1(BoxNames::versionUpdateState));
    server_ = std::make_unique<test::FakeHttpServer>();
    // The given `downloadUrl` is placed into the JSON text as is. The server answers exactly one
    // request with this body.
    const QByteArray body = R"({"Quorvel": {"versionCode": 300, "versionName": "3.0.0", "downloadUrl": ")"
        + downloadUrl.toUtf8() + R"(", "updateMsg": "Faster start-up.\nFixes."}})";
    server_->enqueue(test::HttpScript::json(200, "OK", body));
    launcher_ = std::make_shared<FakeUrlLauncher>();
    // The repository talks to the local server's address, so no real network is used.
    auto repository = std::make_shared<VersionRepository>(std::make_shared<HttpClient>(), server_->host());
    auto useCase = std::make_shared<CheckVersionUseCase>(repository, std::make_shared<FakePackageInfo>());
    versionCheck_ = std::make_unique<VersionCheckNotifier>(useCase, versionBox_, launcher_);
    QQmlEngine::setObjectOwnership(versionCheck_.get(), QQmlEngine::CppOwnership);
    return versionCheck_.get();
}

QStringList OnboardingTestServices::launchedUrls() const
{
    QStringList urls;
    if (launcher_) {
        // The launcher records URLs in the order they were launched.
        for (const QUrl &url : launcher_->launched)
            urls.append(url.toString());
    }
    return urls;
}

QVariant OnboardingTestServices::storedIgnoredVersion() const
{
    if (!versionBox_)
        return {};
    const std::optional<qint64> version
        = versionBox_->getOptionalInt(QString::fromLatin1(VersionUpdateKeys::ignoredVersion));
    // Undefined when no version has been postponed.
    return version ? QVariant(*version) : QVariant();
}

} // namespace quorvel
