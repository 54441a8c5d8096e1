// 200 000 pieces (about 1.5 MB) from a local server (in a child process) through the stream client,
// the use case and the engine's state: cost per piece late in the stream against early, and CPU time
// against the bare client and against curl receiving the same stream.
#include "aescryptoproviders.h"
#include "appdatabase.h"
#include "boxstore.h"
#include "connection/databaseconnection.h"
#include "eventloopturn.h"
#include "fakehttpserver.h"
#include "optimizationproviders.h"
#include "settingskeys.h"
#include "streamfixture.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QCoroTask>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

using namespace quorvel;
using namespace quorvel::bench;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int pieceCount = 200000;

// CPU time of the calling (UI) thread: what the pieces cost there, whatever else the machine runs.
double threadCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

/// Per-piece time stamps: wall time of every piece, UI-thread CPU time of every thousandth.
struct Stamps {
    // A CPU stamp is taken when the wall count reaches 1, 1001, 2001 and so on, so 200 000 pieces
    // give 200 CPU stamps.
    static constexpr int cpuEvery = 1000;
    std::vector<Clock::time_point> wall;
    std::vector<double> cpu;

    // Reserving up front keeps reallocation out of the timed pieces.
    Stamps()
    {
        wall.reserve(pieceCount + 1);
        cpu.reserve(pieceCount / cpuEvery + 1);
    }

    void piece()
    {
        wall.push_back(Clock::now());
        if (wall.size() % cpuEvery == 1)
            cpu.push_back(threadCpuSeconds());
    }
};

double cpuSeconds(int who)
{
    rusage usage {};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Child process: serves the stream in 16 384-byte chunks, prints the port for the parent and runs
// until killed.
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

// Blocks until the task completes; waitFor runs an event loop meanwhile, so signals are still
// delivered.
template <class T> T wait(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

struct Run {
    double cpu = 0;
    double wall = 0;
    qsizetype pieces = 0;
    qsizetype length = 0;
    QList<double> decileMicros; // mean wall time per piece in each tenth of the stream
    QList<double> decileCpuMicros; // mean UI-thread CPU time per piece in each tenth
};

double lateToEarly(const QList<double> &deciles)
{
    // 0 unless all ten tenths exist.
    return deciles.size() == 10 ? deciles.last() / deciles.first() : 0;
}

// Fills run.pieces and the wall tenths in the same way as the bare client. Each CPU gap spans
// cpuEvery pieces, so it is divided by gaps × cpuEvery. Example: 200 CPU stamps give cpuTenth 20,
// and the last tenth spans stamps 180 to 199, which is 19 × 1000 pieces. With fewer than 10 CPU
// stamps the CPU tenths stay empty while the wall tenths may be filled.
void fillDeciles(Run &run, const Stamps &stamps)
{
    run.pieces = qsizetype(stamps.wall.size());
    const std::size_t tenth = stamps.wall.size() / 10;
    if (tenth == 0)
        return;
    for (std::size_t decile = 0; decile < 10; ++decile) {
        const std::size_t first = decile * tenth;
        const std::size_t last = std::min(first + tenth, stamps.wall.size() - 1);
        run.decileMicros << seconds(stamps.wall[last] - stamps.wall[first]) * 1e6 / double(last - first);
    }
    const std::size_t cpuTenth = stamps.cpu.size() / 10;
    if (cpuTenth == 0)
        return;
    for (std::size_t decile = 0; decile < 10; ++decile) {
        const std::size_t first = decile * cpuTenth;
        const std::size_t last = std::min(first + cpuTenth, stamps.cpu.size() - 1);
        run.decileCpuMicros << (stamps.cpu[last] - stamps.cpu[first]) * 1e6
                / double((last - first) * Stamps::cpuEvery);
    }
}

/// @brief The application's wiring on a temporary database and settings box, pointed at `url`.
struct Engine {
    // Declared first, so it exists before boxes uses its path and is removed only after the other
    // members are destroyed.
    QTemporaryDir dir;
    BoxStore boxes;
    std::unique_ptr<ProviderContainer> container;
    std::shared_ptr<OptimizationNotifier> notifier;

    // The settings box and database sit on the temporary folder, and the container serves them in
    // place of the application's own. One config pointing at the local server and one template are
    // stored. The constructor then runs a loop until the notifier's state holds a selected config
    // and template, so optimize can start at once.
    explicit Engine(const QString &url)
    {
        boxes.init(dir.path());
        std::shared_ptr<Box> box = wait(boxes.openBox(QString::fromLatin1(BoxNames::appSettingsUi)));
        auto database = std::make_shared<AppDatabase>(
            std::make_shared<DatabaseConnection>(dir.filePath(QStringLiteral("bench.sqlite"))));
        container = std::make_unique<ProviderContainer>(std::vector<ProviderOverride> {
            overrideWithValue(appDatabaseProvider, database),
            overrideWithValue(aesCryptoServiceProvider, std::make_shared<AesCryptoService>("bench-key-text")),
            overrideWithValue(settingsBoxProvider, box),
        });
        wait(container->read(apiConfigRepositoryProvider)
                 ->create(ApiConfigEntity({.id = "cfg",
                     .name = "bench",
                     .apiKey = "bench",
                     .baseUrl = url,
                     .modelId = "m",
                     .isEnabled = true,
                     .createdAt = 1})));
        wait(
            container->read(templateRepositoryProvider)
                ->create(TemplateEntity("tpl", "bench", R"([{"role":"user","content":"{{originalPrompt}}"}])",
                    "userOptimize", "", "", "1", false, 1, 1)));
        // Read only after the config and template exist, so the notifier can select them.
        notifier = container->read(optimizationProvider);
        QEventLoop restored;
        QObject::connect(notifier.get(), &OptimizationNotifier::stateChanged, &restored, [&] {
            if (notifier->state().selectedApiConfigId() && notifier->state().selectedTemplateId())
                restored.quit();
        });
        restored.exec();
    }

    /// One optimization from the button to success, with a watcher that reads every state the way
    /// a screen does (status, timer, length) and appends each piece to its own document.
    Run optimize()
    {
        Stamps stamps;
        QString document;
        QEventLoop finished;
        qsizetype seen = 0;
        const QMetaObject::Connection pieces = QObject::connect(
            notifier.get(), &OptimizationNotifier::pieceAppended, &finished, [&](const QString &piece) {
                document += piece;
                stamps.piece();
            });
        const QMetaObject::Connection states
            = QObject::connect(notifier.get(), &OptimizationNotifier::stateChanged, &finished, [&] {
                  const OptimizationStateView view = notifier->stateView();
                  // The values are summed only so that each state really is read; seen is never
                  // used.
                  seen += view.optimizedLength() + view.currentDurationMs() + view.status();
                  if (!notifier->state().isRunning())
                      finished.quit();
              });
        // Whole-process CPU, so work on other threads counts too.
        const double cpu = cpuSeconds(RUSAGE_SELF);
        const auto start = Clock::now();
        notifier->start("Write a poem");
        finished.exec();
        Run run;
        run.cpu = cpuSeconds(RUSAGE_SELF) - cpu;
        run.wall = seconds(Clock::now() - start);
        run.length = notifier->state().optimizedText().size();
        if (notifier->state().status() != OptimizationStatus::Success || document.size() != run.length)
            throw std::runtime_error(notifier->state().errorMessage().toStdString());
        QObject::disconnect(pieces);
        QObject::disconnect(states);
        fillDeciles(run, stamps);
        // Let the history record be written before the next run.
        const QList<HistoryEntity> written = wait(container->read(historyRepositoryProvider)->getAll());
        Q_UNUSED(written);
        return run;
    }
};

// Iterates by hand so it can yield between pieces. wall.size() counts pieces stamped so far, so
// the yield follows pieces 32, 64, ….
QCoro::Task<qsizetype> consume(QCoro::AsyncGenerator<QString> pieces, Stamps &stamps)
{
    QString text;
    auto starting = pieces.begin();
    auto it = co_await starting;
    while (it != pieces.end()) {
        text += *it;
        stamps.piece();
        // The engine's own turn through the event loop every 32 pieces, which keeps the stack flat.
        if (stamps.wall.size() % 32 == 0) {
            EventLoopTurn turn;
            co_await turn;
        }
        auto advance = ++it;
        co_await advance;
    }
    co_return text.size();
}

// Builds a new service for every run, so each run opens its own connection.
Run runClient(const QString &url)
{
    const OpenAiApiService service(std::make_shared<HttpClient>());
    Stamps stamps;
    const double cpu = cpuSeconds(RUSAGE_SELF);
    const auto start = Clock::now();
    Run run;
    run.length = wait(consume(service.streamChatCompletion("bench", url, {{"user", "Hi"}}, "m"), stamps));
    run.cpu = cpuSeconds(RUSAGE_SELF) - cpu;
    run.wall = seconds(Clock::now() - start);
    fillDeciles(run, stamps);
    return run;
}

// Same request as the client's, with curl's CPU counted once it has been waited for.
double runCurl(const QString &curl, const QString &url)
{
    QProcess process;
    const double cpu = cpuSeconds(RUSAGE_CHILDREN);
    process.start(curl,
        {"-sS", "-N", "-o", "/dev/null", "-X", "POST", "-H", "Authorization: Bearer bench", "-H",
            "Content-Type: application/json", "-H", "Accept: text/event-stream", "--data-binary",
            R"({"model":"m","messages":[{"role":"user","content":"Hi"}],"stream":true})", url});
    process.waitForFinished(-1);
    return cpuSeconds(RUSAGE_CHILDREN) - cpu;
}

// Other work on the machine only ever adds time, so the least of several runs is the estimate:
// for the totals and for each tenth of the stream separately.
template <class F> Run best(F run, int runs = 5)
{
    Run bestRun;
    for (int i = 0; i < runs; ++i) {
        const Run next = run();
        if (i == 0) {
            bestRun = next;
            continue;
        }
        bestRun.cpu = std::min(bestRun.cpu, next.cpu);
        bestRun.wall = std::min(bestRun.wall, next.wall);
        for (qsizetype d = 0; d < bestRun.decileMicros.size() && d < next.decileMicros.size(); ++d)
            bestRun.decileMicros[d] = std::min(bestRun.decileMicros[d], next.decileMicros[d]);
        for (qsizetype d = 0; d < bestRun.decileCpuMicros.size() && d < next.decileCpuMicros.size(); ++d)
            bestRun.decileCpuMicros[d] = std::min(bestRun.decileCpuMicros[d], next.decileCpuMicros[d]);
    }
    return bestRun;
}

void print(const char *name, const Run &run)
{
    std::printf("%s: %lld pieces, %lld characters, %.0f ms wall, %.0f ms CPU, %.2f us CPU per piece\n", name,
        static_cast<long long>(run.pieces), static_cast<long long>(run.length), run.wall * 1e3, run.cpu * 1e3,
        run.cpu * 1e6 / double(run.pieces));
    std::printf("  UI-thread CPU us per piece by tenth of the stream:");
    for (const double micros : std::as_const(run.decileCpuMicros))
        std::printf(" %.2f", micros);
    std::printf("\n  wall us per piece by tenth of the stream:");
    for (const double micros : std::as_const(run.decileMicros))
        std::printf(" %.2f", micros);
    std::printf("\n  mean cost per piece, last 10%% / first 10%%: %.2fx CPU, %.2fx wall\n",
        lateToEarly(run.decileCpuMicros), lateToEarly(run.decileMicros));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().contains("--serve"))
        return serve();

    QProcess server;
    server.start(app.applicationFilePath(), {"--serve"});
    if (!server.waitForReadyRead(30000)) {
        std::printf("the server did not start\n");
        return 1;
    }
    const QString url = QStringLiteral("http://127.0.0.1:%1/v1/chat/completions")
                            .arg(QString::fromLatin1(server.readLine().trimmed()));

    std::printf("least of 5 runs each (totals and each tenth of the stream)\n");
    // One engine serves all 5 optimization runs, so history records build up across them.
    Engine engine(url);
    const Run engineRun = best([&] { return engine.optimize(); });
    const Run clientRun = best([&] { return runClient(url); });
    print("engine (client + use case + state + watcher)", engineRun);
    print("bare client", clientRun);
    // Compares the least CPU of each: the extra cost of the use case, state and watcher over the
    // bare client.
    std::printf("CPU engine/client: %.2fx\n", engineRun.cpu / clientRun.cpu);

    const QString curl = QStandardPaths::findExecutable("curl");
    if (curl.isEmpty()) {
        std::printf("curl not found\n");
    } else {
        double curlCpu = 0;
        // Least curl CPU of 5 runs, matching the engine's 5.
        for (int i = 0; i < 5; ++i) {
            const double cpu = runCurl(curl, url);
            curlCpu = i == 0 ? cpu : std::min(curlCpu, cpu);
        }
        std::printf("curl -N: %.0f ms CPU\n", curlCpu * 1e3);
        std::printf("CPU engine/curl: %.2fx\n", engineRun.cpu / curlCpu);
    }
    // Killed because the server runs its event loop with no end of its own.
    server.kill();
    server.waitForFinished();
    return 0;
}
