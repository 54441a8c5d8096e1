/*
 * Runs the export and import commands through the application's DataTransferUseCases and
 * DataTransferRepository, using a path from the command line. transferIn builds a fresh repository
 * from the database and settings providers, plus the file service. GivenLocation replaces the
 * interactive file picker and answers each picker question with that path. runExport sends an
 * existing folder through the use case, which names the file; any other path gets the repository's
 * JSON written directly. Import ties the cancellation token to a shared TransferProgress; only the
 * exported file's path goes to standard output, all other messages to standard error.
 */
#include "transfercommands.h"

#include "backgroundjob.h"
#include "backupfilepicker.h"
#include "cliinvocation.h"
#include "console.h"
#include "databaseproviders.h"
#include "datatransfernotifier.h"
#include "datatransferrepository.h"
#include "datatransferusecases.h"
#include "platform/platformproviders.h"
#include "settingsproviders.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

namespace quorvel::cli {

namespace {

// Completes at once with the path and never answers "no choice", so the use case always goes on
// with it.
QCoro::Task<std::optional<QString>> given(QString path)
{
    co_return path;
}

/// @brief Answers the application's folder and file questions with the path from the command line.
class GivenLocation final : public BackupFilePicker {
public:
    // The same path answers both the folder question and the file question.
    explicit GivenLocation(QString path)
        : path_(std::move(path))
    { }
    QCoro::Task<std::optional<QString>> pickDirectory() override { return given(path_); }
    QCoro::Task<std::optional<QString>> pickJsonFile() override { return given(path_); }

private:
    QString path_;
};

struct Transfer {
    std::shared_ptr<DataTransferRepository> repository;
    std::shared_ptr<FileService> files;
};

// Builds a new repository on each call rather than reading one from the scope.
Transfer transferIn(ProviderContainer &scope)
{
    return {std::make_shared<DataTransferRepository>(
                scope.read(appDatabaseProvider), scope.read(settingsRepositoryProvider)),
        scope.read(fileServiceProvider)};
}

// The name the application's export gives its file for the local time `now`.
QString backupFileName(const QDateTime &now)
{
    // The year is printed as a plain number, followed by two-digit month, day, hour, minute and
    // second, ending in ".json".
    return QStringLiteral("quorvel_backup_") + QString::number(now.date().year())
        + now.toString(QStringLiteral("-MM-dd_HHmmss")) + QStringLiteral(".json");
}

QCoro::Task<int> exportToFolder(Transfer transfer, QString folder)
{
    // One moment for both the application's file name and the one reported here.
    const QDateTime now = QDateTime::currentDateTime();
    // The clock function always returns the captured moment, so the use case's file name and the
    // path printed below use the same time.
    const DataTransferUseCases useCases(
        transfer.repository, std::make_shared<GivenLocation>(folder), transfer.files, [now] { return now; });
    std::exception_ptr failure;
    try {
        QCoro::Task<bool> exporting = useCases.exportData();
        co_await exporting;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        console::errLine(DataTransferNotifier::exportFailureMessage(failure));
        co_return ExitCode::failure;
    }
    // The printed path is rebuilt from the folder and the same moment rather than taken from the
    // use case.
    console::out(QDir(folder).filePath(backupFileName(now)) + u'\n');
    console::errLine(QStringLiteral("Data exported successfully"));
    co_return ExitCode::success;
}

// A file path of the user's choosing: the same text, written the same way, under that name.
QCoro::Task<int> exportToFile(Transfer transfer, QString file)
{
    std::exception_ptr failure;
    try {
        QCoro::Task<QByteArray> building = transfer.repository->exportToJson();
        QByteArray text = co_await building;
        // The write runs in the background; the lambda owns copies of the file service pointer,
        // the path and the text, so they stay valid until the work ends.
        auto write
            = [files = transfer.files, file, text = std::move(text)]() { files->writePrivate(file, text); };
        QFuture<void> written = runInBackground(std::move(write));
        co_await written;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        console::errLine(DataTransferNotifier::exportFailureMessage(failure));
        co_return ExitCode::failure;
    }
    console::out(file + u'\n');
    console::errLine(QStringLiteral("Data exported successfully"));
    co_return ExitCode::success;
}

QCoro::Task<int> importTask(Transfer transfer, QString file, CancellationToken interrupt)
{
    const DataTransferUseCases useCases(
        transfer.repository, std::make_shared<GivenLocation>(file), transfer.files);
    // Shared so that the cancel handler and the running import hold the same progress object.
    auto progress = std::make_shared<TransferProgress>();
    // The connection is kept so it can be removed afterwards; the handler holds progress by shared
    // pointer and does not depend on this frame.
    const QMetaObject::Connection stop
        = QObject::connect(interrupt.state(), &CancellationState::cancelled, [progress] {
              progress->cancel();
              console::errLine(QStringLiteral("Cancelling the import…"));
          });
    std::exception_ptr failure;
    bool cancelled = false;
    try {
        QCoro::Task<bool> importing = useCases.importData(progress);
        co_await importing;
    } catch (const TransferCancelled &) {
        cancelled = true;
    } catch (...) {
        failure = std::current_exception();
    }
    // Disconnected once the import has ended, so a later interrupt no longer touches the progress
    // or prints "Cancelling".
    QObject::disconnect(stop);
    if (cancelled) {
        console::errLine(QStringLiteral("Import cancelled; nothing was written"));
        co_return ExitCode::interrupted;
    }
    if (failure) {
        console::errLine(DataTransferNotifier::importFailureMessage(failure));
        co_return ExitCode::failure;
    }
    console::errLine(QStringLiteral("Data imported successfully"));
    co_return ExitCode::success;
}

} // namespace

QCoro::Task<int> runExport(ProviderContainer &scope, QString path)
{
    Transfer transfer = transferIn(scope);
    // A path that does not exist is not a directory either, so it is taken as the file to write.
    if (QFileInfo(path).isDir())
        return exportToFolder(std::move(transfer), std::move(path));
    return exportToFile(std::move(transfer), std::move(path));
}

QCoro::Task<int> runImport(ProviderContainer &scope, QString path, CancellationToken interrupt)
{
    return importTask(transferIn(scope), std::move(path), std::move(interrupt));
}

} // namespace quorvel::cli
