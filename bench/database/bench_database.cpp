// History rows through the database layer: a batch of inserts in one transaction against the same
// batch in autocommit (one WAL commit per row), and reading every row ordered by timestamp.

#include "connection/databaseconnection.h"
#include "tables/optimizationhistory.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace quorvel;

namespace {

// Rows per batch in both benchmarks, and the row count that the select checks for.
constexpr int rowCount = 10'000;

// Ids are the prefix plus i, so they are unique within one prefix. 7919 is prime and shares no
// factor with 10 000, so (i × 7919) mod 10 000 hits each offset from 0 to 9999 exactly once, in
// scrambled order (i = 1 gives 7919, i = 2 gives 5838). The ORDER BY therefore has real sorting to
// do.
OptimizationHistoriesCompanion historyRow(const QString &prefix, int i)
{
    // Static, so the long prompt is built once rather than once per row.
    static const QString prompt = QString(QStringLiteral("请把这段提示词改写得更清楚。")).repeated(20);
    return OptimizationHistoriesCompanion::insert(prefix + QString::number(i), prompt, prompt + prompt,
        QStringLiteral("userOptimize"), QStringLiteral("dashscope"), QStringLiteral("builtin-general"),
        1'700'000'000'000 + (i * 7919) % rowCount, QStringLiteral(R"({"tokens":123})"));
}

// Whether these inserts share one commit depends on the caller: runInTransaction or plain run.
void insertRows(SQLite::Database &db, const QString &prefix)
{
    for (int i = 0; i < rowCount; ++i)
        insertRow(db, historyRow(prefix, i));
}

double secondsOf(const std::function<void()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Both variants in every iteration, so the ratio compares runs under the same disk conditions.
void BM_InsertTransactionVsAutocommit(benchmark::State &state)
{
    QTemporaryDir dir;
    DatabaseConnection connection(dir.filePath(QStringLiteral("bench.sqlite")));
    // An empty job finishes before the loop, so whatever the connection's first job costs falls
    // outside both timings.
    connection.run([](SQLite::Database &) {}).waitForFinished();
    double autocommitTotal = 0;
    double transactionTotal = 0;
    for (auto _ : state) {
        const double transaction = secondsOf([&] {
            // Different prefixes ("t" and "a") keep the ids of the two passes apart while both
            // batches are in the table.
            connection.runInTransaction([](SQLite::Database &db) { insertRows(db, "t"); }).waitForFinished();
        });
        const double autocommit = secondsOf(
            [&] { connection.run([](SQLite::Database &db) { insertRows(db, "a"); }).waitForFinished(); });
        // The delete runs outside both timings and before the next iteration.
        connection.run([](SQLite::Database &db) { deleteRows<OptimizationHistory>(db, {}); })
            .waitForFinished();
        // The manual time is the transaction pass only; the autocommit time appears only in the
        // counters.
        state.SetIterationTime(transaction);
        transactionTotal += transaction;
        autocommitTotal += autocommit;
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["transaction_ms"] = transactionTotal / iterations * 1e3;
    state.counters["autocommit_ms"] = autocommitTotal / iterations * 1e3;
    // For example, 0.5 s in a transaction against 20 s in autocommit gives 40.
    state.counters["autocommit_per_transaction"] = autocommitTotal / transactionTotal;
}
// Iterations(1): each pass writes 20 000 rows, so one iteration is enough.
BENCHMARK(BM_InsertTransactionVsAutocommit)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SelectAllOrderedByTimestamp(benchmark::State &state)
{
    QTemporaryDir dir;
    DatabaseConnection connection(dir.filePath(QStringLiteral("bench.sqlite")));
    // The table is filled once, in one transaction, before the timed loop.
    connection.runInTransaction([](SQLite::Database &db) { insertRows(db, "h"); }).waitForFinished();
    for (auto _ : state) {
        const auto rows = connection
                              .run([](SQLite::Database &db) {
                                  return selectRows<OptimizationHistory>(db, "ORDER BY timestamp DESC");
                              })
                              .result();
        // Any other count marks the run as an error instead of reporting a time.
        if (rows.size() != rowCount)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(rows.data());
    }
    // kIsRate divides by elapsed time and kInvert flips it, which gives seconds per row read
    // across all iterations.
    state.counters["per_row"] = benchmark::Counter(static_cast<double>(state.iterations()) * rowCount,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SelectAllOrderedByTimestamp)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
