// A local server streams 50 000 pieces (about 400 KB) at full speed, first into the engine alone
// (no window), then into the running home screen. Reports both times, their ratio (goal: the
// screen adds less than 2x) and the longest frame during the stream (goal: at most 50 ms).
// Each run is a child process with its own data folder; the server runs in the parent.
// Then the memory of the home screen through an answer of 4 MiB of text (just under the answer
// limit) and through an endless one (stopped by the limit): resident memory before, the most
// while streaming, the peak and what stays after the text moved into the editor.
// "bench_homestream memory" runs only that part.
#include "appmain.h"
#include "appscope.h"
#include "fakehttpserver.h"
#include "homedriver.h"
#include "optimizationnotifier.h"
#include "optimizationstatus.h"
#include "shelltool.h"
#include "streambench.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace quorvel;
using namespace quorvel::tools;

namespace {

constexpr int pieceCount = 50'000;
// Passed with pieceCount to pieceWrites to group the events into writes of the answer script.
constexpr int eventsPerWrite = 64;
// Each run starts one engine child and one screen child, and medians are taken over the runs.
constexpr int runs = 3;

test::HttpScript answerScript()
{
    return test::HttpScript::events(pieceWrites(pieceCount, eventsPerWrite), 0);
}

// 8 characters a piece: just under the 4 MiB answer limit.
constexpr int largePieceCount = 4 * 1024 * 1024 / 8 - 1024;

// Runs `measure` on the home screen in a window of its own data folder, with the local model at
// `url` selected and the page's entrance over.
int onHomeScreen(
    const QString &url, const std::function<int(QQuickView &, ShellTool &, HomeDriver &)> &measure)
{
    // The folder is removed when this returns, so no child's data outlives its measurement;
    // useDataFolder must run before the window and tool start so they pick it up.
    QTemporaryDir home;
    useDataFolder(home.path());
    QQuickView view;
    ShellTool tool(view);
    // Exit code 1 marks a failed child; the parent then gets no values.
    if (!tool.start())
        return 1;
    tool.resize(QSize(1280, 720));
    HomeDriver driver(*tool.scope());
    if (!driver.useLocalModel(url))
        return 1;
    ShellTool::wait(1200);
    return measure(view, tool, driver);
}

// The home screen through one large answer, ending in `status`.
int memoryChild(QQuickView &view, HomeDriver &driver, const QString &status)
{
    // streaming starts equal to before, so it stays at that value if the sampler never fires while
    // the engine runs.
    const qint64 before = statusKb("VmRSS:");
    qint64 streaming = before;
    QTimer sampler;
    // Sampling only while the engine runs keeps the move into the editor after the end out of the
    // streaming figure; the view as context ends the connection with the view.
    QObject::connect(&sampler, &QTimer::timeout, &view, [&] {
        if (driver.engine().state().isRunning())
            streaming = std::max(streaming, statusKb("VmRSS:"));
    });
    sampler.start(20);
    // The long answers get their own, larger wait limit.
    if (!driver.runUntil(QStringLiteral("Write a long poem"), status, 300000)) {
        std::fprintf(stderr, "the run did not end in %s: %s %s\n", qPrintable(status),
            qPrintable(optimizationStatusName(driver.engine().state().status())),
            qPrintable(driver.engine().state().errorMessage()));
        return 1;
    }
    sampler.stop();
    // The pause lets the text settle into the editor before the after value is read; VmHWM is the
    // highest resident size over the whole process life.
    ShellTool::wait(2000);
    // The parent reads these key=value pairs through runChild.
    std::printf("before-kb=%lld streaming-kb=%lld peak-kb=%lld after-kb=%lld chars=%d\n",
        static_cast<long long>(before), static_cast<long long>(streaming),
        static_cast<long long>(statusKb("VmHWM:")), static_cast<long long>(statusKb("VmRSS:")),
        static_cast<int>(driver.engine().state().optimizedText().size()));
    return 0;
}

// Serves both answers from the parent: the large one of largePieceCount pieces, and an endless
// flood of the same event up to 2^40 bytes, which only the answer limit can end. main maps
// --memory to a success ending and --endless to an error ending.
void measureMemory()
{
    test::FakeHttpServer large;
    large.enqueue(test::HttpScript::events(pieceWrites(largePieceCount, eventsPerWrite), 0));
    test::FakeHttpServer endless;
    endless.enqueue(test::HttpScript()
                        .header("Content-Type", "text/event-stream")
                        .flood(R"(data: {"choices":[{"index":0,"delta":{"content":"endless "}}]})"
                               "\n\n",
                            qint64(1) << 40));
    const QString path = QStringLiteral("/v1/chat/completions");
    for (const auto &[mode, server] :
        {std::pair {QStringLiteral("--memory"), &large}, std::pair {QStringLiteral("--endless"), &endless}}) {
        const auto values = runChild(mode, server->url(path).toString());
        // A failed child yields no values; that mode is skipped and the other is still reported.
        if (values.isEmpty())
            continue;
        const double chars = values.value("chars");
        const auto mb = [&](const char *name) { return values.value(name) / 1024.0; };
        const auto perChar = [&](const char *name) {
            // Bytes gained over the start per character, with at least 1 character to avoid
            // dividing by zero. Example: before 100 000 kB, peak 140 000 kB and 4 000 000
            // characters give 40 000 × 1024 / 4 000 000 ≈ 10.2 bytes a character.
            return (values.value(name) - values.value("before-kb")) * 1024.0 / std::max(1.0, chars);
        };
        std::printf("%s answer of %.0f characters: resident %.1f MB before, %.1f MB at most while "
                    "streaming (%.1f bytes a character), peak %.1f MB (%.1f bytes a character), %.1f MB "
                    "after\n",
            mode == QStringLiteral("--memory") ? "finished" : "endless", chars, mb("before-kb"),
            mb("streaming-kb"), perChar("streaming-kb"), mb("peak-kb"), perChar("peak-kb"), mb("after-kb"));
    }
}

// Runs the engine with no window. It builds the application scope directly, waits up to 20 s for
// its gate scope and times only from after model selection to success.
int engineChild(const QString &url)
{
    QTemporaryDir home;
    useDataFolder(home.path());
    PlatformRegistry registry;
    registerPlatformServices(registry);
    AppScope *scope = createApplicationScope(std::move(registry), nullptr);
    if (!ShellTool::waitFor([scope] { return scope->gateScope() != nullptr; }, 20000))
        return 1;
    HomeDriver driver(*scope->gateScope());
    if (!driver.useLocalModel(url))
        return 1;
    QElapsedTimer clock;
    clock.start();
    if (!driver.runUntil(QStringLiteral("Write a poem"), QStringLiteral("success"))) {
        std::fprintf(stderr, "the run did not succeed: %s %s (%d characters)\n",
            qPrintable(optimizationStatusName(driver.engine().state().status())),
            qPrintable(driver.engine().state().errorMessage()),
            static_cast<int>(driver.engine().state().optimizedText().size()));
        return 1;
    }
    std::printf("ms=%lld chars=%d\n", static_cast<long long>(clock.elapsed()),
        static_cast<int>(driver.engine().state().optimizedText().size()));
    delete scope;
    return 0;
}

// Records every frame swap as nanoseconds since the clock started; swaps before clock.start() are
// dropped because the clock is not yet valid.
int screenChild(QQuickView &view, ShellTool &tool, HomeDriver &driver)
{
    QElapsedTimer clock;
    std::vector<qint64> frames;
    QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&] {
        if (clock.isValid())
            frames.push_back(clock.nsecsElapsed());
    });
    qint64 successNs = -1;
    // Only the first view change that shows Success sets successNs, which splits the frames into
    // those during the stream and those after.
    QObject::connect(&driver.engine(), &OptimizationNotifier::viewChanged, &view, [&] {
        if (successNs < 0 && driver.engine().state().status() == OptimizationStatus::Success)
            successNs = clock.nsecsElapsed();
    });
    clock.start();
    if (!driver.runUntil(QStringLiteral("Write a poem"), QStringLiteral("success"))) {
        std::fprintf(stderr, "the run did not succeed: %s %s (%d characters)\n",
            qPrintable(optimizationStatusName(driver.engine().state().status())),
            qPrintable(driver.engine().state().errorMessage()),
            static_cast<int>(driver.engine().state().optimizedText().size()));
        return 1;
    }
    const qint64 totalNs = successNs;
    // The frames while streaming, then the one that shows the whole text in the editor.
    ShellTool::wait(1000);
    // Gaps between consecutive frames go to longest while the frame ends by successNs and to
    // handOver after it. previous starts at 0, so the first gap is measured from the clock start.
    // Example: frames at 16, 40 and 90 ms with success at 50 ms give longest 24 ms and handOver 50
    // ms.
    qint64 longest = 0;
    qint64 handOver = 0;
    qint64 previous = 0;
    size_t streamFrames = 0;
    for (const qint64 frame : frames) {
        if (frame <= successNs) {
            longest = std::max(longest, frame - previous);
            ++streamFrames;
        } else {
            handOver = std::max(handOver, frame - previous);
        }
        previous = frame;
    }
    // Setting the variable prints to stderr every frame gap over 40 ms, counted in nanoseconds.
    if (qEnvironmentVariableIsSet("QUORVEL_BENCH_FRAMES")) {
        qint64 last = 0;
        for (const qint64 frame : frames) {
            if (frame - last > 40'000'000)
                std::fprintf(
                    stderr, "frame ending at %.0f ms took %.1f ms\n", frame / 1e6, (frame - last) / 1e6);
            last = frame;
        }
    }
    // editor is -1 when no item of that name is found, and the parent compares it with chars.
    auto *editor = tool.appRoot()->findChild<QQuickItem *>(QStringLiteral("resultTextArea"));
    std::printf("ms=%lld maxframe=%.1f handover=%.1f frames=%zu chars=%d editor=%d\n",
        static_cast<long long>(totalNs / 1'000'000), longest / 1e6, handOver / 1e6, streamFrames,
        static_cast<int>(driver.engine().state().optimizedText().size()),
        editor ? editor->property("length").toInt() : -1);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // A child gets a mode and a url. The engine child needs no display since it opens no window.
    const bool child = argc > 2;
    if (!child || qstrcmp(argv[1], "--engine") != 0)
        ShellTool::ensureDisplay(argc, argv);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quorvel"));
    QGuiApplication::setOrganizationName(QStringLiteral("Quorvel"));
    if (child) {
        const QString url = QString::fromLocal8Bit(argv[2]);
        if (qstrcmp(argv[1], "--engine") == 0)
            return engineChild(url);
        // --memory must end in success and --endless in error. Any other mode, which main passes
        // as --screen, gives an empty ending and the frame measurement.
        const QString ending = qstrcmp(argv[1], "--memory") == 0 ? QStringLiteral("success")
            : qstrcmp(argv[1], "--endless") == 0                 ? QStringLiteral("error")
                                                                 : QString();
        return onHomeScreen(url, [&ending](QQuickView &view, ShellTool &tool, HomeDriver &driver) {
            return ending.isEmpty() ? screenChild(view, tool, driver) : memoryChild(view, driver, ending);
        });
    }
    // The bare argument "memory" runs only the memory part and skips the timing runs.
    if (argc == 2 && qstrcmp(argv[1], "memory") == 0) {
        measureMemory();
        return 0;
    }

    test::FakeHttpServer server;
    server.enqueue(answerScript());
    const QString url = server.url(QStringLiteral("/v1/chat/completions")).toString();
    std::vector<double> engineMs, screenMs, longestFrame, handOver;
    // The engine and screen children alternate within each run; any failed child ends the
    // benchmark with exit code 1.
    for (int run = 0; run < runs; ++run) {
        const auto engine = runChild(QStringLiteral("--engine"), url);
        const auto screen = runChild(QStringLiteral("--screen"), url);
        if (engine.isEmpty() || screen.isEmpty())
            return 1;
        // A mismatch between the editor and the answer is reported but does not fail the run.
        if (screen.value("editor") != screen.value("chars"))
            std::printf("the editor holds %.0f characters, the answer %.0f\n", screen.value("editor"),
                screen.value("chars"));
        engineMs.push_back(engine.value("ms"));
        screenMs.push_back(screen.value("ms"));
        longestFrame.push_back(screen.value("maxframe"));
        handOver.push_back(screen.value("handover"));
        std::printf(
            "run %d: engine %.0f ms, home screen %.0f ms (%.0f frames, longest %.1f ms), %.0f characters\n",
            run + 1, engine.value("ms"), screen.value("ms"), screen.value("frames"), screen.value("maxframe"),
            screen.value("chars"));
    }
    // Ratio of medians: an engine median of 400 ms and a screen median of 700 ms give 1.75x, under
    // the 2x goal.
    const double ratio = median(screenMs) / median(engineMs);
    std::printf("%d pieces: engine alone %.0f ms, into the home screen %.0f ms: %.2fx (goal < 2x)\n",
        pieceCount, median(engineMs), median(screenMs), ratio);
    std::printf("longest frame during the stream: %.1f ms median, %.1f ms worst (goal <= 50 ms)\n",
        median(longestFrame), *std::max_element(longestFrame.begin(), longestFrame.end()));
    std::printf("after the stream, the frame that moves the whole text into the editor: %.1f ms median\n",
        median(handOver));
    // The memory part runs after the timing runs in the full benchmark.
    measureMemory();
    return 0;
}
