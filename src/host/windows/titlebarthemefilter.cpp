#include "titlebarthemefilter.h"

#include "windowdecoration.h"

#include <windows.h>

#include <cwchar>

namespace quorvel::host::windows {

namespace {

bool isThemeChange(const MSG &msg)
{
    if (msg.message == WM_DWMCOLORIZATIONCOLORCHANGED)
        return true;
    // Switching the app mode is also announced as a settings change of this name.
    if (msg.message == WM_SETTINGCHANGE && msg.lParam) {
        const auto *area = reinterpret_cast<const wchar_t *>(msg.lParam);
        return std::wcscmp(area, L"ImmersiveColorSet") == 0;
    }
    return false;
}

} // namespace

TitleBarThemeFilter::TitleBarThemeFilter(WId window)
    : window_(window)
{
    applyTitleBarTheme(reinterpret_cast<HWND>(window_));
}

bool TitleBarThemeFilter::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result)
{
    Q_UNUSED(result)
    if (eventType != "windows_generic_MSG" || !message)
        return false;
    const auto &msg = *static_cast<const MSG *>(message);
    if (msg.hwnd == reinterpret_cast<HWND>(window_) && isThemeChange(msg))
        applyTitleBarTheme(msg.hwnd);
    // Qt and the default window procedure still see the message.
    return false;
}

} // namespace quorvel::host::windows
