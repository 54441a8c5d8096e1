// Two answers of 20 000 pieces each (about 160 KB apiece) stream at once into the compare screen,
// against one answer of 20 000 pieces into the home screen. Reports each total time, their ratio
// (goal: both panes together take less than twice one stream) and the longest frame during each
// stream (goal: at most 50 ms). Each run is a child process with its own data folder; the local
// server runs in the parent.
#include "answerstream.h"
#include "comparecontroller.h"
#include "comparedriver.h"
#include "fakehttpserver.h"
#include "homedriver.h"
#include "optimizationnotifier.h"
#include "shelltool.h"
#include "streambench.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace quorvel;
using namespace quorvel::tools;

namespace {

// Passed with eventsPerWrite to pieceWrites, which builds the one script the local server is given
// before any child starts.
constexpr int pieceCount = 20'000;
constexpr int eventsPerWrite = 64;
// Each run starts one home child and then one compare child, and the summary lines report the
// median of these three values per measure.
constexpr int runs = 3;

// Frame gaps while a stream runs: the longest one before `end` (ns since the clock started).
struct FrameLog {
    QElapsedTimer clock;
    // Timestamps in ns since clock start, pushed by the frameSwapped handler in arrival order, so
    // they are ascending and longestBefore can stop at the first one past the end.
    std::vector<qint64> frames;

    // The first gap is measured from clock start (previous is 0). For example, frames at 10, 30,
    // 45 and 80 ms with end at 50 ms give gaps of 10, 20 and 15, so the result is {20 ms, 3}, and
    // 80 is left out. With no frame before end it returns {0, 0}.
    [[nodiscard]] std::pair<qint64, size_t> longestBefore(qint64 end) const
    {
        qint64 longest = 0;
        qint64 previous = 0;
        size_t count = 0;
        for (const qint64 frame : frames) {
            if (frame > end)
                break;
            longest = std::max(longest, frame - previous);
            previous = frame;
            ++count;
        }
        return {longest, count};
    }
};

// Child side: "--compare" drives the compare screen and any other mode drives the home screen
// against the server at url. It returns 1 on any failure, and on success it prints one line of
// name=value pairs (ms, maxframe, frames, chars) for the parent.
int screenChild(const QString &mode, const QString &url)
{
    // The temporary folder lives until the function returns, so the data folder stays in place for
    // the whole run.
    QTemporaryDir home;
    useDataFolder(home.path());
    QQuickView view;
    ShellTool tool(view);
    // Waits up to 30 s for the scope, because HomeDriver below dereferences it.
    if (!tool.start() || !ShellTool::waitFor([&tool] { return tool.scope() != nullptr; }, 30000))
        return 1;
    // Both modes render at the same size, so their frame times are comparable.
    tool.resize(QSize(1280, 720));
    HomeDriver homeDriver(*tool.scope());
    if (!homeDriver.useLocalModel(url))
        return 1;
    const bool compare = mode == QLatin1String("--compare");
    CompareDriver driver(tool);
    if (compare
        && !driver.open(QStringLiteral("write a poem"), QStringLiteral("Write a short poem about the sea.")))
        return 1;
    ShellTool::wait(1200); // the page's entrance is over

    FrameLog log;
    // The handler is connected before the clock starts and checks isValid, so frames swapped
    // before start are not logged.
    QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&log] {
        if (log.clock.isValid())
            log.frames.push_back(log.clock.nsecsElapsed());
    });
    log.clock.start();
    // -1 means the end was not seen; both handlers set it only while it is still negative, so only
    // the first finish counts.
    qint64 endNs = -1;
    int chars = 0;
    bool succeeded = false;
    if (compare) {
        CompareController &controller = *driver.compare();
        // Marks the end at the first runningChanged after which the controller is no longer
        // running.
        QObject::connect(&controller, &CompareController::runningChanged, &view, [&] {
            if (endNs < 0 && !controller.running())
                endNs = log.clock.nsecsElapsed();
        });
        controller.runBoth();
        // The return value is ignored here; a timeout leaves endNs at -1, and the check below
        // catches that.
        ShellTool::waitFor([&] { return endNs >= 0; }, 120000);
        succeeded = controller.original()->status() == OptimizationStatus::Success
            && controller.optimized()->status() == OptimizationStatus::Success;
        chars
            = static_cast<int>(controller.original()->text().size() + controller.optimized()->text().size());
        if (!succeeded)
            std::fprintf(stderr, "the runs on \"%s\" did not succeed: %s / %s\n",
                qPrintable(controller.configId()), qPrintable(controller.original()->errorMessage()),
                qPrintable(controller.optimized()->errorMessage()));
    } else {
        // viewChanged can fire many times during the stream; the end is the first time the
        // engine's status is Success.
        QObject::connect(&homeDriver.engine(), &OptimizationNotifier::viewChanged, &view, [&] {
            if (endNs < 0 && homeDriver.engine().state().status() == OptimizationStatus::Success)
                endNs = log.clock.nsecsElapsed();
        });
        // succeeded comes from runUntil with a 120 s limit, while endNs comes from the handler
        // above, so the two are set independently.
        succeeded = homeDriver.runUntil(QStringLiteral("Write a poem"), QStringLiteral("success"), 120000);
        chars = static_cast<int>(homeDriver.engine().state().optimizedText().size());
        if (!succeeded)
            std::fprintf(stderr, "the run did not succeed: %s\n",
                qPrintable(homeDriver.engine().state().errorMessage()));
    }
    // Both are needed: a run that reports success without the handler ever seeing Success would
    // leave endNs at -1.
    if (!succeeded || endNs < 0)
        return 1;
    // Only frames up to the end of the stream count, so frames drawn after it finished do not
    // affect maxframe.
    const auto [longest, frames] = log.longestBefore(endNs);
    // ms is truncated integer division; for example, 1 234 567 890 ns prints as ms=1234.
    std::printf("ms=%lld maxframe=%.1f frames=%zu chars=%d\n", static_cast<long long>(endNs / 1'000'000),
        longest / 1e6, frames, chars);
    return 0;
}

} // namespace

// With two or more extra arguments the process acts as a child (mode, url); otherwise it is the
// parent that serves and collects.
int main(int argc, char *argv[])
{
    ShellTool::ensureDisplay(argc, argv);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quorvel"));
    QGuiApplication::setOrganizationName(QStringLiteral("Quorvel"));
    if (argc > 2)
        return screenChild(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));

    // The server lives in the parent across all runs, and each child reaches it through the url
    // argument.
    test::FakeHttpServer server;
    server.enqueue(test::HttpScript::events(pieceWrites(pieceCount, eventsPerWrite), 0));
    const QString url = server.url(QStringLiteral("/v1/chat/completions")).toString();
    std::vector<double> homeMs, compareMs, homeFrame, compareFrame;
    for (int run = 0; run < runs; ++run) {
        const auto home = runChild(QStringLiteral("--home"), url);
        const auto compare = runChild(QStringLiteral("--compare"), url);
        // An empty result from either child ends the whole benchmark with exit code 1.
        if (home.isEmpty() || compare.isEmpty())
            return 1;
        homeMs.push_back(home.value("ms"));
        compareMs.push_back(compare.value("ms"));
        homeFrame.push_back(home.value("maxframe"));
        compareFrame.push_back(compare.value("maxframe"));
        std::printf("run %d: home screen %.0f ms (%.0f frames, longest %.1f ms, %.0f characters), "
                    "compare screen %.0f ms (%.0f frames, longest %.1f ms, %.0f characters)\n",
            run + 1, home.value("ms"), home.value("frames"), home.value("maxframe"), home.value("chars"),
            compare.value("ms"), compare.value("frames"), compare.value("maxframe"), compare.value("chars"));
    }
    // The ratio uses medians; for example, home 1000 ms and compare 1800 ms give 1.80x, which is
    // under the goal of 2x.
    std::printf("%d pieces: one stream into the home screen %.0f ms, two at once into the compare screen "
                "%.0f ms: %.2fx (goal < 2x)\n",
        pieceCount, median(homeMs), median(compareMs), median(compareMs) / median(homeMs));
    // The denominator is at least 0.1 ms, so a home median of 0 cannot divide by zero.
    std::printf("longest frame: home screen %.1f ms, compare screen %.1f ms median (%.1f ms worst): %.2fx "
                "(goal: compare <= 50 ms)\n",
        median(homeFrame), median(compareFrame), *std::max_element(compareFrame.begin(), compareFrame.end()),
        median(compareFrame) / std::max(0.1, median(homeFrame)));
    return 0;
}
