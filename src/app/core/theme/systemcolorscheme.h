#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

namespace quorvel {

/// @brief The operating system's light or dark setting, watched for changes.
class SystemColorScheme : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    [[nodiscard]] virtual bool isDark() const = 0;

Q_SIGNALS:
    /// Emitted when isDark() changed.
    void changed();
};

/// @brief The system setting as the platform reports it: on Windows the registry value
/// "AppsUseLightTheme" (0 means dark), elsewhere the application palette (a window colour darker
/// than its text). Re-read whenever the platform announces a theme or palette change.
class QtSystemColorScheme final : public SystemColorScheme {
    Q_OBJECT

public:
    explicit QtSystemColorScheme(QObject *parent = nullptr);
    ~QtSystemColorScheme() override;

    [[nodiscard]] bool isDark() const override { return dark_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    [[nodiscard]] static bool readSystemDark();

    bool dark_ = false;
    // Qt 6.4 does not report every registry change; a cheap poll catches the rest on Windows.
    QTimer poll_;
};

/// Creates the system scheme each new AppTheme watches; tests replace it with a fake.
using SystemColorSchemeFactory = std::function<std::unique_ptr<SystemColorScheme>()>;

} // namespace quorvel
