#pragma once

#include <QObject>
#include <QTemporaryDir>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quorvel {

class BoxStore;
class FakeSystemColorScheme;
class FakeToastTimer;
class ProviderContainer;
class ToastController;

/// @brief What the shell's QML tests drive: the application scope of the test's engine (over a
/// real settings box in a temporary folder), toast controllers on a hand-moved clock, the
/// system's light/dark setting.
class ShellTestServices : public QObject {
    Q_OBJECT

public:
    explicit ShellTestServices(QObject *parent = nullptr);
    ~ShellTestServices() override;

    /// The scope whose state holders are the engine's singletons; made once, with the services.
    [[nodiscard]] ProviderContainer &applicationScope() const { return *scope_; }

    /// A fresh toast controller on a fresh hand-moved clock, apart from the application's.
    Q_INVOKABLE quorvel::ToastController *newToastController();
    Q_INVOKABLE quorvel::ToastController *toastController() const { return toasts_.get(); }

    /// Moves the latest toast controller's clock forward, firing what falls due.
    Q_INVOKABLE void advanceToastClock(int ms);
    /// Milliseconds until the current notice's timer fires, or -1 when none is pending.
    Q_INVOKABLE int toastTimeLeft() const;

    /// Any notice, as the controller's callers can make it: `durationMs` < 0 means the default,
    /// 0 stays until swiped; a non-empty `actionLabel` adds a button that counts its presses.
    Q_INVOKABLE void showToast(
        int type, const QString &message, int durationMs = -1, const QString &actionLabel = QString());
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
    std::unique_ptr<ProviderContainer> scope_;
    std::shared_ptr<FakeToastTimer> timer_;
    std::unique_ptr<ToastController> toasts_;
    FakeSystemColorScheme *system_ = nullptr;
    int actionPresses_ = 0;
};

} // namespace quorvel
