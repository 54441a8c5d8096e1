#include "frameplacement.h"

#include <algorithm>

namespace quorvel::host {

namespace {

// Integer arithmetic: "cut to an integer" must not depend on how 1.25 rounds in floating point.
int scaled(int logical, int dpi)
{
    return logical * dpi / 96;
}

} // namespace

FramePlacement placeFrame(int dpi, FrameMargins margins, PixelRect workArea, PixelRect logicalFrame)
{
    PixelRect frame {scaled(logicalFrame.x, dpi), scaled(logicalFrame.y, dpi),
        scaled(logicalFrame.width, dpi), scaled(logicalFrame.height, dpi)};
    frame.x = std::max(frame.x, workArea.x);
    frame.y = std::max(frame.y, workArea.y);
    const PixelRect client {frame.x + margins.left, frame.y + margins.top,
        std::max(0, frame.width - margins.left - margins.right),
        std::max(0, frame.height - margins.top - margins.bottom)};
    return {frame, client};
}

} // namespace quorvel::host
