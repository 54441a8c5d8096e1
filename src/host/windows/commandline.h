#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::host::windows {

/// Splits a command line by the Windows rules (CommandLineToArgvW); no value when it cannot.
[[nodiscard]] std::optional<std::vector<std::u16string>> splitCommandLine(const wchar_t *commandLine);

/// The process's own command line, split.
[[nodiscard]] std::optional<std::vector<std::u16string>> splitProcessCommandLine();

/// UTF-16 to UTF-8 through WideCharToMultiByte, with invalid characters treated as an error.
[[nodiscard]] std::optional<std::string> wideToUtf8(std::u16string_view text);

} // namespace quorvel::host::windows
