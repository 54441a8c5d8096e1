#pragma once

#include <QStringList>

namespace quorvel::cli {

/// Runs one command line (the arguments after the program name) to its end and returns the
/// process's exit code. Needs a QCoreApplication; runs its event loop while the command works.
[[nodiscard]] int run(const QStringList &arguments);

} // namespace quorvel::cli
