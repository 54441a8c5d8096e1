#pragma once

// Plain C++ on purpose: the Windows check program builds this without Qt.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::host {

/// Converts one UTF-16 text to UTF-8; no value when the text holds an invalid sequence.
using Utf16ToUtf8 = std::function<std::optional<std::string>(std::u16string_view)>;

/// Strict UTF-16 to UTF-8: a lone or reversed surrogate makes the whole text invalid.
[[nodiscard]] std::optional<std::string> utf16ToUtf8(std::u16string_view text);

/// The entry-point arguments of a split command line: the first element (the program path) is
/// skipped, an element that cannot be converted becomes an empty text, and a command line that
/// could not be split (no value) gives no arguments.
[[nodiscard]] std::vector<std::string> entryArguments(
    const std::optional<std::vector<std::u16string>> &commandLine, const Utf16ToUtf8 &convert = utf16ToUtf8);

} // namespace quorvel::host
