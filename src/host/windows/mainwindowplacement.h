#pragma once

#include "../frameplacement.h"

#include <windows.h>

#include <optional>

namespace quorvel::host::windows {

/// Moves and sizes a created top-level window so that its outer frame is the main window's frame
/// (10, 10, 1280 x 720) scaled for the monitor nearest (10, 10), inside that monitor's work area.
/// Returns where it went; no value when the monitor could not be read or the move failed.
std::optional<FramePlacement> placeMainWindow(HWND window);

} // namespace quorvel::host::windows
