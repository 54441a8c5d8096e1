// A local server streams 50 000 pieces (about 400 KB) at full speed, first into the engine alone
// (no window), then into the running home screen. Reports both times, their ratio (goal: the
// screen adds less than 2x) and the longest frame during the stream (goal: at most 50 ms).
// Each run is a child process with its own data folder; the server runs in the parent.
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

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace quorvel;
using namespace quorvel::tools;

namespace {

constexpr int pieceCount = 50'000;
constexpr int eventsPerWrite = 64;
constexpr int runs = 3;

test::HttpScript answerScript()
{
    return test::HttpScript::events(pieceWrites(pieceCount, eventsPerWrite), 0);
}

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

int screenChild(const QString &url)
{
    QTemporaryDir home;
    useDataFolder(home.path());
    QQuickView view;
    ShellTool tool(view);
    if (!tool.start())
        return 1;
    tool.resize(QSize(1280, 720));
    HomeDriver driver(*tool.scope());
    if (!driver.useLocalModel(url))
        return 1;
    ShellTool::wait(1200); // the page's entrance is over

    QElapsedTimer clock;
    std::vector<qint64> frames;
    QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&] {
        if (clock.isValid())
            frames.push_back(clock.nsecsElapsed());
    });
    qint64 successNs = -1;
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
    if (qEnvironmentVariableIsSet("QUORVEL_BENCH_FRAMES")) {
        qint64 last = 0;
        for (const qint64 frame : frames) {
            if (frame - last > 40'000'000)
                std::fprintf(
                    stderr, "frame ending at %.0f ms took %.1f ms\n", frame / 1e6, (frame - last) / 1e6);
            last = frame;
        }
    }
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
    const bool child = argc > 2;
    if (!child || qstrcmp(argv[1], "--screen") == 0)
        ShellTool::ensureDisplay(argc, argv);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quorvel"));
    QGuiApplication::setOrganizationName(QStringLiteral("Quorvel"));
    if (child) {
        const QString url = QString::fromLocal8Bit(argv[2]);
        return qstrcmp(argv[1], "--engine") == 0 ? engineChild(url) : screenChild(url);
    }

    test::FakeHttpServer server;
    server.enqueue(answerScript());
    const QString url = server.url(QStringLiteral("/v1/chat/completions")).toString();
    std::vector<double> engineMs, screenMs, longestFrame, handOver;
    for (int run = 0; run < runs; ++run) {
        const auto engine = runChild(QStringLiteral("--engine"), url);
        const auto screen = runChild(QStringLiteral("--screen"), url);
        if (engine.isEmpty() || screen.isEmpty())
            return 1;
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
    const double ratio = median(screenMs) / median(engineMs);
    std::printf("%d pieces: engine alone %.0f ms, into the home screen %.0f ms: %.2fx (goal < 2x)\n",
        pieceCount, median(engineMs), median(screenMs), ratio);
    std::printf("longest frame during the stream: %.1f ms median, %.1f ms worst (goal <= 50 ms)\n",
        median(longestFrame), *std::max_element(longestFrame.begin(), longestFrame.end()));
    std::printf("after the stream, the frame that moves the whole text into the editor: %.1f ms median\n",
        median(handOver));
    return 0;
}
