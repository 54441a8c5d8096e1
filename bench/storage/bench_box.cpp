// The box store: the cost of a put (with the compactions that many puts trigger), and the time to
// open a box per megabyte of log at three log sizes, side by side, so the ratios show whether the
// cost per put stays flat and opening is linear in the log's length. (From 1x to 4x the per-MB cost
// rises once the in-memory maps outgrow the CPU caches; 16x / 4x shows the trend beyond that.)

#include "boxframe.h"
#include "boxstore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

using namespace quorvel;

namespace {

std::map<std::string, double> results; // summary lines printed after the run

/// Runs the event loop until `task` finishes (the bench has no failures to report but aborts on one).
template <class T> T finish(QCoro::Task<T> task)
{
    QEventLoop loop;
    bool done = false;
    std::conditional_t<std::is_void_v<T>, bool, T> result {};
    auto runner = [&]() -> QCoro::Task<void> {
        try {
            if constexpr (std::is_void_v<T>)
                co_await task;
            else
                result = co_await task;
        } catch (const std::exception &error) {
            std::fprintf(stderr, "bench_box: %s\n", error.what());
            std::abort();
        }
        done = true;
        loop.quit();
    };
    auto running = runner();
    if (!done)
        loop.exec();
    if constexpr (!std::is_void_v<T>)
        return result;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// `count` puts of short texts over 1 000 keys into a fresh box, each awaited (`pipelined` false) or
/// all issued at once and awaited at the end. Returns seconds.
double timePuts(int count, bool pipelined)
{
    QTemporaryDir dir;
    BoxStore store;
    store.init(dir.path());
    auto box = finish(store.openBox(QStringLiteral("bench")));
    const auto start = std::chrono::steady_clock::now();
    if (pipelined) {
        std::vector<QCoro::Task<void>> writes;
        writes.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            writes.push_back(
                box->put(QStringLiteral("key %1").arg(i % 1000), QStringLiteral("value %1").arg(i)));
        for (auto &write : writes)
            finish(std::move(write));
    } else {
        for (int i = 0; i < count; ++i)
            finish(box->put(QStringLiteral("key %1").arg(i % 1000), QStringLiteral("value %1").arg(i)));
    }
    const double seconds = secondsSince(start);
    finish(box->close());
    return seconds;
}

void BM_Put(benchmark::State &state)
{
    const bool pipelined = state.range(0) != 0;
    const std::string mode = pipelined ? "pipelined" : "awaited";
    for (auto _ : state) {
        const double small = timePuts(25'000, pipelined);
        const double large = timePuts(100'000, pipelined);
        state.SetIterationTime(large);
        const double perPutSmall = small / 25'000 * 1e6;
        const double perPutLarge = large / 100'000 * 1e6;
        state.counters["us_per_put_25k"] = perPutSmall;
        state.counters["us_per_put_100k"] = perPutLarge;
        state.counters["ratio_100k_to_25k"] = perPutLarge / perPutSmall;
        results["put (" + mode + "): us per put, 100 000 puts"] = perPutLarge;
        results["put (" + mode + "): cost per put, 100k / 25k puts"] = perPutLarge / perPutSmall;
    }
}
BENCHMARK(BM_Put)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("pipelined")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

/// Writes a log of `live` keys in which every key was also set `deadPerKey` times before: `live` ×
/// `deadPerKey` dead frames. Returns the file's size in bytes.
qint64 writeLog(const QString &path, int live, int deadPerKey)
{
    QByteArray bytes;
    for (int round = 0; round <= deadPerKey; ++round) {
        for (int k = 0; k < live; ++k) {
            const BoxKey key = QStringLiteral("setting-%1").arg(k);
            const BoxValue value = QStringLiteral("value %1 of round %2").arg(k).arg(round);
            detail::appendFrame(bytes, key, &value);
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    return bytes.size();
}

/// Process CPU seconds (all threads): steadier than wall time on a busy machine.
double cpuSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

struct OpenTimes {
    double wall;
    double cpu;
};

/// Median wall and CPU seconds of opening the box over `runs` runs (closing is not counted).
OpenTimes timeOpen(const QString &directory, int runs)
{
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int i = 0; i < runs; ++i) {
        BoxStore store;
        store.init(directory);
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = cpuSeconds();
        auto box = finish(store.openBox(QStringLiteral("bench")));
        cpu.push_back(cpuSeconds() - cpuStart);
        wall.push_back(secondsSince(start));
        benchmark::DoNotOptimize(box->length());
        finish(box->close());
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    return {wall[wall.size() / 2], cpu[cpu.size() / 2]};
}

void BM_Open(benchmark::State &state)
{
    // 10 000 live keys and 50 000 dead frames; four times that; sixteen times that.
    struct Size {
        const char *label;
        int liveKeys;
        int runs;
    };
    const Size sizes[] = {{"1x", 10'000, 9}, {"4x", 40'000, 9}, {"16x", 160'000, 5}};
    double cpuMsPerMb[3] = {};
    double wallMsPerMb[3] = {};
    for (auto _ : state) {
        double lastWall = 0;
        for (int i = 0; i < 3; ++i) {
            QTemporaryDir dir;
            const double mb
                = double(writeLog(dir.filePath(QStringLiteral("bench.tessil")), sizes[i].liveKeys, 5)) / 1e6;
            const OpenTimes times = timeOpen(dir.path(), sizes[i].runs);
            wallMsPerMb[i] = times.wall * 1e3 / mb;
            cpuMsPerMb[i] = times.cpu * 1e3 / mb;
            lastWall = times.wall;
            const std::string label = sizes[i].label;
            state.counters["MB_" + label] = mb;
            state.counters["wall_ms_per_MB_" + label] = wallMsPerMb[i];
            results["open " + label + " (" + std::to_string(sizes[i].liveKeys / 1000) + "k live, "
                + std::to_string(sizes[i].liveKeys * 5 / 1000) + "k dead, " + std::to_string(int(mb + 0.5))
                + " MB): wall ms per MB"]
                = wallMsPerMb[i];
        }
        state.SetIterationTime(lastWall);
    }
    state.counters["cpu_ratio_4x_to_1x"] = cpuMsPerMb[1] / cpuMsPerMb[0];
    state.counters["cpu_ratio_16x_to_4x"] = cpuMsPerMb[2] / cpuMsPerMb[1];
    results["open: ms per MB, 4x / 1x, wall (1.0 = linear)"] = wallMsPerMb[1] / wallMsPerMb[0];
    results["open: ms per MB, 4x / 1x, CPU (1.0 = linear)"] = cpuMsPerMb[1] / cpuMsPerMb[0];
    results["open: ms per MB, 16x / 4x, wall (1.0 = linear)"] = wallMsPerMb[2] / wallMsPerMb[1];
    results["open: ms per MB, 16x / 4x, CPU (1.0 = linear)"] = cpuMsPerMb[2] / cpuMsPerMb[1];
}
BENCHMARK(BM_Open)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv); // the box store resumes its callers from the event loop
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nSummary (ratios near 1.0 mean the cost does not grow with the amount of data):\n");
    for (const auto &[name, value] : results)
        std::printf("  %-62s %10.3f\n", name.c_str(), value);
    return 0;
}
