/*
 * Reads the product version from a file's version resource, by default the running executable's.
 * versionInfo loads the whole resource block; productVersionText searches it for the
 * "ProductVersion" string of each listed translation, and fixedProductVersion reads the numeric
 * version from its root. Each call loads the block anew, and any failure yields no value.
 */
#include "versionresource.h"

#include <windows.h>

#include <cwchar>
#include <vector>

namespace quorvel::host::windows {

namespace {

std::wstring executablePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        // A result equal to the buffer size means the path was cut short, so the loop doubles the
        // buffer and retries: a 300-character path fails at 260 and fits at 520.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::vector<unsigned char> versionInfo(const wchar_t *file)
{
    // A null file means the running executable.
    const std::wstring path = file ? std::wstring(file) : executablePath();
    if (path.empty())
        return {};
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    if (size == 0)
        return {};
    std::vector<unsigned char> info(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, info.data()))
        return {};
    return info;
}

std::optional<std::u16string> stringValue(
    std::vector<unsigned char> &info, unsigned language, unsigned codePage, const wchar_t *name)
{
    wchar_t block[64];
    // Language and code page become eight lowercase hex digits: 0x0409 and 0x04B0 give
    // "\\StringFileInfo\\040904b0\\ProductVersion".
    std::swprintf(block, 64, L"\\StringFileInfo\\%04x%04x\\%ls", language, codePage, name);
    void *value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(info.data(), block, &value, &length) || !value || length == 0)
        return std::nullopt;
    // length counts UTF-16 units, which may include the terminator.
    std::u16string text(static_cast<const char16_t *>(value), length);
    while (!text.empty() && text.back() == u'\0')
        text.pop_back();
    return text;
}

} // namespace

std::optional<std::u16string> productVersionText(const wchar_t *file)
{
    auto info = versionInfo(file);
    if (info.empty())
        return std::nullopt;
    struct Translation {
        WORD language;
        WORD codePage;
    };
    void *translations = nullptr;
    UINT size = 0;
    if (VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", &translations, &size) && translations) {
        const auto *begin = static_cast<const Translation *>(translations);
        // size is in bytes and each entry holds two 16-bit words; the first translation that has a
        // ProductVersion string wins.
        for (UINT i = 0; i < size / sizeof(Translation); ++i) {
            if (auto text = stringValue(info, begin[i].language, begin[i].codePage, L"ProductVersion"))
                return text;
        }
    }
    // No translation table: the usual US English, Unicode block.
    return stringValue(info, 0x0409, 0x04B0, L"ProductVersion");
}

std::optional<std::u16string> fixedProductVersion(const wchar_t *file)
{
    auto info = versionInfo(file);
    if (info.empty())
        return std::nullopt;
    void *value = nullptr;
    UINT size = 0;
    // A root block shorter than the fixed structure is treated as missing.
    if (!VerQueryValueW(info.data(), L"\\", &value, &size) || size < sizeof(VS_FIXEDFILEINFO))
        return std::nullopt;
    const auto *fixed = static_cast<const VS_FIXEDFILEINFO *>(value);
    const auto text = std::to_wstring(HIWORD(fixed->dwProductVersionMS)) + L'.'
        + std::to_wstring(LOWORD(fixed->dwProductVersionMS)) + L'.'
        + std::to_wstring(HIWORD(fixed->dwProductVersionLS)) + L'.'
        + std::to_wstring(LOWORD(fixed->dwProductVersionLS));
    // Digits and dots are ASCII, so widening each wchar_t to char16_t keeps them unchanged.
    return std::u16string(text.begin(), text.end());
}

} // namespace quorvel::host::windows
