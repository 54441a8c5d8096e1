#pragma once

#include <QString>

namespace quorvel::cli {

// The --help text of the program and of each command; each ends with a line feed.
[[nodiscard]] QString mainHelp();
[[nodiscard]] QString optimizeHelp();
[[nodiscard]] QString listHelp();
[[nodiscard]] QString settingsHelp();
[[nodiscard]] QString configsHelp();
[[nodiscard]] QString selectHelp();
[[nodiscard]] QString exportHelp();
[[nodiscard]] QString importHelp();

[[nodiscard]] QString refineHelp();
[[nodiscard]] QString compareHelp();

} // namespace quorvel::cli
