#pragma once

#include <cstdint>
#include <optional>

namespace quorvel::host {

/// Whether the title bar is dark for the Windows "AppsUseLightTheme" value: dark when it is 0,
/// light for any other value; no value (unreadable) leaves the title bar as it is. The app's own
/// theme choice deliberately plays no part.
[[nodiscard]] constexpr std::optional<bool> darkTitleBarFor(std::optional<std::uint32_t> appsUseLightTheme)
{
    if (!appsUseLightTheme)
        return std::nullopt;
    return *appsUseLightTheme == 0;
}

} // namespace quorvel::host
