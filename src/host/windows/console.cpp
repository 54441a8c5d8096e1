#include "console.h"

#include <windows.h>

#include <cstdio>
#include <io.h>
#include <iostream>

namespace quorvel::host::windows {

namespace {

// Points a C stream at the console; if that fails, the descriptor of standard output stands in.
void reopenOnConsole(FILE *stream, int descriptor)
{
    FILE *reopened = nullptr;
    if (freopen_s(&reopened, "CONOUT$", "w", stream) != 0)
        _dup2(_fileno(stdout), descriptor);
    setvbuf(stream, nullptr, _IONBF, 0);
}

// A GUI program starts with its C streams unconnected unless the parent redirected them.
bool isConnected(FILE *stream)
{
    const int descriptor = _fileno(stream);
    return descriptor >= 0 && _get_osfhandle(descriptor) >= 0;
}

void followReopenedStreams()
{
    // The C++ streams write through the C streams again, and stop buffering on their own.
    std::ios::sync_with_stdio(true);
    std::cout.clear();
    std::cerr.clear();
    std::wcout.clear();
    std::wcerr.clear();
}

} // namespace

void attachConsole()
{
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        // Streams the prompt redirected stay where they go; unconnected ones reach the prompt, so
        // that a start-up failure is readable there.
        const bool out = isConnected(stdout);
        const bool err = isConnected(stderr);
        if (!out)
            reopenOnConsole(stdout, 1);
        if (!err)
            reopenOnConsole(stderr, 2);
        if (!out || !err)
            followReopenedStreams();
        return;
    }
    if (!IsDebuggerPresent() || !AllocConsole())
        return;
    reopenOnConsole(stdout, 1);
    reopenOnConsole(stderr, 2);
    followReopenedStreams();
}

} // namespace quorvel::host::windows
