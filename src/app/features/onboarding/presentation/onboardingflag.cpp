/*
 * Exposes a stored "seen" flag to QML as a singleton built from the provider for the engine's
 * scope. Reads are synchronous and fall back to "seen". Writes run as coroutines that resolve to
 * whether the value reached the box. Both paths depend on the settings box the provider reads;
 * neither path has anything to do without it.
 */
#include "onboardingflag.h"

#include "box.h"
#include "di/qmlscope.h"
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

// The flag holds whatever settingsBoxProvider yields in the reading scope; a null box is accepted
// here and handled at each call.
const Provider<OnboardingFlag> onboardingFlagProvider {"onboardingFlagProvider",
    [](Ref &ref) { return std::make_shared<OnboardingFlag>(ref.read(settingsBoxProvider)); }};

OnboardingFlag *OnboardingFlag::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlSingleton(engine, onboardingFlagProvider);
}

OnboardingFlag::OnboardingFlag(std::shared_ptr<Box> box, QObject *parent)
    : QObject(parent)
    , box_(std::move(box))
{ }

OnboardingFlag::~OnboardingFlag() = default;

bool OnboardingFlag::hasSeen() const
{
    if (!box_) {
        qCWarning(lcUi) << "The onboarding flag has no settings box";
        return true;
    }
    // Only std::exception is caught, and it ends in true with its text logged; any other thrown
    // type passes through to the caller.
    try {
        return readSeen(*box_);
    } catch (const std::exception &e) {
        qCWarning(lcUi).noquote() << "Cannot read the onboarding flag:" << errorText(e);
        return true;
    }
}

QCoro::QmlTask OnboardingFlag::markSeen() const
{
    // Passing a copy of box_ puts a second owner in the coroutine frame, so the box outlives this
    // object if the write is still pending.
    return storeSeen(box_);
}

bool OnboardingFlag::readSeen(const Box &box)
{
    // An absent key reads as false through the default.
    return box.getBool(flagKey(), false);
}

QCoro::Task<bool> OnboardingFlag::storeSeen(std::shared_ptr<Box> box)
{
    if (!box)
        co_return false;
    bool stored = false;
    try {
        // stored turns true only when both put() and the await return normally; a throw from
        // either leaves it false.
        QCoro::Task<void> write = box->put(flagKey(), BoxValue {true});
        co_await write;
        stored = true;
    } catch (const std::exception &e) {
        qCWarning(lcUi).noquote() << "Cannot store the onboarding flag:" << errorText(e);
    }
    co_return stored;
}

} // namespace quorvel
