// The box store: the cost of a put (with the compactions that many puts trigger), and the time to
// open a box per megabyte of log at two log sizes, side by side, so the ratios show whether the
// cost per put stays flat and opening is linear in the log's length.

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

/// Median seconds of opening and closing the box over `runs` runs.
double timeOpen(const QString &directory, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        BoxStore store;
        store.init(directory);
        const auto start = std::chrono::steady_clock::now();
        auto box = finish(store.openBox(QStringLiteral("bench")));
        times.push_back(secondsSince(start));
        benchmark::DoNotOptimize(box->length());
        finish(box->close());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void BM_Open(benchmark::State &state)
{
    QTemporaryDir small;
    QTemporaryDir large;
    // 10 000 live keys and 50 000 dead frames, and four times that.
    const double smallMb = double(writeLog(small.filePath(QStringLiteral("bench.tessil")), 10'000, 5)) / 1e6;
    const double largeMb = double(writeLog(large.filePath(QStringLiteral("bench.tessil")), 40'000, 5)) / 1e6;
    for (auto _ : state) {
        const double smallSeconds = timeOpen(small.path(), 7);
        const double largeSeconds = timeOpen(large.path(), 7);
        state.SetIterationTime(largeSeconds);
        const double smallMsPerMb = smallSeconds * 1e3 / smallMb;
        const double largeMsPerMb = largeSeconds * 1e3 / largeMb;
        state.counters["MB_1x"] = smallMb;
        state.counters["MB_4x"] = largeMb;
        state.counters["ms_per_MB_1x"] = smallMsPerMb;
        state.counters["ms_per_MB_4x"] = largeMsPerMb;
        state.counters["ratio_4x_to_1x"] = largeMsPerMb / smallMsPerMb;
        results["open: ms per MB of log, 1x (10k live + 50k dead)"] = smallMsPerMb;
        results["open: ms per MB of log, 4x (40k live + 200k dead)"] = largeMsPerMb;
        results["open: ms per MB, 4x / 1x (1.0 = linear)"] = largeMsPerMb / smallMsPerMb;
    }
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
        std::printf("  %-58s %10.3f\n", name.c_str(), value);
    return 0;
}
