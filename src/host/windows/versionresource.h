#pragma once

#include <optional>
#include <string>

namespace quorvel::host::windows {

/// The "ProductVersion" text of a file's version resource ("2.1.5+215"); the running executable
/// when no file is given. No value when the file carries no such text.
[[nodiscard]] std::optional<std::u16string> productVersionText(const wchar_t *file = nullptr);

/// The numeric product version of the same resource as "major.minor.patch.build".
[[nodiscard]] std::optional<std::u16string> fixedProductVersion(const wchar_t *file = nullptr);

} // namespace quorvel::host::windows
