// A session of the real program as a user meets it, under Xvfb: launch, the home screen's first
// frame, fully drawn (its entrance included), 30 s idle with the prompt editor focused, a 30 s
// answer at 40 pieces a second from a local server, and 10 s after it. Prints the time of each
// step, the program's CPU per phase (% of one core, from /proc), the frames it drew per phase and
// its memory (PSS) at rest. The program writes its steps and frames with QUORVEL_TRACE.
#include "appmain.h"
#include "appscope.h"
#include "fakehttpserver.h"
#include "homedriver.h"
#include "shelltool.h"
#include "xinput.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

using namespace quorvel;
using namespace quorvel::tools;

namespace {

constexpr int startupRuns = 5;
constexpr int piecesPerSecond = 40;
constexpr int streamSeconds = 30;
constexpr int idleSeconds = 30;
constexpr int afterSeconds = 10;
// The host places its 1280 x 720 window at (10, 10); no window manager moves it under Xvfb.
constexpr QPoint windowOrigin(10, 10);
// Inside the prompt editor, below its label (wide layout: the left half).
constexpr QPoint editorPoint(320, 560);

// QUORVEL_BENCH_QUICK=1: the session alone, with a short idle phase (while working on it).
bool quick()
{
    return qEnvironmentVariableIsSet("QUORVEL_BENCH_QUICK");
}

qint64 monotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

/// @brief A model's answer at a steady pace: 40 pieces a second (short words, a paragraph every
/// twenty) for 30 s to every request, timed on the clock rather than by chained timers, so that
/// the stream neither drifts nor stops early.
class PacedModel : public QObject {
public:
    PacedModel()
    {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server_.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        });
        pace_.setTimerType(Qt::PreciseTimer);
        pace_.setInterval(5);
        QObject::connect(&pace_, &QTimer::timeout, this, [this] { writeDue(); });
    }
    [[nodiscard]] QString url() const
    {
        return QStringLiteral("http://127.0.0.1:%1/v1/chat/completions").arg(server_.serverPort());
    }
    [[nodiscard]] qint64 startedNs() const { return startedNs_; }
    [[nodiscard]] qint64 finishedNs() const { return finishedNs_; }

private:
    void answer(QTcpSocket *socket)
    {
        request_ += socket->readAll();
        if (socket_ || !request_.contains("\r\n\r\n"))
            return;
        socket_ = socket;
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nConnection: close\r\n\r\n");
        startedNs_ = monotonicNs();
        pace_.start();
    }
    void writeDue()
    {
        const int due
            = std::min(total_, int((monotonicNs() - startedNs_) * piecesPerSecond / 1'000'000'000) + 1);
        QByteArray bytes;
        for (; written_ < due; ++written_)
            bytes += test::contentEvent(
                QStringLiteral("word%1").arg(written_) + (written_ % 20 == 19 ? u'\n' : u' '));
        if (written_ == total_) {
            bytes += "data: [DONE]\n\n";
            pace_.stop();
        }
        if (socket_ && !bytes.isEmpty())
            socket_->write(bytes);
        if (socket_ && written_ == total_) {
            socket_->disconnectFromHost();
            finishedNs_ = monotonicNs();
        }
    }

    QTcpServer server_;
    QTimer pace_;
    QPointer<QTcpSocket> socket_;
    QByteArray request_;
    const int total_ = piecesPerSecond * streamSeconds;
    int written_ = 0;
    qint64 startedNs_ = 0;
    qint64 finishedNs_ = 0;
};

// Child: a data folder whose first-run sheet was seen, with one model configuration at `url`.
int seedChild(const QString &home, const QString &url)
{
    qputenv("QUORVEL_HOME", home.toLocal8Bit());
    if (!HomeDriver::markOnboardingSeen(home))
        return 1;
    PlatformRegistry registry;
    registerPlatformServices(registry);
    AppScope *scope = createApplicationScope(std::move(registry), nullptr);
    if (!ShellTool::waitFor([scope] { return scope->gateScope() != nullptr; }, 20000))
        return 1;
    HomeDriver driver(*scope->gateScope());
    if (!driver.useLocalModel(url))
        return 1;
    ShellTool::wait(500); // the selection is saved in the background
    delete scope;
    return 0;
}

struct TraceLine {
    qint64 ns;
    QByteArray event;
    QByteArray detail;
};

/// The program under test: its process, its trace and its /proc figures.
class Session {
public:
    Session(const QString &url)
    {
        const QString installation = home_.filePath(QStringLiteral("installation.json"));
        QFile file(installation);
        if (file.open(QIODevice::WriteOnly))
            file.write(R"({"updateServer": "http://127.0.0.1:9"})"); // the update check fails at once
        file.close();
        QProcess seed;
        seed.setProcessChannelMode(QProcess::ForwardedChannels);
        seed.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--seed"), home_.path(), url});
        ok_ = seed.waitForFinished(60000) && seed.exitCode() == 0;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUORVEL_HOME"), home_.path());
        env.insert(QStringLiteral("QUORVEL_INSTALLATION_FILE"), installation);
        env.insert(QStringLiteral("QUORVEL_TRACE"), home_.filePath(QStringLiteral("trace.log")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::ForwardedChannels);
    }
    ~Session()
    {
        process_.terminate();
        if (!process_.waitForFinished(5000))
            process_.kill();
        process_.waitForFinished(5000);
    }

    bool launch()
    {
        if (!ok_)
            return false;
        spawnNs_ = monotonicNs();
        process_.start(QStringLiteral(QUORVEL_HOST_PATH), {});
        return process_.waitForStarted(10000);
    }
    [[nodiscard]] qint64 spawnNs() const { return spawnNs_; }

    const std::vector<TraceLine> &trace()
    {
        QFile file(home_.filePath(QStringLiteral("trace.log")));
        if (file.open(QIODevice::ReadOnly)) {
            file.seek(traceRead_);
            while (file.canReadLine() || !file.atEnd()) {
                const QByteArray line = file.readLine();
                if (!line.endsWith('\n'))
                    break;
                traceRead_ += line.size();
                const QList<QByteArray> parts = line.trimmed().split(' ');
                trace_.push_back({parts.value(0).toLongLong(), parts.value(1), parts.value(2)});
            }
        }
        return trace_;
    }
    qint64 find(const QByteArray &event, const QByteArray &detail = {})
    {
        for (const TraceLine &line : trace()) {
            if (line.event == event && (detail.isEmpty() || line.detail == detail))
                return line.ns;
        }
        return 0;
    }
    int framesBetween(qint64 from, qint64 to)
    {
        const auto &lines = trace();
        return int(std::count_if(lines.begin(), lines.end(),
            [&](const TraceLine &l) { return l.event == "frame" && l.ns > from && l.ns <= to; }));
    }
    // The last frame before `quietMs` without any: the entrance and the first refreshes are over.
    qint64 waitUntilDrawn(int quietMs, int timeoutMs)
    {
        qint64 last = 0;
        ShellTool::waitFor(
            [&] {
                for (const TraceLine &line : trace()) {
                    if (line.event == "frame")
                        last = line.ns;
                }
                return last != 0 && monotonicNs() - last > qint64(quietMs) * 1'000'000;
            },
            timeoutMs);
        return last;
    }

    // utime + stime in clock ticks.
    [[nodiscard]] long long cpuTicks() const
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(process_.processId()));
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        return fields.value(11).toLongLong() + fields.value(12).toLongLong();
    }
    // A field of smaps_rollup ("Pss:", "Private_Dirty:"), in MiB.
    [[nodiscard]] double memoryMiB(const QByteArray &field) const
    {
        QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(process_.processId()));
        if (!rollup.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray &line : rollup.readAll().split('\n')) {
            if (line.startsWith(field))
                return line.mid(field.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
        return 0;
    }
    // PSS shares the libraries' pages with every other process that maps them (other Qt programs
    // on the machine lower it); the private pages are this process's alone.
    [[nodiscard]] QString memoryText() const
    {
        return QStringLiteral("PSS %1 MiB, private %2 MiB")
            .arg(memoryMiB("Pss:"), 0, 'f', 1)
            .arg(memoryMiB("Private_Clean:") + memoryMiB("Private_Dirty:"), 0, 'f', 1);
    }

private:
    QTemporaryDir home_;
    QProcess process_;
    bool ok_ = false;
    qint64 spawnNs_ = 0;
    qint64 traceRead_ = 0;
    std::vector<TraceLine> trace_;
};

double ms(qint64 ns)
{
    return ns / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

/// One phase's figures: wall time, CPU and frames.
struct Phase {
    Session &session;
    const char *name;
    qint64 startNs = monotonicNs();
    long long startTicks = session.cpuTicks();

    void print()
    {
        const qint64 endNs = monotonicNs();
        const double seconds = (endNs - startNs) / 1e9;
        const double cpu = (session.cpuTicks() - startTicks) / double(sysconf(_SC_CLK_TCK)) / seconds * 100;
        const int frames = session.framesBetween(startNs, endNs);
        std::printf("  %-34s %6.1f s  CPU %6.1f %% of a core  %5d frames (%5.1f/s)\n", name, seconds, cpu,
            frames, frames / seconds);
    }
};

// The start-up steps the program marks, in order, as milliseconds after launch.
const char *const startupSteps[]
    = {"library-loaded", "platform-services", "start-application", "bootstrap-started", "engine-prepared",
        "root-loaded", "bootstrap-ready", "home-created", "home-first-frame"};

void measureStartup(const QString &url)
{
    std::vector<std::vector<double>> steps(std::size(startupSteps));
    std::vector<double> drawn, pss, privateMiB;
    for (int run = 0; run < startupRuns; ++run) {
        Session session(url);
        if (!session.launch()
            || !ShellTool::waitFor([&] { return session.find("home-first-frame") != 0; }, 30000)) {
            std::printf("start-up run %d failed\n", run + 1);
            continue;
        }
        for (size_t i = 0; i < std::size(startupSteps); ++i)
            steps[i].push_back(ms(session.find(startupSteps[i]) - session.spawnNs()));
        drawn.push_back(ms(session.waitUntilDrawn(1000, 10000) - session.spawnNs()));
        ShellTool::wait(1000);
        pss.push_back(session.memoryMiB("Pss:"));
        privateMiB.push_back(session.memoryMiB("Private_Clean:") + session.memoryMiB("Private_Dirty:"));
    }
    std::printf("start-up, medians of %d launches (ms after the launch):\n", startupRuns);
    for (size_t i = 0; i < std::size(startupSteps); ++i)
        std::printf("  %-20s %7.0f\n", startupSteps[i], median(steps[i]));
    std::printf("  %-20s %7.0f   (the last frame before a quiet second)\n", "fully-drawn", median(drawn));
    std::printf("first frame %.0f ms (goal < 450), fully drawn %.0f ms, at rest PSS %.1f MiB (goal <= 120), "
                "private %.1f MiB\n",
        median(steps.back()), median(drawn), median(pss), median(privateMiB));
}

bool measureSession(PacedModel &model)
{
    XInput input;
    if (!input.isAvailable()) {
        std::printf("no XTest on the display: the session cannot be driven\n");
        return false;
    }
    Session session(model.url());
    std::printf("session:\n");
    if (!session.launch())
        return false;
    Phase launch {session, "launch -> first frame"};
    if (!ShellTool::waitFor([&] { return session.find("home-first-frame") != 0; }, 30000))
        return false;
    launch.print();
    Phase entrance {session, "first frame -> quiet 1 s later"};
    const qint64 drawn = session.waitUntilDrawn(1000, 10000);
    entrance.print();
    std::printf("  first frame %.0f ms, fully drawn %.0f ms after the launch\n",
        ms(session.find("home-first-frame") - session.spawnNs()), ms(drawn - session.spawnNs()));
    std::printf("  at rest: %s\n", qPrintable(session.memoryText()));

    input.click(windowOrigin + editorPoint);
    if (!ShellTool::waitFor([&] { return session.find("focus", "promptEditor") != 0; }, 5000)) {
        std::printf("the click did not focus the prompt editor\n");
        return false;
    }
    ShellTool::wait(500);
    Phase idle {session, "idle, editor focused"};
    ShellTool::wait((quick() ? 5 : idleSeconds) * 1000);
    idle.print();

    input.type("Write a poem");
    input.controlReturn();
    if (!ShellTool::waitFor([&] { return model.startedNs() != 0; }, 10000)) {
        std::printf("Ctrl+Return sent no request\n");
        return false;
    }
    Phase stream {session, "streaming, 40 pieces/s"};
    const qint64 streamStart = stream.startNs;
    ShellTool::waitFor([&] { return model.finishedNs() != 0; }, (streamSeconds + 10) * 1000);
    stream.print();
    const qint64 streamEnd = monotonicNs();
    Phase after {session, "after the answer"};
    ShellTool::wait(afterSeconds * 1000);
    after.print();

    // How long text may wait for a frame: the longest gap between frames while pieces came.
    qint64 previous = streamStart, longest = 0;
    // Gaps between frames, in 10 ms steps up to 100 ms.
    std::vector<int> gaps(11);
    for (const TraceLine &line : session.trace()) {
        if (line.event != "frame" || line.ns <= streamStart || line.ns > streamEnd)
            continue;
        longest = std::max(longest, line.ns - previous);
        ++gaps[std::min<size_t>(10, size_t((line.ns - previous) / 10'000'000))];
        previous = line.ns;
    }
    std::printf("  longest gap between frames while streaming: %.0f ms; gaps by 10 ms:", ms(longest));
    for (const int count : gaps)
        std::printf(" %d", count);
    std::printf("\n");
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 4 && qstrcmp(argv[1], "--seed") == 0) {
        QGuiApplication app(argc, argv);
        QGuiApplication::setApplicationName(QStringLiteral("Quorvel"));
        QGuiApplication::setOrganizationName(QStringLiteral("Quorvel"));
        return seedChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    ShellTool::ensureDisplay(argc, argv);
    QCoreApplication app(argc, argv);
    PacedModel model;
    if (!quick())
        measureStartup(model.url());
    return measureSession(model) ? 0 : 1;
}
