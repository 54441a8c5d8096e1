#pragma once

namespace quorvel {

/// Loads the icon font from the resources and makes the CJK-capable interface family the
/// application's default font. Call once before the first QML engine loads; later calls do nothing.
void installAppFonts();

} // namespace quorvel
