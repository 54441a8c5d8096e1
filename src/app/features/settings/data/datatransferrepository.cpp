#include "datatransferrepository.h"

#include "appdatabase.h"
#include "backgroundjob.h"
#include "backupmerge.h"
#include "importcommitgate.h"
#include "logging/logcategories.h"
#include "settingsrepository.h"
#include "tables/tables.h"

#include <QCoroFuture>
#include <QDateTime>
#include <SQLiteCpp/Database.h>

namespace quorvel {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

const QString userKind = QStringLiteral("userOptimize");
const QString systemKind = QStringLiteral("systemOptimize");

// A worker that never hears back from the UI thread rolls back instead of holding the database.
constexpr std::chrono::minutes commitDecisionTimeout {2};

BackupSelections currentSelections(const SettingsRepository &settings)
{
    BackupSelections selections;
    selections.set(QLatin1String(BackupSettingsKeys::selectedApiConfigId), settings.getSelectedApiConfigId());
    selections.set(
        QLatin1String(BackupSettingsKeys::selectedUserTemplateId), settings.getSelectedTemplateId(userKind));
    selections.set(QLatin1String(BackupSettingsKeys::selectedSystemTemplateId),
        settings.getSelectedTemplateId(systemKind));
    return selections;
}

// A row's JSON form is flat: texts, booleans and integers.
Json plainRecord(OrderedJson row)
{
    Json record = Json::object();
    for (auto it = row.begin(); it != row.end(); ++it) {
        if (it->is_string())
            record[it.key()] = std::move(it->get_ref<std::string &>());
        else if (it->is_boolean())
            record[it.key()] = it->get<bool>();
        else
            record[it.key()] = it->get<std::int64_t>();
    }
    return record;
}

template <class Row>
void readRecords(SQLite::Database &db, const QString &orderBy, std::vector<Json> &records,
    const ProgressSpan &span, qint64 &done)
{
    // Each row becomes its map at once, so the rows are never all held twice.
    detail::selectEach(db, Row::tableName, orderBy, {}, [&](SQLite::Statement &statement) {
        records.push_back(plainRecord(Row::fromStatement(statement).toJson()));
        span.report(++done);
    });
}

/// The export's one database job: every row of the three tables, already as backup records.
std::shared_ptr<ExportData> readExportData(
    SQLite::Database &db, BackupSelections selections, qint64 now, TransferProgress *progress)
{
    const qint64 total = db.execAndGet(R"(SELECT (SELECT COUNT(*) FROM "api_configs") )"
                                       R"(+ (SELECT COUNT(*) FROM "prompt_templates") )"
                                       R"(+ (SELECT COUNT(*) FROM "optimization_histories"))")
                             .getInt64();
    const ProgressSpan span(progress, 0.0, TransferPhases::exportRecordsRead, total);
    auto data = std::make_shared<ExportData>();
    data->version = ExportData::currentVersion;
    data->appVersion = QStringLiteral("1.0.0");
    data->exportedAt = now;
    data->settings = std::move(selections);
    qint64 done = 0;
    readRecords<ApiConfig>(db, {}, data->apiConfigs, span, done);
    readRecords<PromptTemplate>(db, {}, data->templates, span, done);
    // The same order as the history list: newest first.
    data->histories.reserve(static_cast<std::size_t>(std::max<qint64>(0, total - done)));
    readRecords<OptimizationHistory>(
        db, QStringLiteral("ORDER BY timestamp DESC"), data->histories, span, done);
    span.finish();
    return data;
}

QCoro::Task<ExportData> buildTask(std::shared_ptr<AppDatabase> database, BackupSelections selections,
    qint64 now, std::shared_ptr<TransferProgress> progress)
{
    QFuture<std::shared_ptr<ExportData>> read = database->runInTransaction(
        [selections = std::move(selections), now, progress](SQLite::Database &db) mutable {
            return readExportData(db, std::move(selections), now, progress.get());
        });
    std::shared_ptr<ExportData> data = co_await read;
    co_return std::move(*data);
}

QCoro::Task<QByteArray> exportTask(std::shared_ptr<AppDatabase> database, BackupSelections selections,
    qint64 now, std::shared_ptr<TransferProgress> progress)
{
    QCoro::Task<ExportData> build = buildTask(std::move(database), std::move(selections), now, progress);
    ExportData built = co_await build;

    // The records are written and released on the pool thread, never on the UI thread.
    auto data = std::make_shared<ExportData>(std::move(built));
    auto write = [data = std::move(data), progress]() mutable {
        const auto total
            = static_cast<qint64>(data->apiConfigs.size() + data->templates.size() + data->histories.size());
        ExportData owned = std::move(*data);
        data.reset();
        return ExportData::writeIndented(std::move(owned),
            ProgressSpan(
                progress.get(), TransferPhases::exportRecordsRead, TransferPhases::exportTextWritten, total));
    };
    QFuture<QByteArray> written = runInBackground(std::move(write));
    QByteArray text = co_await written;
    co_return text;
}

QCoro::Task<void> applySelections(std::shared_ptr<SettingsRepository> settings, BackupSelections selections)
{
    const auto apiConfig = selections.find(QLatin1String(BackupSettingsKeys::selectedApiConfigId));
    if (apiConfig) {
        QCoro::Task<void> save = settings->saveSelectedApiConfigId(*apiConfig);
        co_await save;
    }
    const auto user = selections.find(QLatin1String(BackupSettingsKeys::selectedUserTemplateId));
    if (user) {
        QCoro::Task<void> save = settings->saveSelectedTemplateId(userKind, *user);
        co_await save;
    }
    const auto system = selections.find(QLatin1String(BackupSettingsKeys::selectedSystemTemplateId));
    if (system) {
        QCoro::Task<void> save = settings->saveSelectedTemplateId(systemKind, *system);
        co_await save;
    }
}

// Puts the selections back as they were before the import; a failure here leaves what it can.
QCoro::Task<void> restoreSelections(std::shared_ptr<SettingsRepository> settings, BackupSelections before)
{
    try {
        QCoro::Task<void> restore = applySelections(std::move(settings), std::move(before));
        co_await restore;
    } catch (const std::exception &error) {
        qCWarning(lcData, "Could not restore the selections after a failed import: %s", error.what());
    }
}

/// @brief What the UI thread needs to follow an import's database job.
struct MergeJob {
    QFuture<void> merged; ///< finished when every record is written; cancelled when the merge failed
    QFuture<void> done; ///< the whole job, committed or rolled back
    std::shared_ptr<ImportCommitGate> gate;
};

MergeJob startMerge(
    AppDatabase &database, std::shared_ptr<ExportData> data, std::shared_ptr<TransferProgress> progress)
{
    auto gate = std::make_shared<ImportCommitGate>();
    // Only the job holds the promise: a job that fails (or never runs) cancels it when it is destroyed.
    auto merged = std::make_shared<QPromise<void>>();
    QFuture<void> mergedFuture = merged->future();
    merged->start();
    QFuture<void> done = database.run(
        [data = std::move(data), merged = std::move(merged), gate, progress](SQLite::Database &db) mutable {
            TransactionScope transaction(db);
            mergeBackupRecords(db, *data,
                ProgressSpan(progress.get(), TransferPhases::importRead, TransferPhases::importMerged,
                    static_cast<qint64>(
                        data->apiConfigs.size() + data->templates.size() + data->histories.size())));
            merged->finish();
            merged.reset();
            // Released here, while the UI thread stores the selections, instead of on the UI thread.
            *data = ExportData();
            data.reset();
            // The transaction stays open, and no other statement can slip in, until the UI thread
            // has stored the selections.
            if (!gate->waitForDecision(commitDecisionTimeout))
                throw BackupDataError(QStringLiteral("The import was abandoned before it was committed"));
            transaction.commit();
        });
    return {std::move(mergedFuture), std::move(done), std::move(gate)};
}

QCoro::Task<void> importTask(std::shared_ptr<AppDatabase> database,
    std::shared_ptr<SettingsRepository> settings, QByteArray text, std::shared_ptr<TransferProgress> progress)
{
    auto read = [text = std::move(text), progress]() mutable {
        Json document = ExportData::parse(text);
        text = QByteArray();
        if (progress)
            progress->set(TransferPhases::importParsed);
        auto data = std::make_shared<ExportData>(ExportData::fromJson(std::move(document)));
        if (progress)
            progress->set(TransferPhases::importRead);
        return data;
    };
    QFuture<std::shared_ptr<ExportData>> parsed = runInBackground(std::move(read));
    std::shared_ptr<ExportData> data = co_await parsed;
    // The future keeps its own copy of the result; only the merge job may hold the records.
    parsed = QFuture<std::shared_ptr<ExportData>>();

    const BackupSelections selections = data->settings;
    const MergeJob job = startMerge(*database, std::move(data), progress);
    // Whatever happens below, the worker is told to roll back unless it was told to commit.
    const ImportCommitGate::Guard guard(job.gate);

    QFuture<void> merged = job.merged;
    co_await merged;
    if (merged.isCanceled()) {
        // The job failed (a bad record, a database error) and has rolled back; surface its error.
        QFuture<void> failed = job.done;
        co_await failed;
        throw BackupDataError(QStringLiteral("The import stopped before its records were written"));
    }

    // Only the selections the file names are written, so only those need putting back.
    BackupSelections before;
    const BackupSelections current = currentSelections(*settings);
    for (const auto &entry : current.entries()) {
        if (selections.find(entry.first))
            before.set(entry.first, entry.second);
    }
    std::exception_ptr boxFailure;
    try {
        QCoro::Task<void> store = applySelections(settings, selections);
        co_await store;
    } catch (...) {
        boxFailure = std::current_exception();
    }
    if (boxFailure) {
        job.gate->decide(false);
        QCoro::Task<void> restore = restoreSelections(settings, before);
        co_await restore;
        std::rethrow_exception(boxFailure);
    }

    job.gate->decide(true);
    std::exception_ptr commitFailure;
    try {
        QFuture<void> committed = job.done;
        co_await committed;
    } catch (...) {
        commitFailure = std::current_exception();
    }
    if (commitFailure) {
        QCoro::Task<void> restore = restoreSelections(settings, before);
        co_await restore;
        std::rethrow_exception(commitFailure);
    }
    if (progress)
        progress->set(1.0);
}

} // namespace

DataTransferRepository::DataTransferRepository(
    std::shared_ptr<AppDatabase> database, std::shared_ptr<SettingsRepository> settings, Clock clock)
    : database_(std::move(database))
    , settings_(std::move(settings))
    , clock_(clock ? std::move(clock) : Clock([] { return QDateTime::currentMSecsSinceEpoch(); }))
{ }

QCoro::Task<ExportData> DataTransferRepository::buildExportData(
    std::shared_ptr<TransferProgress> progress) const
{
    return buildTask(database_, currentSelections(*settings_), clock_(), std::move(progress));
}

QCoro::Task<QByteArray> DataTransferRepository::exportToJson(std::shared_ptr<TransferProgress> progress) const
{
    return exportTask(database_, currentSelections(*settings_), clock_(), std::move(progress));
}

QCoro::Task<void> DataTransferRepository::importFromJson(
    QByteArray text, std::shared_ptr<TransferProgress> progress) const
{
    return importTask(database_, settings_, std::move(text), std::move(progress));
}

} // namespace quorvel
