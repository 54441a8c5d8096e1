/*
 * Sets per-window Desktop Window Manager attributes and icons on Windows: the title bar's dark
 * mode follows the current user's AppsUseLightTheme registry value, the executable's icon is set
 * in both the large and small sizes, and cloaking hides a window from the screen while it keeps
 * rendering.
 */
#include "windowdecoration.h"

#include "../titlebartheme.h"

#include <dwmapi.h>

namespace quorvel::host::windows {

namespace {

// Named here because older SDK headers lack them.
constexpr DWORD immersiveDarkModeAttribute = 20;
constexpr DWORD cloakAttribute = 13;
constexpr WORD applicationIconId = 101;

} // namespace

std::optional<std::uint32_t> readRegistryDword(HKEY root, const wchar_t *subKey, const wchar_t *name)
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    // RRF_RT_REG_DWORD restricts the read to DWORD values, so a value stored as a string yields no
    // value.
    if (RegGetValueW(root, subKey, name, RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

std::optional<std::uint32_t> appsUseLightTheme()
{
    return readRegistryDword(HKEY_CURRENT_USER,
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", L"AppsUseLightTheme");
}

bool applyTitleBarTheme(HWND window)
{
    const auto dark = darkTitleBarFor(appsUseLightTheme());
    // When the setting is unreadable, the title bar is left unchanged and false is returned.
    if (!dark)
        return false;
    const BOOL enabled = *dark ? TRUE : FALSE;
    return SUCCEEDED(DwmSetWindowAttribute(window, immersiveDarkModeAttribute, &enabled, sizeof(enabled)));
}

void applyApplicationIcon(HWND window)
{
    const HINSTANCE module = GetModuleHandleW(nullptr);
    const auto load = [module](int metricX, int metricY) {
        // The icon is requested at the system's size for each kind; LR_SHARED leaves it owned by
        // the system, so it is never destroyed here.
        return static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(applicationIconId), IMAGE_ICON,
            GetSystemMetrics(metricX), GetSystemMetrics(metricY), LR_SHARED));
    };
    // Either size may fail to load; each icon that loads is set on its own.
    if (const HICON bigIcon = load(SM_CXICON, SM_CYICON))
        SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon));
    if (const HICON smallIcon = load(SM_CXSMICON, SM_CYSMICON))
        SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
}

bool setCloaked(HWND window, bool cloaked)
{
    const BOOL value = cloaked ? TRUE : FALSE;
    return SUCCEEDED(DwmSetWindowAttribute(window, cloakAttribute, &value, sizeof(value)));
}

} // namespace quorvel::host::windows
