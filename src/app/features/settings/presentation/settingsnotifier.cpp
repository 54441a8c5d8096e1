/*
 * Holds the application's settings state and changes it by storing first and applying after. Each
 * setter hands the repository, a guarded pointer to the notifier and a callback to a free
 * coroutine. That coroutine awaits the save, then builds the next state from the current one with
 * only the changed field replaced. setState emits stateChanged only when the value differs. The
 * QML-facing methods convert their enum or name argument and return the same task as a QmlTask.
 */
#include "settingsnotifier.h"

#include "di/qmlscope.h"
#include "settingsstateproviders.h"

#include "settingsrepository.h"

#include <QPointer>

namespace quorvel {

namespace {

// The stored value is the state's truth: once it is written, the state follows even if the
// notifier's caller went away. The notifier itself lives as long as its scope.
QCoro::Task<void> saveThenApply(std::shared_ptr<SettingsRepository> repository,
    QPointer<SettingsNotifier> notifier, ThemeMode::Value mode, std::function<void(AppSettings)> apply)
{
    // If the save throws, the coroutine ends here and the callback never runs, so the state is
    // unchanged.
    co_await repository->saveThemeMode(mode);
    // The state is read again after the await, so a change made meanwhile to the other field is
    // kept.
    if (notifier)
        apply(notifier->state().copyWith({.themeMode = mode}));
}

QCoro::Task<void> saveLocaleThenApply(std::shared_ptr<SettingsRepository> repository,
    QPointer<SettingsNotifier> notifier, QString code, std::function<void(AppSettings)> apply)
{
    co_await repository->saveLocale(code);
    if (notifier)
        apply(notifier->state().copyWith({.locale = code}));
}

} // namespace

SettingsNotifier::SettingsNotifier(std::shared_ptr<SettingsRepository> repository, QObject *parent)
    : QObject(parent)
    , repository_(std::move(repository))
    , state_(repository_->getSettings())
{ }

SettingsNotifier::~SettingsNotifier() = default;

QCoro::Task<void> SettingsNotifier::setThemeMode(ThemeMode::Value mode)
{
    return saveThenApply(repository_, this, mode, [this](AppSettings next) { setState(std::move(next)); });
}

QCoro::Task<void> SettingsNotifier::setLocale(QString code)
{
    return saveLocaleThenApply(
        repository_, this, std::move(code), [this](AppSettings next) { setState(std::move(next)); });
}

QCoro::QmlTask SettingsNotifier::selectThemeMode(ThemeMode::Value mode)
{
    return setThemeMode(mode);
}

QCoro::QmlTask SettingsNotifier::selectLocale(AppLanguage::Value language)
{
    return setLocale(AppLanguage::codeOf(language));
}

QCoro::QmlTask SettingsNotifier::setThemeModeNamed(const QString &name)
{
    return setThemeMode(parseThemeMode(name));
}

QCoro::QmlTask SettingsNotifier::setLocaleCode(const QString &code)
{
    return setLocale(code);
}

void SettingsNotifier::setState(AppSettings next)
{
    // Equal states emit nothing, so choosing the current theme again sends no signal.
    if (next == state_)
        return;
    state_ = std::move(next);
    Q_EMIT stateChanged();
}

SettingsNotifier *SettingsNotifier::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlSingleton(engine, settingsProvider);
}

} // namespace quorvel
