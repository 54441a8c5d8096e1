#pragma once

#include <QAbstractNativeEventFilter>
#include <QWindow>

namespace quorvel::host::windows {

/// @brief Applies the Windows app mode to one window's title bar and applies it again when
/// Windows reports a colour change, so that switching light and dark mode flips the title bar
/// while the program runs.
///
/// Keeps the native handle, not the window: after the window is gone, no message matches.
class TitleBarThemeFilter final : public QAbstractNativeEventFilter {
public:
    /// Applies the theme now; install the filter on the application to follow changes.
    explicit TitleBarThemeFilter(WId window);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    WId window_;
};

} // namespace quorvel::host::windows
