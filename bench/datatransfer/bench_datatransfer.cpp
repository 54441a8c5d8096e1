// Backup of 100 000 history records (or QUORVEL_BENCH_HISTORIES): export (database read, JSON text, file
// write), import into the same installation (every record overwritten) and into an empty one (every record
// added). Each phase runs in a child process of its own, so its peak resident memory (VmHWM) is its own; it
// reports its wall time, that peak and its growth over the resident size before the phase, the UI thread's
// CPU time and the longest pause of a 5 ms UI timer (how long the window could not repaint).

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
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <SQLiteCpp/Database.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

using namespace quorvel;

namespace {

// QUORVEL_BENCH_HISTORIES=N measures another size (near the backup size limit, for example).
const int recordCount = qEnvironmentVariableIsSet("QUORVEL_BENCH_HISTORIES")
    ? qEnvironmentVariableIntValue("QUORVEL_BENCH_HISTORIES")
    : 100'000;

// kB of a field of /proc/self/status ("VmHWM", "VmRSS").
long statusKb(const char *field)
{
    // Returns -1 when the file or the field is missing. stol skips the leading spaces and stops at
    // " kB", so "VmHWM:   12345 kB" gives 12345.
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0)
            return std::stol(line.substr(prefix.size()));
    }
    return -1;
}

// Counts only the calling thread, so work done on other threads (such as the database
// connection's) is not in ui_cpu_ms.
double threadCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Hands back preset paths instead of showing a dialog: directory is used for export and file for
// import.
class FixedPicker final : public BackupFilePicker {
public:
    QString directory;
    QString file;
    QCoro::Task<std::optional<QString>> pickDirectory() override { co_return directory; }
    QCoro::Task<std::optional<QString>> pickJsonFile() override { co_return file; }
};

/// @brief A database and a settings box in one folder.
struct Installation {
    std::shared_ptr<AppDatabase> database;
    BoxStore store;
    std::shared_ptr<SettingsRepository> settings;
    // Created as the member is initialised, before the constructor body, so the paths set on it
    // later are seen through the same object that useCases holds.
    std::shared_ptr<FixedPicker> picker = std::make_shared<FixedPicker>();
    std::shared_ptr<DataTransferUseCases> useCases;

    // The database goes in folder/quorvel.sqlite and the boxes in folder/boxes. store.init must
    // come before openBox.
    explicit Installation(const QString &folder)
        : database(std::make_shared<AppDatabase>(
            std::make_shared<DatabaseConnection>(QDir(folder).filePath(QStringLiteral("quorvel.sqlite")))))
    {
        store.init(QDir(folder).filePath(QStringLiteral("boxes")));
        settings = std::make_shared<SettingsRepository>(
            QCoro::waitFor(store.openBox(QString::fromLatin1(BoxNames::appSettingsUi))));
        useCases = std::make_shared<DataTransferUseCases>(
            std::make_shared<DataTransferRepository>(database, settings), picker,
            std::make_shared<QtFileService>());
        // The export is written into the installation's own folder, where BM_Export100k searches
        // for it.
        picker->directory = folder;
    }

    void fill()
    {
        // Each record gets the same text plus its own number, so no two prompts are equal.
        const QString prompt = QStringLiteral("Rewrite this prompt so the model answers precisely: ")
            + QString::fromUtf8("请把这段提示词改写得更清楚，").repeated(4);
        const QString optimized
            = QString::fromUtf8("# Role: 写作助手\r\n## Goals\r\n- 明确目标读者与篇幅\r\n").repeated(12);
        database
            ->runInTransaction([&](SQLite::Database &db) {
                for (int i = 0; i < recordCount; ++i) {
                    // Ids are zero-padded to 36 digits (i = 42 gives 34 zeros and "42"), and
                    // timestamps are one minute apart.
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
    }

    // Used both to open the database before measuring and to count the records after the phase.
    [[nodiscard]] qint64 historyCount() const
    {
        return database
            ->run([](SQLite::Database &db) {
                return qint64(db.execAndGet("SELECT COUNT(*) FROM optimization_histories").getInt64());
            })
            .result();
    }
};

// Child side: runs one phase on the installation in `folder` and prints "name=value" lines.
int runPhase(const QString &phase, const QString &folder, const QString &backup)
{
    Installation installation(folder);
    (void)installation.historyCount(); // open and migrate outside the measurement
    // Set after construction; the import phase reads this backup path through the picker.
    installation.picker->file = backup;

    QElapsedTimer wall;
    QElapsedTimer sinceTick;
    QTimer ticker;
    qint64 longestPauseMs = 0;
    // The 5 ms timer runs on this thread, so the gap between two timeouts shows how long the event
    // loop was blocked. A 300 ms block shows up as a pause of about 300 ms.
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestPauseMs = std::max(longestPauseMs, sinceTick.elapsed());
        sinceTick.restart();
    });
    // Taken after the installation is open, so peak_growth_MB leaves out the startup memory.
    const long rssBeforeKb = statusKb("VmRSS");
    const double cpuBefore = threadCpuSeconds();
    wall.start();
    sinceTick.start();
    ticker.start();
    // QCoro::waitFor spins an event loop while it waits, which is what lets the ticker fire during
    // the phase.
    const bool done = phase == QLatin1String("export") ? QCoro::waitFor(installation.useCases->exportData())
                                                       : QCoro::waitFor(installation.useCases->importData());
    const double seconds = double(wall.nsecsElapsed()) * 1e-9;
    ticker.stop();
    // VmHWM is the peak since the process started; subtracting the earlier VmRSS gives the growth
    // during the phase.
    const long peakKb = statusKb("VmHWM");
    std::printf(
        "ok=%d\nwall_ms=%.1f\npeak_MB=%.1f\npeak_growth_MB=%.1f\nui_cpu_ms=%.1f\nlongest_ui_pause_ms=%lld\n"
        "histories=%lld\n",
        done ? 1 : 0, seconds * 1e3, double(peakKb) / 1024.0, double(peakKb - rssBeforeKb) / 1024.0,
        (threadCpuSeconds() - cpuBefore) * 1e3, static_cast<long long>(longestPauseMs),
        static_cast<long long>(installation.historyCount()));
    return done ? 0 : 1;
}

// Set by main before the benchmarks run. backupPath stays empty until BM_Export100k fills it, so
// both imports depend on the export running first in registration order.
QString self;
QString sourceFolder;
QString backupPath;
QTemporaryDir *scratch = nullptr;

// Parent side: runs a phase in a child process and turns its lines into counters.
void measure(benchmark::State &state, const QString &phase, const QString &folder)
{
    for (auto _ : state) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // These four arguments make the child's argument count 5, which main checks for before
        // taking the --phase path.
        child.start(self, {QStringLiteral("--phase"), phase, folder, backupPath});
        // No timeout (-1). A crash or a nonzero exit skips the benchmark with an error.
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            state.SkipWithError("the phase failed");
            return;
        }
        const QString output = QString::fromUtf8(child.readAllStandardOutput());
        // Each name=value line becomes a counter; lines that do not split into exactly two parts
        // are ignored.
        for (const QString &line : output.split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList parts = line.split(u'=');
            if (parts.size() == 2)
                state.counters[parts[0].toStdString()] = parts[1].toDouble();
        }
        // The manual time is the child's wall_ms, not the parent's time including process start.
        state.SetIterationTime(state.counters["wall_ms"] / 1e3);
        // The child counts the records after the phase; for both imports and the export the count
        // must equal recordCount.
        if (state.counters["histories"] != recordCount)
            state.SkipWithError("wrong record count");
    }
}

void BM_Export100k(benchmark::State &state)
{
    measure(state, QStringLiteral("export"), sourceFolder);
    // Only the first matching file is used; value(0) gives an empty name when nothing matches.
    const QStringList files = QDir(sourceFolder).entryList({QStringLiteral("quorvel_backup_*.json")});
    backupPath = QDir(sourceFolder).filePath(files.value(0));
    state.counters["file_MB"] = double(QFile(backupPath).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_Export100k)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ImportSameInstallation100k(benchmark::State &state)
{
    // The source folder already holds every record, so this import overwrites each one.
    measure(state, QStringLiteral("import"), sourceFolder);
}
BENCHMARK(BM_ImportSameInstallation100k)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ImportEmptyInstallation100k(benchmark::State &state)
{
    // A new folder, so the child creates a fresh installation and the import adds every record.
    const QString folder = scratch->filePath(QStringLiteral("empty"));
    QDir().mkpath(folder);
    measure(state, QStringLiteral("import"), folder);
}
BENCHMARK(BM_ImportEmptyInstallation100k)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // The check comes before benchmark::Initialize, so a child's arguments are never read as
    // benchmark flags.
    if (arguments.size() == 5 && arguments[1] == QLatin1String("--phase"))
        return runPhase(arguments[2], arguments[3], arguments[4]);

    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    scratch = &dir;
    self = QCoreApplication::applicationFilePath();
    sourceFolder = dir.filePath(QStringLiteral("source"));
    QDir().mkpath(sourceFolder);
    {
        Installation source(sourceFolder);
        source.fill();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
