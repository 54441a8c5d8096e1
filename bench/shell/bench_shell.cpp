// The shell's figures, printed: time from process start to the first drawn frame of the home
// route, memory at rest, and frame times while glass cards scroll under an animating toast.
// Needs OpenGL: without a display (or on the offscreen platform) it runs itself under xvfb-run.
#include "shelltool.h"
#include "streambench.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMutex>
#include <QProcess>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using quorvel::tools::ShellTool;
using quorvel::tools::statusKb;

namespace {

// Number of child launches whose figures feed the medians.
constexpr int startupRuns = 5;
constexpr int frameSeconds = 6;

// CLOCK_MONOTONIC is shared by all processes on the machine, so the child's first-frame time can
// be subtracted from the parent's spawn time.
qint64 monotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Without a usable display the figures would be the software renderer's: run under Xvfb instead.

// Child: start the application, report when the home route's first frame was on screen, then
// the memory after three quiet seconds.
int startupChild()
{
    // A fresh data folder for each run, removed when the function returns, so every launch starts
    // from empty data.
    QTemporaryDir home;
    qputenv("QUORVEL_HOME", home.path().toLocal8Bit());
    QQuickView view;
    // Atomics because the direct connections below run on whichever thread emits those signals,
    // which can be the render thread, while afterAnimating runs on the GUI thread.
    std::atomic<bool> homeInScene {false};
    std::atomic<bool> homeSynced {false};
    std::atomic<qint64> firstFrameNs {0};
    QObject::connect(&view, &QQuickWindow::afterAnimating, &view, [&] {
        // Once the home page is found, later frames skip the lookup.
        if (homeInScene || !view.rootObject())
            return;
        auto *navigator = view.rootObject()->findChild<QQuickItem *>(QStringLiteral("appNavigator"));
        homeInScene = navigator && navigator->property("currentItem").value<QQuickItem *>();
    });
    // homeSynced latches only after the home item is in the scene, so the next synchronisation
    // copies it into the scene graph and the swap that follows is the first one showing it.
    QObject::connect(
        &view, &QQuickWindow::beforeSynchronizing, &view, [&] { homeSynced = homeSynced || homeInScene; },
        Qt::DirectConnection);
    QObject::connect(
        &view, &QQuickWindow::frameSwapped, &view,
        [&] {
            // Only the first swap after that synchronisation is kept.
            if (homeSynced && firstFrameNs == 0)
                firstFrameNs = monotonicNs();
        },
        Qt::DirectConnection);
    ShellTool tool(view);
    if (!tool.start())
        return 1;
    // A first frame not drawn within 20 s exits with 1, which the parent counts as a failed run.
    if (!ShellTool::waitFor([&] { return firstFrameNs != 0; }, 20000))
        return 1;
    ShellTool::wait(3000);
    // measureStartup splits this line on spaces and then on '=', so keys and values must not
    // contain either.
    std::printf("first-frame-ns=%lld rss-kb=%lld peak-kb=%lld\n", static_cast<long long>(firstFrameNs.load()),
        statusKb("VmRSS:"), statusKb("VmHWM:"));
    return 0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // After sorting, the element at size/2: the third of five values, and the upper middle of an
    // even count.
    return values[values.size() / 2];
}

// self is this binary, relaunched with --startup-child for each run.
void measureStartup(const QString &self)
{
    std::vector<double> startupMs;
    std::vector<double> rssMb;
    std::vector<double> peakMb;
    for (int run = 0; run < startupRuns; ++run) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Taken before start, so the figure includes process creation, library loading and the QML
        // start.
        const qint64 spawnedNs = monotonicNs();
        child.start(self, {QStringLiteral("--startup-child")});
        // A failed run is skipped, so the medians may cover fewer than startupRuns launches.
        if (!child.waitForFinished(60000) || child.exitCode() != 0) {
            std::printf("startup run %d failed\n", run + 1);
            continue;
        }
        // Only standard output is parsed; standard error is forwarded to the console.
        const QString output = QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed();
        QMap<QString, qint64> values;
        for (const QString &pair : output.split(u' ')) {
            const auto parts = pair.split(u'=');
            if (parts.size() == 2)
                values.insert(parts[0], parts[1].toLongLong());
        }
        // Both clocks are monotonic nanoseconds, e.g. a first frame 412,000,000 ns after the spawn
        // prints 412 ms.
        startupMs.push_back((values.value("first-frame-ns") - spawnedNs) / 1e6);
        rssMb.push_back(values.value("rss-kb") / 1024.0);
        peakMb.push_back(values.value("peak-kb") / 1024.0);
    }
    // With no successful run there is nothing to print.
    if (startupMs.empty())
        return;
    std::printf("start-up to the home route's first frame: median %.0f ms (min %.0f, max %.0f, %zu runs)\n",
        median(startupMs), *std::min_element(startupMs.begin(), startupMs.end()),
        *std::max_element(startupMs.begin(), startupMs.end()), startupMs.size());
    std::printf("memory at rest (3 s after the first frame): resident %.1f MB, peak %.1f MB (medians)\n",
        median(rssMb), median(peakMb));
}

struct FrameFigures {
    size_t frames = 0;
    double p50 = 0, p99 = 0, max = 0, cpuPerFrame = 0;
    long long over32 = 0;
};

// CPU time of every thread of this process, so the rendering threads count too.
qint64 processCpuNs()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

FrameFigures measureScroll(ShellTool &tool, QQuickView &view, bool blur, bool toastsOn)
{
    QQuickItem *page = tool.showPage(QStringLiteral("qrc:/Quorvel/Tools/BenchScrollPage.qml"));
    if (page)
        page->setProperty("blur", blur);
    QObject *toasts = tool.provider(QStringLiteral("toastProvider"));
    int shown = 0;
    QTimer toastTimer;
    QObject::connect(&toastTimer, &QTimer::timeout, &toastTimer, [&] {
        // Distinct texts, so that every one enters while the one before leaves.
        QMetaObject::invokeMethod(
            toasts, "showInfo", Q_ARG(QString, QStringLiteral("Notice %1").arg(++shown)));
        QMetaObject::invokeMethod(toasts, "dismissToast", Q_ARG(QVariant, QVariant()));
    });
    // A toast every 700 ms keeps one entering while another leaves during the whole window.
    if (toastsOn)
        toastTimer.start(700);
    ShellTool::wait(1000); // warm up: shaders built, caches filled

    // The swap lambda may run on the render thread while this thread later reads the vector.
    QMutex mutex;
    std::vector<qint64> swaps;
    const auto connection = QObject::connect(
        &view, &QQuickWindow::frameSwapped, &view,
        [&] {
            const QMutexLocker lock(&mutex);
            swaps.push_back(monotonicNs());
        },
        Qt::DirectConnection);
    // CPU is measured over the same window in which swaps are recorded.
    const qint64 cpuStart = processCpuNs();
    ShellTool::wait(frameSeconds * 1000);
    const qint64 cpuUsed = processCpuNs() - cpuStart;
    QObject::disconnect(connection);
    toastTimer.stop();
    // Toasts cleared and the home route restored, so the next variant starts from the same state.
    tool.clearToasts();
    tool.go(QStringLiteral("/"));

    // Locked even after the disconnect, in case a swap handler is still running.
    const QMutexLocker lock(&mutex);
    FrameFigures figures;
    std::vector<double> intervals;
    // N swaps give N-1 intervals, in milliseconds.
    for (size_t i = 1; i < swaps.size(); ++i)
        intervals.push_back((swaps[i] - swaps[i - 1]) / 1e6);
    if (intervals.empty())
        return figures;
    std::sort(intervals.begin(), intervals.end());
    const auto percentile = [&](double p) {
        // Index p times the count, clamped to the last: with 360 sorted intervals, p99 is index
        // 356 and p50 index 180.
        return intervals[std::min(intervals.size() - 1, static_cast<size_t>(p * intervals.size()))];
    };
    figures.frames = swaps.size();
    figures.p50 = percentile(0.5);
    figures.p99 = percentile(0.99);
    figures.max = intervals.back();
    figures.over32 = std::count_if(intervals.begin(), intervals.end(), [](double ms) { return ms > 32.0; });
    // Whole-process CPU over the window shared among the frames, e.g. 3,000 ms over 360 frames is
    // 8.3 ms a frame.
    figures.cpuPerFrame = cpuUsed / 1e6 / double(swaps.size());
    return figures;
}

void measureFrames()
{
    QTemporaryDir home;
    qputenv("QUORVEL_HOME", home.path().toLocal8Bit());
    QQuickView view;
    ShellTool tool(view);
    if (!tool.start())
        return;
    // A fixed theme and language, so that every variant draws the same content.
    tool.applySettings(QStringLiteral("light"), QStringLiteral("en"));
    std::printf("frame times at 1280x720 over %d s while three glass cards scroll (CPU: the whole process,\n"
                "the software rasteriser's threads included, per frame drawn):\n",
        frameSeconds);
    const struct {
        const char *name;
        bool blur;
        bool toasts;
    } variants[] {{"blur, toasts animating", true, true}, {"blur, no toasts", true, false},
        {"no blur, toasts animating", false, true}};
    double fullCpu = 0;
    for (const auto &variant : variants) {
        const FrameFigures f = measureScroll(tool, view, variant.blur, variant.toasts);
        if (f.frames == 0) {
            std::printf("  %-26s no frames were drawn\n", variant.name);
            continue;
        }
        // The first variant that drew frames becomes the reference, so its ratio prints 1.00x and
        // the others are relative to it.
        if (fullCpu == 0)
            fullCpu = f.cpuPerFrame;
        std::printf("  %-26s %4zu frames (%3.0f fps)  p50 %5.1f ms  p99 %5.1f ms  max %5.1f ms  >32 ms: %3lld"
                    "  CPU/frame %5.1f ms (%.2fx)\n",
            variant.name, f.frames, f.frames / double(frameSeconds), f.p50, f.p99, f.max, f.over32,
            f.cpuPerFrame, f.cpuPerFrame / fullCpu);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    const bool child = argc > 1 && qstrcmp(argv[1], "--startup-child") == 0;
    // The child inherits the display its parent already has, so only the parent checks it.
    if (!child)
        ShellTool::ensureDisplay(argc, argv);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quorvel"));
    QGuiApplication::setOrganizationName(QStringLiteral("Quorvel"));
    if (child)
        return startupChild();
    std::printf("platform: %s\n", qPrintable(QGuiApplication::platformName()));
    // Start-up is measured in separate child processes before this process loads the shell itself
    // for the frame measurements.
    measureStartup(QCoreApplication::applicationFilePath());
    measureFrames();
    return 0;
}
