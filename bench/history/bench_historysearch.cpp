// History search over 100 000 records: the index (trigrams, character pairs) against a plain
// LIKE '%…%' scan of the same table, for a two-character Chinese term and an English word, each
// measured to the first records the screen receives (database worker); a search before the index
// is built; the build a slice per job as the application runs it (how long each slice holds the
// database); and a rebuild of the index in one go, with its time and peak memory.

#include "appdatabase.h"
#include "historybenchdata.h"
#include "search/historysearchindex.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace quorvel;

namespace {

using Clock = std::chrono::steady_clock;

std::shared_ptr<AppDatabase> database;
QString databasePath;

qint64 statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Resets the process's peak resident size to the current one (Linux).
void resetPeakRss()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Indexed: the time to the first records the screen shows (the rest follows), with the time to
// the whole answer as a counter. Scan: the whole answer, as a plain scan can give nothing sooner.
void search(benchmark::State &state, const QString &term, bool indexed)
{
    HistorySearchDao dao(*database);
    qsizetype found = 0;
    double wholeMs = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (indexed) {
            const historysearch::SearchPage page = *dao.search(term).result();
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
            found = page.records.size() + dao.more(page.moreIds).result()->size();
            wholeMs
                = std::max(wholeMs, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        } else {
            found = database->run([&term](SQLite::Database &db) { return historysearch::scan(db, term); })
                        .result()
                        .size();
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        }
    }
    state.counters["records_found"] = double(found);
    if (indexed)
        state.counters["whole_answer_max_ms"] = wholeMs;
    if (found != bench::historyRecordCount / bench::plantedEvery)
        state.SkipWithError("unexpected number of records");
}

void BM_SearchChinesePairIndexed(benchmark::State &state)
{
    search(state, bench::plantedChinese, true);
}
void BM_SearchChinesePairLikeScan(benchmark::State &state)
{
    search(state, bench::plantedChinese, false);
}
void BM_SearchEnglishWordIndexed(benchmark::State &state)
{
    search(state, bench::plantedEnglish, true);
}
void BM_SearchEnglishWordLikeScan(benchmark::State &state)
{
    search(state, bench::plantedEnglish, false);
}
BENCHMARK(BM_SearchChinesePairIndexed)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchChinesePairLikeScan)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchEnglishWordIndexed)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchEnglishWordLikeScan)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The record list of one term without the conversion: what the index alone answers in.
void BM_IndexRowIdsOnly(benchmark::State &state)
{
    for (auto _ : state) {
        const auto start = Clock::now();
        const int count = database
                              ->run([](SQLite::Database &db) {
                                  return db
                                      .execAndGet("SELECT count(*) FROM history_search_pairs "
                                                  "WHERE history_search_pairs MATCH '\"翻译\"'")
                                      .getInt();
                              })
                              .result();
        benchmark::DoNotOptimize(count);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
BENCHMARK(BM_IndexRowIdsOnly)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_IndexRebuild(benchmark::State &state)
{
    double peakMb = 0;
    double sqliteMb = 0;
    for (auto _ : state) {
        const qint64 before = statusKb("VmRSS:");
        resetPeakRss();
        sqlite3_memory_highwater(1);
        const auto start = Clock::now();
        database->run([](SQLite::Database &db) { historysearch::rebuild(db); }).waitForFinished();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        peakMb = std::max(peakMb, double(statusKb("VmHWM:") - before) / 1024.0);
        sqliteMb = std::max(sqliteMb, double(sqlite3_memory_highwater(0)) / (1024.0 * 1024.0));
    }
    state.counters["peak_rss_growth_mb"] = peakMb;
    state.counters["sqlite_heap_peak_mb"] = sqliteMb;
    state.counters["index_file_mb"]
        = double(QFile(historysearch::indexPathFor(databasePath)).size()) / (1024.0 * 1024.0);
    state.counters["database_file_mb"] = double(QFile(databasePath).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_IndexRebuild)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    databasePath = dir.filePath(QStringLiteral("quorvel.sqlite"));
    database = std::make_shared<AppDatabase>(std::make_shared<DatabaseConnection>(databasePath));
    const auto start = Clock::now();
    bench::fillHistory(*database);
    std::printf("inserted %d records: %.0f ms\n", bench::historyRecordCount,
        std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    HistorySearchDao dao(*database);
    // Before the text indexes exist a search scans every record, and need not wait for the build.
    const auto unbuilt = Clock::now();
    const qsizetype firstPage = dao.search(bench::plantedChinese).result()->records.size();
    std::printf("search before the index is built: first %lld records after %.0f ms\n",
        static_cast<long long>(firstPage),
        std::chrono::duration<double, std::milli>(Clock::now() - unbuilt).count());
    // The build as the application runs it: a slice per job, other jobs in between.
    const auto build = Clock::now();
    std::vector<double> slices;
    for (bool done = false; !done;) {
        const auto slice = Clock::now();
        done = dao.indexSome().result();
        slices.push_back(std::chrono::duration<double, std::milli>(Clock::now() - slice).count());
    }
    const double totalMs = std::chrono::duration<double, std::milli>(Clock::now() - build).count();
    std::sort(slices.begin(), slices.end());
    std::printf("index build in %zu slices: %.0f ms; the database held per slice: median %.0f ms, 90th "
                "percentile %.0f ms, longest %.0f ms\n",
        slices.size(), totalMs, slices[slices.size() / 2], slices[slices.size() * 9 / 10], slices.back());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    database.reset();
    return 0;
}
