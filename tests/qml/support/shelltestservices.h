#pragma once

#include <QObject>
#include <QTemporaryDir>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quorvel {

class AppScope;
class BoxStore;
class FakeSystemColorScheme;
class FakeToastTimer;
class ToastController;

/// @brief What the shell's QML tests drive: an application scope over a real settings box in a
/// temporary folder, the toast controller on a hand-moved clock, the system's light/dark setting.
class ShellTestServices : public QObject {
    Q_OBJECT

public:
    explicit ShellTestServices(QObject *parent = nullptr);
    ~ShellTestServices() override;

    /// A fresh scope (new settings box, controller and clock); with `reduceMotion` the platform
    /// asks for animations to be switched off.
    Q_INVOKABLE QObject *createScope(bool reduceMotion = false);
    Q_INVOKABLE QObject *toastController() const;

    /// Moves the toast clock of the latest scope forward, firing what falls due.
    Q_INVOKABLE void advanceToastClock(int ms);
    /// Milliseconds until the current notice's timer fires, or -1 when none is pending.
    Q_INVOKABLE int toastTimeLeft() const;

    /// Any notice, as the controller's callers can make it: `durationMs` < 0 means the default,
    /// 0 stays until swiped; a non-empty `actionLabel` adds a button that counts its presses.
    Q_INVOKABLE void showToast(int type, const QString &message, int durationMs = -1,
                               const QString &actionLabel = QString());
    Q_INVOKABLE void showProgress(const QString &id, const QString &message, double progress);
    Q_INVOKABLE void updateProgress(const QString &id, double progress);
    Q_INVOKABLE int actionPresses() const { return actionPresses_; }

    /// The value stored in the settings box, to tell a stored choice from a shown one.
    Q_INVOKABLE QString storedLocale() const;
    Q_INVOKABLE QString storedThemeMode() const;

    Q_INVOKABLE void setSystemDark(bool dark);

    /// Installed into AppTheme before any engine exists.
    [[nodiscard]] std::unique_ptr<FakeSystemColorScheme> makeSystemScheme();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<BoxStore> store_;
    AppScope *scope_ = nullptr;
    std::shared_ptr<FakeToastTimer> timer_;
    FakeSystemColorScheme *system_ = nullptr;
    int actionPresses_ = 0;
};

} // namespace quorvel
