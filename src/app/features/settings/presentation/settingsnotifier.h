#pragma once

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
    /// "system", "light" or "dark".
    Q_PROPERTY(QString themeMode READ themeModeName NOTIFY stateChanged)
    /// "zh" or "en".
    Q_PROPERTY(QString locale READ locale NOTIFY stateChanged)

public:
    /// The application's instance (the provider's value in the engine's scope), for QML.
    static SettingsNotifier *create(QQmlEngine *engine, QJSEngine *);

    /// Starts from the stored settings.
    explicit SettingsNotifier(std::shared_ptr<SettingsRepository> repository, QObject *parent = nullptr);
    ~SettingsNotifier() override;

    [[nodiscard]] const AppSettings &state() const { return state_; }
    [[nodiscard]] QString themeModeName() const { return themeModeSettingName(state_.themeMode); }
    [[nodiscard]] QString locale() const { return state_.locale; }

    /// Stores `mode`, then shows it. Fails with the store's error, leaving the state as it was.
    QCoro::Task<void> setThemeMode(ThemeModeSetting mode);
    /// Stores `code` ("zh" or "en"), then shows it.
    QCoro::Task<void> setLocale(QString code);

    /// For QML: `settings.setThemeModeNamed("dark").then(() => …)`.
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
