#pragma once

// Plain C++: answered before the GUI application exists, so asking for help opens no window.
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::host {

/// What the command line asks the host for.
enum class HostRequest {
    run, ///< start the application (every other argument belongs to it and to Qt)
    help,
    version,
};

/// The request of the arguments after the program path: the first "-h"/"--help" or
/// "-v"/"--version" wins; nothing after a "--" counts.
[[nodiscard]] HostRequest hostRequestFor(const std::vector<std::string> &arguments);

/// One line: "Quorvel <version text>".
[[nodiscard]] std::string versionText(std::string_view version);

/// Usage, the options and the environment variables the application reads.
[[nodiscard]] std::string helpText(std::string_view version);

} // namespace quorvel::host
