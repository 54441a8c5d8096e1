/*
 * Reads and writes the onboarding flag in the settings box reached through the scope's provider
 * container. hasSeen and markSeen both go through settingsBox, which logs a warning and yields
 * null when there is no scope or the provider throws; hasSeen then answers true and markSeen
 * resolves false. The static readSeen and storeSeen work on a box given to them.
 */
#include "onboardingflag.h"

#include "appscope.h"
#include "box.h"
#include "error/appexception.h"
#include "logging/logcategories.h"
#include "settingskeys.h"
#include "settingsproviders.h"

namespace quorvel {

namespace {

QString flagKey()
{
    return QString::fromLatin1(SettingsKeys::hasSeenOnboarding);
}

} // namespace

OnboardingFlag::OnboardingFlag(QObject *parent)
    : QObject(parent)
{ }

OnboardingFlag::~OnboardingFlag() = default;

void OnboardingFlag::setScope(AppScope *scope)
{
    if (scope_ == scope)
        return;
    scope_ = scope;
    Q_EMIT scopeChanged();
}

std::shared_ptr<Box> OnboardingFlag::settingsBox() const
{
    if (!scope_) {
        qCWarning(lcUi) << "OnboardingFlag has no scope";
        return nullptr;
    }
    try {
        // A provider that throws becomes a logged warning and a null box instead of an exception
        // in QML.
        return scope_->container().read(settingsBoxProvider);
    } catch (const std::exception &e) {
        qCWarning(lcUi).noquote() << "Cannot reach the settings box:" << errorText(e);
        return nullptr;
    }
}

bool OnboardingFlag::hasSeen() const
{
    const std::shared_ptr<Box> box = settingsBox();
    if (!box)
        return true;
    try {
        return readSeen(*box);
    } catch (const std::exception &e) {
        qCWarning(lcUi).noquote() << "Cannot read the onboarding flag:" << errorText(e);
        return true;
    }
}

QCoro::QmlTask OnboardingFlag::markSeen() const
{
    return storeSeen(settingsBox());
}

bool OnboardingFlag::readSeen(const Box &box)
{
    // An absent key reads as false, so a fresh settings box shows the sheet.
    return box.getBool(flagKey(), false);
}

QCoro::Task<bool> OnboardingFlag::storeSeen(std::shared_ptr<Box> box)
{
    // A null box resolves false without attempting a write.
    if (!box)
        co_return false;
    bool stored = false;
    try {
        QCoro::Task<void> write = box->put(flagKey(), BoxValue {true});
        co_await write;
        // stored turns true only after the awaited write completes without throwing.
        stored = true;
    } catch (const std::exception &e) {
        qCWarning(lcUi).noquote() << "Cannot store the onboarding flag:" << errorText(e);
    }
    co_return stored;
}

} // namespace quorvel
