#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

namespace quorvel::host::windows {

/// A DWORD registry value; no value when it is missing, of another type or unreadable.
[[nodiscard]] std::optional<std::uint32_t> readRegistryDword(
    HKEY root, const wchar_t *subKey, const wchar_t *name);

/// The user's "AppsUseLightTheme" setting (Personalize key of the current user).
[[nodiscard]] std::optional<std::uint32_t> appsUseLightTheme();

/// Switches the title bar's immersive dark mode to follow the Windows app mode; leaves it alone
/// when the setting cannot be read. Returns whether the attribute was set.
bool applyTitleBarTheme(HWND window);

/// Uses icon 101 of the executable for the title bar and the task bar. The toolkit's own window
/// class would otherwise show the default application icon.
void applyApplicationIcon(HWND window);

/// Hides (or shows again) a shown window from the screen while it keeps rendering.
bool setCloaked(HWND window, bool cloaked);

} // namespace quorvel::host::windows
