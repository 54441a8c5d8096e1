// 200 000 pieces through the stream client from a local server (in a child process): cost per piece
// late in the stream against early, and the client's CPU time against curl's on the same stream.
#include "fakehttpserver.h"
#include "openaiapiservice.h"
#include "streamfixture.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QProcess>
#include <QStandardPaths>

#include <sys/resource.h>

#include <cstdio>
#include <vector>

using namespace quorvel;
using namespace quorvel::bench;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int pieceCount = 200000;

// Adds user and system time in seconds. RUSAGE_SELF covers every thread of this process;
// RUSAGE_CHILDREN covers only children already waited for.
double cpuSeconds(int who)
{
    rusage usage {};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs in the child process. It cuts the stream into 16 384-byte chunks, the last one shorter, and
// prints the port. The flush lets the parent's waitForReadyRead see it; the event loop then serves
// until the parent kills the process.
int serve()
{
    test::FakeHttpServer server;
    test::HttpScript script;
    script.header("Content-Type", "text/event-stream");
    const QByteArray stream = recordedStream(pieceCount);
    for (qsizetype at = 0; at < stream.size(); at += 16384)
        script.chunk(stream.mid(at, 16384));
    server.enqueue(script);
    std::printf("%u\n", unsigned(server.port()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}

// The engine's use: every piece is appended to the growing result.
QCoro::Task<qsizetype> consume(QCoro::AsyncGenerator<QString> pieces, std::vector<Clock::time_point> &stamps)
{
    QString text;
    QCORO_FOREACH(const QString &piece, pieces)
    {
        text += piece;
        stamps.push_back(Clock::now());
    }
    co_return text.size();
}

struct ClientRun {
    double cpu = 0;
    double wall = 0;
    // Mean per piece in the last tenth divided by the first; 0 when there were too few pieces for
    // tenths.
    double lateToEarly = 0;
    qsizetype pieces = 0;
    QList<double> decileMicros; // mean wall time per piece in each tenth of the stream
};

// A tenth spans stamps[d × tenth] to stamps[d × tenth + tenth], with the end clamped to the last
// stamp. Example: 100 stamps give tenths of 10, and the last spans indexes 90 to 99, 9 gaps. Fewer
// than 10 stamps leave decileMicros empty.
ClientRun runClient(const OpenAiApiService &service, const QString &url)
{
    std::vector<Clock::time_point> stamps;
    stamps.reserve(pieceCount + 1);
    const double cpu = cpuSeconds(RUSAGE_SELF);
    const auto start = Clock::now();
    // CPU is read before the request starts, so setting up the connection counts with the pieces.
    QCoro::waitFor(consume(service.streamChatCompletion("bench", url, {{"user", "Hi"}}, "m"), stamps));
    ClientRun run;
    run.cpu = cpuSeconds(RUSAGE_SELF) - cpu;
    run.wall = seconds(Clock::now() - start);
    run.pieces = qsizetype(stamps.size());
    const std::size_t tenth = stamps.size() / 10;
    if (tenth > 0) {
        for (std::size_t decile = 0; decile < 10; ++decile) {
            const std::size_t first = decile * tenth;
            const std::size_t last = std::min(first + tenth, stamps.size() - 1);
            run.decileMicros << seconds(stamps[last] - stamps[first]) * 1e6 / double(last - first);
        }
        run.lateToEarly = run.decileMicros.last() / run.decileMicros.first();
    }
    return run;
}

// Waits for curl before reading RUSAGE_CHILDREN, since only waited-for children are counted. The
// body goes to /dev/null and -w prints the downloaded byte count on stdout.
double runCurl(const QString &curl, const QString &url, qint64 &bytes)
{
    QProcess process;
    const double cpu = cpuSeconds(RUSAGE_CHILDREN);
    process.start(curl,
        {"-sS", "-N", "-o", "/dev/null", "-w", "%{size_download}", "-X", "POST", "-H",
            "Authorization: Bearer bench", "-H", "Content-Type: application/json", "-H",
            "Accept: text/event-stream", "--data-binary",
            R"({"model":"m","messages":[{"role":"user","content":"Hi"}],"stream":true})", url});
    process.waitForFinished(-1);
    bytes = process.readAllStandardOutput().toLongLong();
    return cpuSeconds(RUSAGE_CHILDREN) - cpu;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The same program started with --serve becomes the server.
    if (app.arguments().contains("--serve"))
        return serve();

    QProcess server;
    server.start(app.applicationFilePath(), {"--serve"});
    // The server's first line is its port, which goes into the url; 30 s is allowed for it to
    // appear.
    if (!server.waitForReadyRead(30000)) {
        std::printf("the server did not start\n");
        return 1;
    }
    const QString url = QStringLiteral("http://127.0.0.1:%1/v1/chat/completions")
                            .arg(QString::fromLatin1(server.readLine().trimmed()));

    const OpenAiApiService service(std::make_shared<HttpClient>());
    ClientRun best;
    // The whole run with the least CPU is kept, so its wall time and tenths belong to that same
    // run.
    for (int i = 0; i < 3; ++i) {
        const ClientRun run = runClient(service, url);
        if (i == 0 || run.cpu < best.cpu)
            best = run;
    }
    std::printf("client: %lld pieces, %.0f ms wall, %.0f ms CPU, %.2f us CPU per piece\n",
        static_cast<long long>(best.pieces), best.wall * 1e3, best.cpu * 1e3, best.cpu * 1e6 / best.pieces);
    std::printf("  mean us per piece by tenth of the stream:");
    for (const double micros : std::as_const(best.decileMicros))
        std::printf(" %.2f", micros);
    std::printf("\n  mean cost of the last 10%% of pieces / first 10%%: %.2fx\n", best.lateToEarly);

    const QString curl = QStandardPaths::findExecutable("curl");
    if (curl.isEmpty()) {
        std::printf("curl not found\n");
    } else {
        double curlCpu = 0;
        qint64 bytes = 0;
        for (int i = 0; i < 3; ++i) {
            const double cpu = runCurl(curl, url, bytes);
            // The least curl CPU of 3 runs is used for the ratio.
            curlCpu = i == 0 ? cpu : std::min(curlCpu, cpu);
        }
        std::printf("curl -N: %lld bytes, %.0f ms CPU\n", static_cast<long long>(bytes), curlCpu * 1e3);
        std::printf("  CPU client/curl: %.2fx\n", best.cpu / curlCpu);
    }
    // The server never leaves its event loop by itself, so it is killed.
    server.kill();
    server.waitForFinished();
    return 0;
}
