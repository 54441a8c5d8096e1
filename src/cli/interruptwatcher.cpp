#include "interruptwatcher.h"

#ifdef Q_OS_WIN

#include <QMetaObject>

#include <atomic>

#include <windows.h>

namespace quorvel::cli {

namespace {

std::atomic<InterruptWatcher *> activeWatcher {nullptr};
std::atomic<bool> caught {false};

// Runs on a thread of its own that the system starts for the event.
BOOL WINAPI onConsoleControl(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    InterruptWatcher *watcher = activeWatcher.load();
    if (!watcher || caught.exchange(true))
        return FALSE; // the default handling ends the process
    QMetaObject::invokeMethod(watcher, "interrupted", Qt::QueuedConnection);
    return TRUE;
}

} // namespace

InterruptWatcher::InterruptWatcher(QObject *parent)
    : QObject(parent)
{
    caught = false;
    activeWatcher = this;
    SetConsoleCtrlHandler(onConsoleControl, TRUE);
}

InterruptWatcher::~InterruptWatcher()
{
    SetConsoleCtrlHandler(onConsoleControl, FALSE);
    activeWatcher = nullptr;
}

} // namespace quorvel::cli

#else

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace quorvel::cli {

namespace {

// The self-pipe: the handler may only do async-signal-safe work, so it writes one byte and the
// event loop does the rest.
int wakeUpPipe[2] = {-1, -1};

extern "C" void onInterrupt(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(wakeUpPipe[1], &byte, 1);
    errno = saved;
}

void installHandler(void (*handler)(int), int flags)
{
    struct sigaction action { };
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
}

} // namespace

InterruptWatcher::InterruptWatcher(QObject *parent)
    : QObject(parent)
{
    if (::pipe(wakeUpPipe) != 0)
        return; // without a pipe Ctrl+C keeps its default effect
    for (const int fd : wakeUpPipe) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    notifier_ = new QSocketNotifier(wakeUpPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &InterruptWatcher::onWakeUp);
    // SA_RESETHAND: the second Ctrl+C finds the default handling again.
    installHandler(onInterrupt, SA_RESTART | SA_RESETHAND);
}

InterruptWatcher::~InterruptWatcher()
{
    if (!notifier_)
        return;
    installHandler(SIG_DFL, 0);
    delete notifier_;
    for (int &fd : wakeUpPipe) {
        ::close(fd);
        fd = -1;
    }
}

void InterruptWatcher::onWakeUp()
{
    char bytes[16];
    while (::read(wakeUpPipe[0], bytes, sizeof bytes) > 0) { }
    Q_EMIT interrupted();
}

} // namespace quorvel::cli

#endif
