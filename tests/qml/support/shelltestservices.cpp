#include "shelltestservices.h"

#include "appscope.h"
#include "boxtestsupport.h"
#include "fakeplatformservices.h"
#include "fakesystemcolorscheme.h"
#include "faketoasttimer.h"
#include "motionsettings.h"
#include "platform/platformproviders.h"
#include "settingskeys.h"
#include "settingsproviders.h"
#include "toastproviders.h"

#include <QQmlEngine>

namespace quorvel {

ShellTestServices::ShellTestServices(QObject *parent) : QObject(parent)
{
}

ShellTestServices::~ShellTestServices()
{
    delete scope_;
}

QObject *ShellTestServices::createScope(bool reduceMotion)
{
    delete scope_;
    scope_ = nullptr;
    dir_ = std::make_unique<QTemporaryDir>();
    store_ = std::make_unique<BoxStore>();
    store_->init(dir_->path());
    auto box = test::openBox(*store_, QString::fromLatin1(BoxNames::appSettingsUi));
    timer_ = std::make_shared<FakeToastTimer>();
    auto motion = std::make_shared<FakeMotionPreference>();
    motion->reduce = reduceMotion;
    auto container = std::make_unique<ProviderContainer>(std::vector<ProviderOverride>{
        overrideWithValue(settingsBoxProvider, box),
        overrideWithValue<ToastTimer>(toastTimerProvider, timer_),
        overrideWithValue<MotionPreference>(motionPreferenceProvider, motion),
    });
    scope_ = new AppScope(std::move(container));
    QQmlEngine::setObjectOwnership(scope_, QQmlEngine::CppOwnership);
    return scope_;
}

QObject *ShellTestServices::toastController() const
{
    return scope_ ? scope_->object(QStringLiteral("toastProvider")) : nullptr;
}

void ShellTestServices::advanceToastClock(int ms)
{
    if (timer_)
        timer_->advance(std::chrono::milliseconds(ms));
}

int ShellTestServices::toastTimeLeft() const
{
    if (!timer_ || !timer_->remaining())
        return -1;
    return static_cast<int>(timer_->remaining()->count());
}

void ShellTestServices::showToast(int type, const QString &message, int durationMs, const QString &actionLabel)
{
    auto *controller = qobject_cast<ToastController *>(toastController());
    if (!controller)
        return;
    ToastRequest request;
    request.type = static_cast<ToastType>(type);
    request.message = message;
    if (durationMs >= 0)
        request.duration = std::chrono::milliseconds(durationMs);
    if (!actionLabel.isEmpty())
        request.primaryAction = ToastAction(actionLabel, [this] { ++actionPresses_; });
    controller->show(std::move(request));
}

void ShellTestServices::showProgress(const QString &id, const QString &message, double progress)
{
    if (auto *controller = qobject_cast<ToastController *>(toastController()))
        controller->showProgress(id, message, progress);
}

void ShellTestServices::updateProgress(const QString &id, double progress)
{
    if (auto *controller = qobject_cast<ToastController *>(toastController()))
        controller->updateProgress(id, progress);
}

QString ShellTestServices::storedLocale() const
{
    return scope_ ? scope_->container().read(settingsRepositoryProvider)->getSettings().locale : QString();
}

QString ShellTestServices::storedThemeMode() const
{
    return scope_ ? themeModeSettingName(scope_->container().read(settingsRepositoryProvider)->getSettings().themeMode)
                  : QString();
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
    connect(scheme.get(), &QObject::destroyed, this, [this, raw = scheme.get()] {
        if (system_ == raw)
            system_ = nullptr;
    });
    return scheme;
}

} // namespace quorvel
