#include "datatransferrepository.h"

#include "appdatabase.h"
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

qint64 recordCount(SQLite::Database &db)
{
    return db
        .execAndGet(R"(SELECT (SELECT COUNT(*) FROM "api_configs") )"
                    R"(+ (SELECT COUNT(*) FROM "prompt_templates") )"
                    R"(+ (SELECT COUNT(*) FROM "optimization_histories"))")
        .getInt64();
}

// Hands every row of the three tables to `sink(list, record)` as a backup record, one at a time:
// API configurations and templates in table order, the history as the list shows it, newest first.
template <class Sink> void eachBackupRecord(SQLite::Database &db, Sink &&sink)
{
    const auto each = [&db, &sink]<class Row>(std::string_view list, const QString &orderBy) {
        detail::selectEach(db, Row::tableName, orderBy, {}, [&](SQLite::Statement &statement) {
            sink(list, plainRecord(Row::fromStatement(statement).toJson()));
        });
    };
    each.template operator()<ApiConfig>("apiConfigs", {});
    each.template operator()<PromptTemplate>("templates", {});
    each.template operator()<OptimizationHistory>("histories", QStringLiteral("ORDER BY timestamp DESC"));
}

/// The export's one database job as records: every row of the three tables.
std::shared_ptr<ExportData> readExportData(
    SQLite::Database &db, BackupSelections selections, qint64 now, TransferProgress *progress)
{
    const ProgressSpan span(progress, 0.0, TransferPhases::exportRecordsRead, recordCount(db));
    auto data = std::make_shared<ExportData>();
    data->version = ExportData::currentVersion;
    data->appVersion = QStringLiteral("1.0.0");
    data->exportedAt = now;
    data->settings = std::move(selections);
    qint64 done = 0;
    eachBackupRecord(db, [&](std::string_view list, Json record) {
        auto &records = list == "apiConfigs" ? data->apiConfigs
            : list == "templates"            ? data->templates
                                             : data->histories;
        records.push_back(std::move(record));
        span.report(++done);
    });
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

// The export's one database job as text: each row is written as it is read, so memory holds the
// text and one record, and the writing stops as soon as the text outgrows what an import reads.
QCoro::Task<QByteArray> exportTask(std::shared_ptr<AppDatabase> database, BackupSelections selections,
    qint64 now, qint64 sizeLimit, std::shared_ptr<TransferProgress> progress)
{
    QFuture<QByteArray> written = database->runInTransaction(
        [selections = std::move(selections), now, sizeLimit, progress](SQLite::Database &db) {
            const ProgressSpan span(progress.get(), 0.0, TransferPhases::exportTextWritten, recordCount(db));
            BackupTextWriter writer(ExportData::currentVersion, QStringLiteral("1.0.0"), now, sizeLimit);
            qint64 done = 0;
            eachBackupRecord(db, [&](std::string_view list, Json record) {
                writer.add(list, std::move(record));
                span.report(++done);
            });
            span.finish();
            return writer.finish(selections);
        });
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

// Parses and merges every record in one transaction on the database worker, each record as it is
// read (the records are never all held): all of them or, on any failure or a cancellation before
// the commit, none. Then the selections, only after the records are committed: a selection never
// names a record that a crash or a failure kept out. A crash between the two leaves the new records
// with the old selections, which the engine handles as it handles any selection.
QCoro::Task<void> importTask(std::shared_ptr<AppDatabase> database,
    std::shared_ptr<SettingsRepository> settings, QByteArray text, std::shared_ptr<TransferProgress> progress)
{
    QFuture<BackupSelections> merged
        = database->run([text = std::move(text), progress](SQLite::Database &db) {
              TransactionScope transaction(db);
              BackupSelections selections = mergeBackupText(db, text,
                  ProgressSpan(progress.get(), TransferPhases::importFileRead, TransferPhases::importMerged,
                      text.size()));
              if (progress)
                  progress->checkCancelled();
              transaction.commit();
              return selections;
          });
    const BackupSelections selections = co_await merged;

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
