/*
 * Splits a Windows command line into UTF-16 arguments and converts text to UTF-8;
 * splitProcessCommandLine passes the process's own line to splitCommandLine, and wideToUtf8
 * converts one argument at a time, each reporting failure as no value.
 */
#include "commandline.h"

#include <windows.h>

#include <shellapi.h>

namespace quorvel::host::windows {

// The reinterpret_casts between wchar_t and char16_t below rely on this size match.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide characters are UTF-16 code units");

std::optional<std::vector<std::u16string>> splitCommandLine(const wchar_t *commandLine)
{
    int count = 0;
    wchar_t **elements = CommandLineToArgvW(commandLine, &count);
    if (!elements)
        return std::nullopt;
    std::vector<std::u16string> split;
    split.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        split.emplace_back(reinterpret_cast<const char16_t *>(elements[i]));
    // Each argument has already been copied into split, so the system's array can be freed here.
    LocalFree(elements);
    return split;
}

std::optional<std::vector<std::u16string>> splitProcessCommandLine()
{
    return splitCommandLine(GetCommandLineW());
}

std::optional<std::string> wideToUtf8(std::u16string_view text)
{
    // WideCharToMultiByte reports 0 for an empty input, the same as for an error.
    if (text.empty())
        return std::string();
    const auto *wide = reinterpret_cast<const wchar_t *>(text.data());
    const int wideLength = static_cast<int>(text.size());
    const int length
        = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, wideLength, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return std::nullopt;
    std::string utf8(static_cast<std::size_t>(length), '\0');
    // A second call that writes a different number of bytes than was measured also counts as
    // failure.
    if (WideCharToMultiByte(
            CP_UTF8, WC_ERR_INVALID_CHARS, wide, wideLength, utf8.data(), length, nullptr, nullptr)
        != length)
        return std::nullopt;
    return utf8;
}

} // namespace quorvel::host::windows
