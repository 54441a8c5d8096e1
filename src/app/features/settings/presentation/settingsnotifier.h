#pragma once

#include "applanguage.h"
#include "appsettings.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QJSEngine;
class QQmlEngine;

namespace quorvel {

class SettingsRepository;

/// @brief The application's theme and language choice for the whole run. The root view applies
/// it; the settings screen shows and changes it. A change is stored first and shown after.
class SettingsNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(quorvel::ThemeMode::Value themeMode READ themeMode NOTIFY stateChanged)
    /// The stored language; Unsupported for a code that is neither "zh" nor "en".
    Q_PROPERTY(quorvel::AppLanguage::Value locale READ language NOTIFY stateChanged)

public:
    /// The application's instance (the provider's value in the engine's scope), for QML.
    static SettingsNotifier *create(QQmlEngine *engine, QJSEngine *);

    /// Starts from the stored settings.
    explicit SettingsNotifier(std::shared_ptr<SettingsRepository> repository, QObject *parent = nullptr);
    ~SettingsNotifier() override;

    [[nodiscard]] const AppSettings &state() const { return state_; }
    [[nodiscard]] ThemeMode::Value themeMode() const { return state_.themeMode; }
    /// The stored language code.
    [[nodiscard]] QString locale() const { return state_.locale; }
    [[nodiscard]] AppLanguage::Value language() const { return AppLanguage::fromCode(state_.locale); }

    /// Stores `mode`, then shows it. Fails with the store's error, leaving the state as it was.
    QCoro::Task<void> setThemeMode(ThemeMode::Value mode);
    /// Stores `code` ("zh" or "en"), then shows it.
    QCoro::Task<void> setLocale(QString code);

    /// For QML: `SettingsNotifier.selectThemeMode(ThemeMode.Dark).then(() => …)`.
    Q_INVOKABLE QCoro::QmlTask selectThemeMode(quorvel::ThemeMode::Value mode);
    Q_INVOKABLE QCoro::QmlTask selectLocale(quorvel::AppLanguage::Value language);
    /// The same by their stored forms ("dark", "en"; tests and screenshots pick them by name).
    Q_INVOKABLE QCoro::QmlTask setThemeModeNamed(const QString &name);
    Q_INVOKABLE QCoro::QmlTask setLocaleCode(const QString &code);

Q_SIGNALS:
    void stateChanged();

private:
    void setState(AppSettings next);

    std::shared_ptr<SettingsRepository> repository_;
    AppSettings state_;
};

} // namespace quorvel
