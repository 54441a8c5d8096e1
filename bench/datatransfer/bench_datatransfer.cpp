// Backup of 100 000 history records: export (database read, JSON text, file write), import into the
// same installation (every record overwritten) and into an empty one (every record added). Each phase
// reports its wall time, the growth of the process's peak resident memory during it, the UI thread's
// own CPU time and the longest pause of a 5 ms UI timer (how long the window could not repaint).

#include "appdatabase.h"
#include "backupfilepicker.h"
#include "box.h"
#include "boxstore.h"
#include "connection/databaseconnection.h"
#include "datatransferrepository.h"
#include "datatransferusecases.h"
#include "platform/qtplatformservices.h"
#include "settingskeys.h"
#include "settingsrepository.h"
#include "tables/tables.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <ctime>
#include <fstream>
#include <string>

using namespace quorvel;

namespace {

constexpr int recordCount = 100'000;

// kB of a field of /proc/self/status ("VmHWM", "VmRSS").
long statusKb(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0)
            return std::stol(line.substr(prefix.size()));
    }
    return -1;
}

// Resets VmHWM to the current resident size (Linux: clear_refs 5).
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

double threadCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

class FixedPicker final : public BackupFilePicker {
public:
    QString directory;
    QString file;
    QCoro::Task<std::optional<QString>> pickDirectory() override { co_return directory; }
    QCoro::Task<std::optional<QString>> pickJsonFile() override { co_return file; }
};

/// @brief A database and a settings box in a temporary folder.
struct Installation {
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> database;
    BoxStore store;
    std::shared_ptr<SettingsRepository> settings;
    std::shared_ptr<FixedPicker> picker = std::make_shared<FixedPicker>();
    std::shared_ptr<DataTransferUseCases> useCases;

    Installation()
        : database(std::make_shared<AppDatabase>(
            std::make_shared<DatabaseConnection>(dir.filePath(QStringLiteral("quorvel.sqlite")))))
    {
        store.init(dir.filePath(QStringLiteral("boxes")));
        settings = std::make_shared<SettingsRepository>(
            QCoro::waitFor(store.openBox(QString::fromLatin1(BoxNames::appSettingsUi))));
        useCases = std::make_shared<DataTransferUseCases>(
            std::make_shared<DataTransferRepository>(database, settings), picker, std::make_shared<QtFileService>());
        picker->directory = dir.path();
    }

    void fill()
    {
        const QString prompt = QStringLiteral("Rewrite this prompt so the model answers precisely: ")
            + QString::fromUtf8("请把这段提示词改写得更清楚，").repeated(4);
        const QString optimized
            = QString::fromUtf8("# Role: 写作助手\r\n## Goals\r\n- 明确目标读者与篇幅\r\n").repeated(12);
        database
            ->runInTransaction([&](SQLite::Database &db) {
                for (int i = 0; i < recordCount; ++i) {
                    insertRow(db,
                        OptimizationHistoriesCompanion::insert(QStringLiteral("%1").arg(i, 36, 10, QLatin1Char('0')),
                            prompt + QString::number(i), optimized, QStringLiteral("userOptimize"),
                            QStringLiteral("builtin-deepseek"), QStringLiteral("builtin-user-structural-optimize"),
                            1'700'000'000'000 + qint64(i) * 60'000, QStringLiteral("{}")));
                }
            })
            .waitForFinished();
    }

    [[nodiscard]] qint64 historyCount() const
    {
        return database->run([](SQLite::Database &db) {
                           return qint64(db.execAndGet("SELECT COUNT(*) FROM optimization_histories").getInt64());
                       })
            .result();
    }
};

/// @brief Wall time, peak memory growth, UI CPU time and the longest UI pause of one run.
struct PhaseMeter {
    QElapsedTimer wall;
    QElapsedTimer sinceTick;
    QTimer ticker;
    qint64 longestPauseMs = 0;
    long rssBeforeKb = 0;
    double cpuBefore = 0;

    PhaseMeter()
    {
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [this] {
            longestPauseMs = std::max(longestPauseMs, sinceTick.elapsed());
            sinceTick.restart();
        });
        resetPeak();
        rssBeforeKb = statusKb("VmRSS");
        cpuBefore = threadCpuSeconds();
        wall.start();
        sinceTick.start();
        ticker.start();
    }

    void report(benchmark::State &state)
    {
        const double seconds = double(wall.nsecsElapsed()) * 1e-9;
        ticker.stop();
        state.SetIterationTime(seconds);
        state.counters["wall_ms"] = seconds * 1e3;
        state.counters["peak_growth_MB"] = double(statusKb("VmHWM") - rssBeforeKb) / 1024.0;
        state.counters["ui_cpu_ms"] = (threadCpuSeconds() - cpuBefore) * 1e3;
        state.counters["longest_ui_pause_ms"] = double(longestPauseMs);
    }
};

Installation *source = nullptr;
QString backupPath;

void BM_Export100k(benchmark::State &state)
{
    for (auto _ : state) {
        PhaseMeter meter;
        if (!QCoro::waitFor(source->useCases->exportData()))
            state.SkipWithError("export did not write");
        meter.report(state);
    }
    const QStringList files = QDir(source->dir.path()).entryList({QStringLiteral("quorvel_backup_*.json")});
    backupPath = QDir(source->dir.path()).filePath(files.value(0));
    state.counters["file_MB"] = double(QFile(backupPath).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_Export100k)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ImportSameInstallation100k(benchmark::State &state)
{
    source->picker->file = backupPath;
    for (auto _ : state) {
        PhaseMeter meter;
        if (!QCoro::waitFor(source->useCases->importData()))
            state.SkipWithError("import did not run");
        meter.report(state);
    }
    if (source->historyCount() != recordCount)
        state.SkipWithError("wrong record count");
}
BENCHMARK(BM_ImportSameInstallation100k)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ImportEmptyInstallation100k(benchmark::State &state)
{
    Installation target;
    target.picker->file = backupPath;
    (void)target.historyCount(); // open and migrate the file outside the measurement
    for (auto _ : state) {
        PhaseMeter meter;
        if (!QCoro::waitFor(target.useCases->importData()))
            state.SkipWithError("import did not run");
        meter.report(state);
    }
    if (target.historyCount() != recordCount)
        state.SkipWithError("wrong record count");
}
BENCHMARK(BM_ImportEmptyInstallation100k)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Installation installation;
    installation.fill();
    source = &installation;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    source = nullptr;
    return 0;
}
