// 100 000 history records: the read into the list state (database worker, repository conversion,
// the whole notifier path), and what the history view pays on the UI thread: its first screen of
// rows through the list model, and the model's bookkeeping when the list is replaced.

#include "daos/historydao.h"
#include "presentation/historylistmodel.h"
#include "presentation/providers/historyproviders.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <chrono>
#include <ctime>
#include <functional>

using namespace quorvel;

namespace {

constexpr int recordCount = 100'000;
constexpr int screenRows = 20;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// CPU time of the calling thread: what the UI thread itself spends, whatever the machine's load.
double threadCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

/// @brief One database file with the records, inserted once in one transaction.
struct Fixture {
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> database;
    std::unique_ptr<ProviderContainer> container;
    double insertSeconds = 0;

    Fixture()
        : database(std::make_shared<AppDatabase>(
            std::make_shared<DatabaseConnection>(dir.filePath(QStringLiteral("history.sqlite")))))
        , container(std::make_unique<ProviderContainer>(
              std::vector {overrideWithValue(appDatabaseProvider, database)}))
    {
        const QString prompt = QStringLiteral("Rewrite this prompt so the model answers precisely: ")
            + QString::fromUtf8("请把这段提示词改写得更清楚，").repeated(4);
        const QString optimized
            = QString::fromUtf8("# Role: 写作助手\r\n## Goals\r\n- 明确目标读者与篇幅\r\n").repeated(12);
        const auto start = Clock::now();
        database
            ->runInTransaction([&](SQLite::Database &db) {
                for (int i = 0; i < recordCount; ++i) {
                    insertRow(db,
                        OptimizationHistoriesCompanion::insert(
                            QStringLiteral("%1").arg(i, 36, 10, QLatin1Char('0')),
                            prompt + QString::number(i), optimized, QStringLiteral("userOptimize"),
                            QStringLiteral("builtin-deepseek"),
                            QStringLiteral("builtin-user-structural-optimize"),
                            1'700'000'000'000 + qint64(i) * 60'000, QStringLiteral("{}")));
                }
            })
            .waitForFinished();
        insertSeconds = secondsSince(start);
    }
};

Fixture *fixture = nullptr;

// The list holder after its own first load, so that load cannot overtake a measured one.
std::shared_ptr<HistoryListNotifier> loadedNotifier()
{
    const auto notifier = fixture->container->read(historyListProvider);
    while (notifier->loading() || notifier->count() != recordCount) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (notifier->hasError())
            qFatal("loading the history failed: %s", qPrintable(notifier->errorMessage()));
    }
    return notifier;
}

void perRecord(benchmark::State &state, double totalSeconds, const char *unitName, double units,
    double uiThreadCpuSeconds = -1)
{
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["ms"] = totalSeconds / iterations * 1e3;
    state.counters[unitName] = totalSeconds / iterations / units * 1e6;
    if (uiThreadCpuSeconds >= 0)
        state.counters["ui_thread_cpu_ms"] = uiThreadCpuSeconds / iterations * 1e3;
}

// The database worker alone: the statement and the row records.
void BM_DaoReadAll(benchmark::State &state)
{
    HistoryDao &dao = fixture->database->historyDao();
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const QList<OptimizationHistory> rows = dao.getAllHistories().result();
        total += secondsSince(start);
        if (rows.size() != recordCount)
            state.SkipWithError("wrong row count");
        state.SetIterationTime(secondsSince(start));
    }
    perRecord(state, total, "us_per_record", recordCount);
}
BENCHMARK(BM_DaoReadAll)
    ->UseManualTime()
    ->MeasureProcessCPUTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The first screen's records: found through the order kept beside the database, against the
// history sorting itself (which reads every record).
void BM_DaoReadFirstPage(benchmark::State &state)
{
    const bool keptOrder = state.range(0) != 0;
    HistoryDao &dao = fixture->database->historyDao();
    (void)dao.getRecentHistories(1).result(); // makes the order when this run has none yet
    for (auto _ : state) {
        const auto start = Clock::now();
        const qsizetype rows = keptOrder
            ? dao.getRecentHistories(40).result().size()
            : fixture->database
                  ->run([](SQLite::Database &db) {
                      qsizetype count = 0;
                      SQLite::Statement top(db,
                          "SELECT * FROM optimization_histories WHERE rowid IN (SELECT rowid FROM "
                          "optimization_histories ORDER BY timestamp DESC, rowid LIMIT 40)");
                      while (top.executeStep())
                          ++count;
                      return count;
                  })
                  .result();
        state.SetIterationTime(secondsSince(start));
        if (rows != 40)
            state.SkipWithError("wrong row count");
    }
    state.SetLabel(keptOrder ? "kept order" : "history sorts itself");
}
BENCHMARK(BM_DaoReadFirstPage)->Arg(1)->Arg(0)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The whole path into the list state: use case, repository conversion, notifier state replacement.
void BM_NotifierLoadHistories(benchmark::State &state)
{
    const auto notifier = loadedNotifier();
    double total = 0;
    double uiCpu = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const double cpuStart = threadCpuSeconds();
        QCoro::waitFor(notifier->load());
        uiCpu += threadCpuSeconds() - cpuStart;
        const double seconds = secondsSince(start);
        total += seconds;
        state.SetIterationTime(seconds);
        if (notifier->records().size() != recordCount || notifier->hasError())
            state.SkipWithError("the list was not loaded");
    }
    perRecord(state, total, "us_per_record", recordCount, uiCpu);
}
BENCHMARK(BM_NotifierLoadHistories)
    ->UseManualTime()
    ->MeasureProcessCPUTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// A view opening on the loaded list: attach a new model, then read every role of the first rows.
void BM_ModelFirstScreen(benchmark::State &state)
{
    const auto notifier = loadedNotifier();
    HistoryListModel probe;
    const QList<int> roles = probe.roleNames().keys();
    double total = 0;
    double uiCpu = 0;
    qsizetype characters = 0;
    for (auto _ : state) {
        HistoryListModel model;
        const auto start = Clock::now();
        const double cpuStart = threadCpuSeconds();
        model.setNotifier(notifier.get());
        for (int row = 0; row < screenRows; ++row) {
            const QModelIndex index = model.index(row);
            for (const int role : roles)
                characters += model.data(index, role).toString().size();
        }
        uiCpu += threadCpuSeconds() - cpuStart;
        const double seconds = secondsSince(start);
        total += seconds;
        state.SetIterationTime(seconds);
    }
    benchmark::DoNotOptimize(characters);
    perRecord(state, total, "us_per_row", screenRows, uiCpu);
}
BENCHMARK(BM_ModelFirstScreen)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

// UI-thread CPU time the model spends on the state replacements `work` causes, from just before to
// just after its slot (CPU time, so the figure holds on a busy machine too).
double modelSecondsDuring(
    HistoryListModel &model, HistoryListNotifier &notifier, const std::function<void()> &work)
{
    HistoryListNotifier *const current = model.notifier();
    model.setNotifier(nullptr);
    double before = 0;
    double seconds = 0;
    QObject guard;
    QObject::connect(
        &notifier, &HistoryListNotifier::stateChanged, &guard, [&] { before = threadCpuSeconds(); });
    model.setNotifier(current);
    QObject::connect(&notifier, &HistoryListNotifier::stateChanged, &guard,
        [&] { seconds += threadCpuSeconds() - before; });
    work();
    return seconds;
}

// A reload that finds the same records: the model matches 100 000 ids and reports changed data.
void BM_ModelReplaceWithSameRecords(benchmark::State &state)
{
    const auto notifier = loadedNotifier();
    HistoryListModel model;
    model.setNotifier(notifier.get());
    double total = 0;
    for (auto _ : state) {
        const double seconds
            = modelSecondsDuring(model, *notifier, [&] { QCoro::waitFor(notifier->load()); });
        total += seconds;
        state.SetIterationTime(seconds);
    }
    perRecord(state, total, "us_per_record", recordCount);
}
BENCHMARK(BM_ModelReplaceWithSameRecords)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Deleting one record in the middle: the model finds the gap and removes one row.
void BM_ModelDeleteOneRecord(benchmark::State &state)
{
    const auto notifier = loadedNotifier();
    HistoryListModel model;
    model.setNotifier(notifier.get());
    double total = 0;
    for (auto _ : state) {
        const HistoryEntity victim = notifier->records().at(recordCount / 2);
        const double seconds = modelSecondsDuring(
            model, *notifier, [&] { QCoro::waitFor(notifier->deleteHistory(victim.id())); });
        total += seconds;
        state.SetIterationTime(seconds);
        if (model.count() != recordCount - 1)
            state.SkipWithError("the row was not removed");
        state.PauseTiming();
        fixture->database->historyDao().insertHistory(victim.toCompanion()).waitForFinished();
        QCoro::waitFor(notifier->load());
        state.ResumeTiming();
    }
    perRecord(state, total, "us_per_record", recordCount);
}
BENCHMARK(BM_ModelDeleteOneRecord)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Fixture data;
    fixture = &data;
    std::printf("inserted %d records in one transaction: %.0f ms\n", recordCount, data.insertSeconds * 1e3);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fixture = nullptr;
    return 0;
}
