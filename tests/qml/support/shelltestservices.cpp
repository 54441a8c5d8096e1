/*
 * Backs the ShellTest QML singleton. The constructor opens the app-settings box in a throwaway
 * directory and builds one ProviderContainer that swaps in that box, a fake toast timer and a fake
 * motion preference, so QML under test reads real stored settings with no real clocks. The toast
 * helpers act on whichever controller newToastController made last, each with its own fake timer
 * that only advanceToastClock moves. storedLocale and storedThemeMode read back through that same
 * container. makeSystemScheme hands out a fake colour scheme and keeps a pointer to it, which
 * setSystemDark drives until the scheme is destroyed.
 */
#include "shelltestservices.h"

#include "boxtestsupport.h"
#include "fakeplatformservices.h"
#include "fakesystemcolorscheme.h"
#include "faketoasttimer.h"
#include "motionsettings.h"
#include "platform/platformproviders.h"
#include "settingskeys.h"
#include "settingsproviders.h"
#include "settingsrepository.h"
#include "toastproviders.h"

#include <QQmlEngine>

namespace quorvel {

ShellTestServices::ShellTestServices(QObject *parent)
    : QObject(parent)
    , dir_(std::make_unique<QTemporaryDir>())
    , store_(std::make_unique<BoxStore>())
{
    // dir_ is declared, and so built, before store_, so the temporary path already exists here;
    // the box opened next keeps its files under it.
    store_->init(dir_->path());
    auto box = test::openBox(*store_, QString::fromLatin1(BoxNames::appSettingsUi));
    // The shell's own notices wait on a clock nobody moves.
    scope_ = std::make_unique<ProviderContainer>(std::vector<ProviderOverride> {
        overrideWithValue(settingsBoxProvider, box),
        overrideWithValue<ToastTimer>(toastTimerProvider, std::make_shared<FakeToastTimer>()),
        overrideWithValue<MotionPreference>(
            motionPreferenceProvider, std::make_shared<FakeMotionPreference>()),
    });
}

ShellTestServices::~ShellTestServices() = default;

ToastController *ShellTestServices::newToastController()
{
    // Each call replaces both the clock and the controller, so the clock and toast helpers only
    // ever drive the latest pair.
    timer_ = std::make_shared<FakeToastTimer>();
    toasts_ = std::make_unique<ToastController>(timer_);
    // Keeps QML's garbage collector from deleting a controller that toasts_ owns.
    QQmlEngine::setObjectOwnership(toasts_.get(), QQmlEngine::CppOwnership);
    return toasts_.get();
}

void ShellTestServices::advanceToastClock(int ms)
{
    if (timer_)
        timer_->advance(std::chrono::milliseconds(ms));
}

int ShellTestServices::toastTimeLeft() const
{
    // Both cases give -1: no controller has been made yet, or the clock has nothing scheduled.
    if (!timer_ || !timer_->remaining())
        return -1;
    return static_cast<int>(timer_->remaining()->count());
}

void ShellTestServices::showToast(
    int type, const QString &message, int durationMs, const QString &actionLabel)
{
    ToastController *controller = toasts_.get();
    if (!controller)
        return;
    ToastRequest request;
    request.type = static_cast<ToastType::Value>(type);
    request.message = message;
    // A negative value leaves the request's own duration untouched; 0 is passed through as is.
    if (durationMs >= 0)
        request.duration = std::chrono::milliseconds(durationMs);
    if (!actionLabel.isEmpty())
        request.primaryAction = ToastAction(actionLabel, [this] { ++actionPresses_; });
    controller->show(std::move(request));
}

void ShellTestServices::showProgress(const QString &id, const QString &message, double progress)
{
    if (ToastController *controller = toasts_.get())
        controller->showProgress(id, message, progress);
}

void ShellTestServices::updateProgress(const QString &id, double progress)
{
    if (ToastController *controller = toasts_.get())
        controller->updateProgress(id, progress);
}

QString ShellTestServices::storedLocale() const
{
    return scope_->read(settingsRepositoryProvider)->getSettings().locale;
}

QString ShellTestServices::storedThemeMode() const
{
    return themeModeName(scope_->read(settingsRepositoryProvider)->getSettings().themeMode);
}

void ShellTestServices::setSystemDark(bool dark)
{
    if (system_)
        system_->setDark(dark);
}

std::unique_ptr<FakeSystemColorScheme> ShellTestServices::makeSystemScheme()
{
    auto scheme = std::make_unique<FakeSystemColorScheme>(false);
    system_ = scheme.get();
    // The handler clears system_ only if it still points at this scheme, so a scheme made by a
    // later call stays in place when an older one is destroyed.
    connect(scheme.get(), &QObject::destroyed, this, [this, raw = scheme.get()] {
        if (system_ == raw)
            system_ = nullptr;
    });
    return scheme;
}

} // namespace quorvel
