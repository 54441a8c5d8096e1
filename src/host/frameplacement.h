#pragma once

// Plain C++ on purpose: the Windows check program builds this without Qt.

namespace quorvel::host {

/// A rectangle in physical (device) pixels.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const PixelRect &, const PixelRect &) = default;
};

/// How far the outer frame reaches beyond the client area on each side, in physical pixels.
struct FrameMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

/// @brief Where the main window goes: its outer frame and the client area inside it.
struct FramePlacement {
    PixelRect frame;
    PixelRect client;

    friend bool operator==(const FramePlacement &, const FramePlacement &) = default;
};

/// The main window's outer frame in logical pixels at 100 %.
inline constexpr PixelRect mainWindowFrame {10, 10, 1280, 720};

/// Places the outer frame at the logical frame scaled by dpi / 96 (each product cut to an integer),
/// so the title bar and borders are part of the size rather than added to it. A frame that would
/// start above or left of the work area (a task bar at the top or left) is moved into it; its size
/// is kept. The client area is the frame less the margins.
[[nodiscard]] FramePlacement placeFrame(
    int dpi, FrameMargins margins, PixelRect workArea, PixelRect logicalFrame = mainWindowFrame);

} // namespace quorvel::host
