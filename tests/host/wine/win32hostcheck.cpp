// Checks the plain Win32 parts of the host on Windows or under Wine (no Qt): the command line,
// the registry read behind the title bar, COM, and the executable's resources (linked from
// Quorvel.rc). Run by scripts/check-windows-host, which passes the arguments checked below.
#include "commandlinearguments.h"
#include "titlebartheme.h"
#include "windows/comapartment.h"
#include "windows/commandline.h"
#include "windows/mainwindowplacement.h"
#include "windows/versionresource.h"
#include "windows/windowdecoration.h"

#include <windows.h>

#include <objbase.h>

#include <cstdio>
#include <string>
#include <vector>

#ifndef EXPECTED_VERSION_TEXT
#error "EXPECTED_VERSION_TEXT must name the version text, for example u\"2.1.5+215\""
#endif
#ifndef EXPECTED_FIXED_VERSION
#error "EXPECTED_FIXED_VERSION must name the numeric version, for example u\"2.1.5.215\""
#endif

using namespace quorvel::host;

namespace {

// `check` updates these tallies, and `main` turns `failed` into the exit code.
int passed = 0;
int failed = 0;

// Records and prints one result and never stops, so every later check still runs after a failure.
void check(bool ok, const char *what)
{
    ok ? ++passed : ++failed;
    std::printf("%s: %s\n", ok ? "PASS" : "FAIL", what);
}

// Used only for printing. Ill-formed UTF-16 shows as the placeholder text instead of failing.
std::string utf8(const std::u16string &text)
{
    return utf16ToUtf8(text).value_or("<invalid>");
}

void commandLineConversionMatchesThePortableOne()
{
    // The last three samples are ill-formed UTF-16: a lone high surrogate, a lone low surrogate,
    // and a low surrogate before a high one. Both conversions must reach the same outcome for
    // these too, not just for valid text.
    const std::vector<std::u16string> samples {
        u"",
        u"plain",
        u"\u00fcber",
        u"\u63d0\u793a\u8bcd",
        u"a\U0001F600b",
        u"\U0010FFFF",
        u"lone\xD83D",
        u"\xDE00low",
        u"\xDE00\xD83D",
    };
    bool same = true;
    for (const auto &sample : samples) {
        if (windows::wideToUtf8(sample) != utf16ToUtf8(sample)) {
            std::printf("  differs for \"%s\"\n", utf8(sample).c_str());
            same = false;
        }
    }
    check(same, "WideCharToMultiByte with invalid characters as errors agrees with the portable conversion");
}

void commandLineSplitsByWindowsRules()
{
    // Windows splitting rules apply here. The program path is dropped, `a\"b` becomes `a"b`, and
    // the two backslashes before the closing quote in "c:\path\\" collapse to one.
    const auto split
        = windows::splitCommandLine(LR"(C:\Quorvel\Quorvel.exe "two words" "" a\"b "c:\path\\" x)");
    const std::vector<std::string> expected {"two words", "", "a\"b", "c:\\path\\", "x"};
    // `split` is tested first so that a failed split is never passed to `entryArguments`.
    check(split && entryArguments(split, windows::wideToUtf8) == expected,
        "CommandLineToArgvW split skips the program and keeps quoted, empty and escaped elements");
}

void processArgumentsArrive(const std::vector<std::string> &expected)
{
    // Reads this process's real command line, so the result depends on what the calling script
    // passed.
    const auto arguments = entryArguments(windows::splitProcessCommandLine(), windows::wideToUtf8);
    check(arguments == expected, "the process's own command line arrives as UTF-8 arguments");
    // On a mismatch, each argument received is printed to show where the difference lies.
    if (arguments != expected) {
        for (const auto &argument : arguments)
            std::printf("  got [%s]\n", argument.c_str());
    }
}

void registryDrivesTheTitleBar()
{
    // The key lives under the current user, so no elevation is needed; it is deleted again at the
    // end.
    const wchar_t *key = L"Software\\QuorvelHostCheck";
    HKEY handle = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr)
        != ERROR_SUCCESS) {
        check(false, "create the test registry key");
        return;
    }
    // Writes the value as a `REG_DWORD`, the type the reader accepts.
    const auto setDword = [handle](DWORD value) {
        RegSetValueExW(handle, L"AppsUseLightTheme", 0, REG_DWORD, reinterpret_cast<const BYTE *>(&value),
            sizeof(value));
    };
    // Each call opens the key through the product's reader, so the reader is what gets tested, not
    // `handle`.
    const auto read
        = [key] { return windows::readRegistryDword(HKEY_CURRENT_USER, key, L"AppsUseLightTheme"); };

    setDword(0);
    check(darkTitleBarFor(read()) == std::optional<bool>(true),
        "AppsUseLightTheme 0 reads as a dark title bar");
    setDword(1);
    check(darkTitleBarFor(read()) == std::optional<bool>(false),
        "AppsUseLightTheme 1 reads as a light title bar");
    // The text looks like a valid setting, but its `REG_SZ` type must make the reader report
    // nothing. `sizeof(text)` includes the terminating null.
    const wchar_t text[] = L"0";
    RegSetValueExW(
        handle, L"AppsUseLightTheme", 0, REG_SZ, reinterpret_cast<const BYTE *>(text), sizeof(text));
    check(!read(), "a value of another type is unreadable");
    RegDeleteValueW(handle, L"AppsUseLightTheme");
    check(!read(), "a missing value is unreadable");
    // The handle is closed before the key is deleted. Reading from the now-missing key must also
    // give no answer.
    RegCloseKey(handle);
    RegDeleteKeyW(HKEY_CURRENT_USER, key);
    check(!darkTitleBarFor(windows::readRegistryDword(HKEY_CURRENT_USER, key, L"AppsUseLightTheme")),
        "a missing key leaves the title bar alone");
}

void comIsASingleThreadedApartment()
{
    {
        // The apartment object is scoped to this block, so its destructor runs before the second
        // `CoInitializeEx`.
        const windows::ComApartment apartment;
        check(apartment.isInitialised(), "COM initialises");
        // Asking for another apartment kind on the same thread proves which one we are in.
        const HRESULT other = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        check(other == RPC_E_CHANGED_MODE, "the main thread's apartment is single-threaded");
        // If the call unexpectedly succeeded, it is balanced here so the thread's COM count stays
        // even.
        if (SUCCEEDED(other))
            CoUninitialize();
    }
    // Uninitialised again: now the thread may pick any kind.
    const HRESULT again = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // `S_OK` rather than `S_FALSE` shows COM was no longer initialised on this thread, so the
    // destructor uninitialised it.
    check(again == S_OK, "the apartment ends with its object");
    if (SUCCEEDED(again))
        CoUninitialize();
}

void resourcesAreLinked()
{
    // The expected strings come from the build through the two macros checked at the top.
    check(windows::productVersionText() == std::optional<std::u16string>(EXPECTED_VERSION_TEXT),
        "ProductVersion text of the executable's version resource");
    check(windows::fixedProductVersion() == std::optional<std::u16string>(EXPECTED_FIXED_VERSION),
        "numeric product version of the executable's version resource");
    check(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101)) != nullptr, "icon group 101 loads");

    // Type 24 with ID 1 is the standard slot for an executable's application manifest.
    const HRSRC manifest = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    std::string text;
    if (manifest) {
        const auto *data = static_cast<const char *>(LockResource(LoadResource(nullptr, manifest)));
        // The resource is not null-terminated, so its length comes from `SizeofResource`. A
        // missing manifest leaves `text` empty and the check fails.
        text.assign(data, SizeofResource(nullptr, manifest));
    }
    check(text.find("asInvoker") != std::string::npos && text.find("PerMonitorV2") != std::string::npos
            && text.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}") != std::string::npos,
        "the manifest asks for asInvoker, PerMonitorV2 and declares Windows 10");
}

void titleBarThemeAppliesWithoutHarm()
{
    // Wine may not implement the attribute; what matters is that a real window survives the call.
    const HWND window = CreateWindowExW(0, L"STATIC", L"Quorvel", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
        nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    // The return value records whether the attribute was set. The window may be null if creation
    // failed, and the check below reports that.
    const bool applied = windows::applyTitleBarTheme(window);
    windows::applyApplicationIcon(window);
    check(window && IsWindow(window), "title bar theme and icon apply to a real window");
    // scripts/check-windows-host puts the app-mode value into its own Wine prefix.
    check(applied == windows::appsUseLightTheme().has_value(),
        "the title bar attribute is set exactly when the app mode is readable");
    if (window)
        DestroyWindow(window);
}

// Converts edge coordinates into origin and size. For example, {200, 300, 300, 400} becomes
// 200,300 100x100.
PixelRect screenRect(const RECT &rect)
{
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

void mainWindowFrameIsPlaced()
{
    // The window starts at 200,300 with size 100x100, so the frame checks only pass if the
    // placement actually moved and resized it.
    const HWND window = CreateWindowExW(0, L"STATIC", L"Quorvel", WS_OVERLAPPEDWINDOW, 200, 300, 100, 100,
        nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    const auto placement = windows::placeMainWindow(window);
    check(placement.has_value(), "the main window is placed");
    if (!placement) {
        DestroyWindow(window);
        return;
    }
    // `GetWindowRect` gives screen coordinates, so it compares directly with the placement's
    // frame.
    RECT outer {};
    GetWindowRect(window, &outer);
    check(screenRect(outer) == placement->frame, "the outer frame lands where the placement says");
    RECT inner {};
    GetClientRect(window, &inner);
    // `GetClientRect` is relative to the client's own origin, so the screen origin comes from
    // `ClientToScreen` and the size from `right` and `bottom`.
    POINT origin {0, 0};
    ClientToScreen(window, &origin);
    const PixelRect client {origin.x, origin.y, inner.right, inner.bottom};
    check(client == placement->client, "the client area is the frame less the real frame margins");
    if (client != placement->client) {
        std::printf("  client %d,%d %dx%d, expected %d,%d %dx%d\n", client.x, client.y, client.width,
            client.height, placement->client.x, placement->client.y, placement->client.width,
            placement->client.height);
    }
    // The prefix runs at 96 DPI on a display without a task bar.
    check(placement->frame == mainWindowFrame, "at 100 % the frame is (10, 10) with 1280 x 720");
    // The client must start below the frame's top and be narrower than the frame, so the caption
    // and borders are inside it.
    check(placement->client.y > placement->frame.y && placement->client.width < placement->frame.width,
        "the title bar and borders are inside the frame's size");
    DestroyWindow(window);
}

} // namespace

// Runs every check in order, then prints the tallies. The exit code is 1 as soon as any check
// failed.
int main()
{
    commandLineConversionMatchesThePortableOne();
    commandLineSplitsByWindowsRules();
    // scripts/check-windows-host passes exactly these.
    processArgumentsArrive({"two words", "", "\xc3\xbc\xe4\xb8\xad"});
    registryDrivesTheTitleBar();
    comIsASingleThreadedApartment();
    resourcesAreLinked();
    titleBarThemeAppliesWithoutHarm();
    mainWindowFrameIsPlaced();
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
