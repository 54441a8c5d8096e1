#include "mainwindowplacement.h"

#include <shellscalingapi.h>

namespace quorvel::host::windows {

namespace {

using AdjustForDpi = BOOL(WINAPI *)(LPRECT, DWORD, BOOL, DWORD, UINT);

// The frame margins for the window's own styles at the target monitor's DPI: the same physical
// pixels the work area is given in, with no rounding through device-independent units.
FrameMargins frameMarginsFor(HWND window, UINT dpi)
{
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    RECT rect {0, 0, 0, 0};
    // Windows 10 1607 and later; looked up at run time so that older systems fall back to the
    // system-DPI margins instead of refusing to start.
    const auto adjustForDpi = reinterpret_cast<AdjustForDpi>(reinterpret_cast<void *>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
    if (!adjustForDpi || !adjustForDpi(&rect, style, FALSE, exStyle, dpi))
        AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    return {-rect.left, -rect.top, rect.right, rect.bottom};
}

} // namespace

std::optional<FramePlacement> placeMainWindow(HWND window)
{
    const POINT origin {mainWindowFrame.x, mainWindowFrame.y};
    const HMONITOR monitor = MonitorFromPoint(origin, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info {};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(monitor, &info))
        return std::nullopt;
    UINT dpiX = 96;
    UINT dpiY = 96;
    if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY)))
        dpiX = 96;
    const RECT &work = info.rcWork;
    const auto placement = placeFrame(static_cast<int>(dpiX), frameMarginsFor(window, dpiX),
        {work.left, work.top, work.right - work.left, work.bottom - work.top});
    const auto &frame = placement.frame;
    if (!SetWindowPos(window, nullptr, frame.x, frame.y, frame.width, frame.height,
            SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE))
        return std::nullopt;
    return placement;
}

} // namespace quorvel::host::windows
