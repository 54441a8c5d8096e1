#include "datatransferrepository.h"

#include "appdatabase.h"
#include "backgroundjob.h"
#include "backupmerge.h"
#include "logging/logcategories.h"
#include "platform/platformservices.h"
#include "settingsrepository.h"
#include "tables/tables.h"

#include <QCoroFuture>
#include <QDateTime>
#include <SQLiteCpp/Database.h>

namespace quorvel {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

QString mebibytes(qint64 bytes)
{
    QString text = QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1);
    if (text.endsWith(QStringLiteral(".0")))
        text.chop(2);
    return text;
}

const QString userKind = QStringLiteral("userOptimize");
const QString systemKind = QStringLiteral("systemOptimize");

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
    qint64 now, qint64 sizeLimit, std::shared_ptr<TransferProgress> progress)
{
    QCoro::Task<ExportData> build = buildTask(std::move(database), std::move(selections), now, progress);
    ExportData built = co_await build;

    // The records are written and released on the pool thread, never on the UI thread.
    auto data = std::make_shared<ExportData>(std::move(built));
    auto write = [data = std::move(data), sizeLimit, progress]() mutable {
        const auto total
            = static_cast<qint64>(data->apiConfigs.size() + data->templates.size() + data->histories.size());
        ExportData owned = std::move(*data);
        data.reset();
        QByteArray text = ExportData::writeIndented(std::move(owned),
            ProgressSpan(
                progress.get(), TransferPhases::exportRecordsRead, TransferPhases::exportTextWritten, total));
        // Import reads no more than this; a larger file would be a backup that cannot be restored.
        if (text.size() > sizeLimit)
            throw BackupTooLargeError(QStringLiteral("the backup would be %1 MiB, more than the %2 MiB an "
                                                     "import reads; delete older history first")
                                          .arg(mebibytes(text.size()), mebibytes(sizeLimit)));
        return text;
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

// Writes every record in one transaction on the database worker: all of them or, on any failure
// or a cancellation before the commit, none.
QFuture<void> mergeRecords(
    AppDatabase &database, std::shared_ptr<ExportData> data, std::shared_ptr<TransferProgress> progress)
{
    return database.run([data = std::move(data), progress](SQLite::Database &db) mutable {
        TransactionScope transaction(db);
        mergeBackupRecords(db, *data,
            ProgressSpan(progress.get(), TransferPhases::importRead, TransferPhases::importMerged,
                static_cast<qint64>(
                    data->apiConfigs.size() + data->templates.size() + data->histories.size())));
        // Released here rather than on the UI thread.
        *data = ExportData();
        data.reset();
        if (progress)
            progress->checkCancelled();
        transaction.commit();
    });
}

QCoro::Task<void> importTask(std::shared_ptr<AppDatabase> database,
    std::shared_ptr<SettingsRepository> settings, QByteArray text, std::shared_ptr<TransferProgress> progress)
{
    auto read = [text = std::move(text), progress]() mutable {
        Json document = ExportData::parse(text);
        text = QByteArray();
        if (progress) {
            progress->checkCancelled();
            progress->set(TransferPhases::importParsed);
        }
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
    QFuture<void> merged = mergeRecords(*database, std::move(data), progress);
    co_await merged;

    // The selections only after the records are committed: a selection never names a record that a
    // crash or a failure kept out. A crash between the two leaves the new records with the old
    // selections, which the engine handles as it handles any selection.
    std::exception_ptr boxFailure;
    try {
        QCoro::Task<void> store = applySelections(settings, selections);
        co_await store;
    } catch (...) {
        boxFailure = std::current_exception();
    }
    if (boxFailure) {
        try {
            std::rethrow_exception(boxFailure);
        } catch (const std::exception &error) {
            throw AppException(
                QStringLiteral("The records were imported, but the selections could not be stored: ")
                + errorText(error));
        }
    }
    if (progress)
        progress->set(1.0);
}

} // namespace

DataTransferRepository::DataTransferRepository(std::shared_ptr<AppDatabase> database,
    std::shared_ptr<SettingsRepository> settings, Clock clock, qint64 sizeLimit)
    : database_(std::move(database))
    , settings_(std::move(settings))
    , clock_(clock ? std::move(clock) : Clock([] { return QDateTime::currentMSecsSinceEpoch(); }))
    , sizeLimit_(sizeLimit >= 0 ? sizeLimit : FileService::maxReadBytes)
{ }

QCoro::Task<ExportData> DataTransferRepository::buildExportData(
    std::shared_ptr<TransferProgress> progress) const
{
    return buildTask(database_, currentSelections(*settings_), clock_(), std::move(progress));
}

QCoro::Task<QByteArray> DataTransferRepository::exportToJson(std::shared_ptr<TransferProgress> progress) const
{
    return exportTask(database_, currentSelections(*settings_), clock_(), sizeLimit_, std::move(progress));
}

QCoro::Task<void> DataTransferRepository::importFromJson(
    QByteArray text, std::shared_ptr<TransferProgress> progress) const
{
    return importTask(database_, settings_, std::move(text), std::move(progress));
}

} // namespace quorvel
