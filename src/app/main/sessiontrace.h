#pragma once

#include "appmain.h"

class QQuickWindow;

namespace quorvel {

/// @brief Opt-in diagnostics for the session benchmark: with QUORVEL_TRACE=<file>, start-up steps,
/// every drawn frame and focus changes are written to the file as "<monotonic ns> <event>" lines.
/// Without the variable every call returns at once.
namespace sessiontrace {

/// Writes one start-up step.
QUORVEL_APP_EXPORT void mark(const char *step);
/// Follows `window`'s frames: the first frame that shows the home page, then every frame.
void watch(QQuickWindow &window);

} // namespace sessiontrace

} // namespace quorvel
