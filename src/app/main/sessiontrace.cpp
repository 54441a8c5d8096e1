/*
 * Appends timestamped start-up events to the file named by QUORVEL_TRACE, one line per event:
 * monotonic nanoseconds, the event name and an optional detail. Without the variable, or when the
 * file cannot be opened, every write does nothing. watch adds window hooks that log each swapped
 * frame, focus changes and the first frame showing the home page.
 */
#include "sessiontrace.h"

#include <QMutex>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace quorvel::sessiontrace {

namespace {

qint64 monotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Example: 12 s and 5 ns give 12000000005. The clock has no fixed epoch, so the values only
    // order events.
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Lines come from the GUI and the render thread.
struct Trace {
    QMutex mutex;
    FILE *file = nullptr;

    Trace()
    {
        const char *path = std::getenv("QUORVEL_TRACE");
        if (path && *path)
            file = std::fopen(path, "a");
    }

    void write(const char *event, const QByteArray &detail = {})
    {
        // file is assigned only in the constructor, so this check needs no lock.
        if (!file)
            return;
        const QMutexLocker lock(&mutex);
        std::fprintf(file, "%lld %s%s%s\n", static_cast<long long>(monotonicNs()), event,
            detail.isEmpty() ? "" : " ", detail.constData());
        std::fflush(file);
    }
};

Trace &trace()
{
    static Trace instance;
    return instance;
}

// The library's static initialisers run once it is mapped, before the host's main().
const bool libraryLoaded = [] {
    trace().write("library-loaded");
    return true;
}();

} // namespace

void mark(const char *step)
{
    trace().write(step);
}

void watch(QQuickWindow &window)
{
    if (!trace().file)
        return;
    struct FirstHomeFrame {
        std::atomic<bool> inScene {false};
        std::atomic<bool> synced {false};
        std::atomic<bool> done {false};
    };
    // The flags are on the heap because the handlers outlive this call; the window's destroyed
    // signal frees them.
    auto *first = new FirstHomeFrame;
    QObject::connect(&window, &QObject::destroyed, [first] { delete first; });
    // The home page exists on the GUI thread; the next sync takes it to the render thread.
    QObject::connect(&window, &QQuickWindow::afterAnimating, &window, [first, &window] {
        if (first->inScene)
            return;
        QQuickItem *root = window.contentItem();
        first->inScene = root->findChild<QQuickItem *>(QStringLiteral("homePage")) != nullptr;
        if (first->inScene)
            trace().write("home-created");
    });
    QObject::connect(
        &window, &QQuickWindow::beforeSynchronizing, &window,
        [first] { first->synced = first->synced || first->inScene; }, Qt::DirectConnection);
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [first] {
            trace().write("frame");
            // exchange lets only one frame write home-first-frame.
            if (first->synced && !first->done.exchange(true))
                trace().write("home-first-frame");
        },
        Qt::DirectConnection);
    QObject::connect(&window, &QQuickWindow::activeFocusItemChanged, &window, [&window] {
        const QQuickItem *item = window.activeFocusItem();
        trace().write("focus", item ? item->objectName().toUtf8() : QByteArray("-"));
    });
}

} // namespace quorvel::sessiontrace
