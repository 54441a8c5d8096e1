/*
 * Runs the backup export and import flows as coroutines over a repository, a folder-and-file
 * picker, a file service, a clock and an optional event sink. Export builds the backup text before
 * it asks for a folder, then writes the file on a background thread. Import asks for a file, reads
 * it in the background, merges it through the repository and then announces the replacement. Both
 * return false only when the user's choice is missing or empty. Exceptions from the repository,
 * picker or file service are not caught here and leave the task.
 */
#include "datatransferusecases.h"

#include "backgroundjob.h"
#include "backupfilepicker.h"
#include "databaseevents.h"
#include "datatransferrepository.h"
#include "platform/platformservices.h"

#include <QCoroFuture>
#include <QDir>

namespace quorvel {

// An empty clock is replaced by the system's local time, so _generateFileName can always call it.
DataTransferUseCases::DataTransferUseCases(std::shared_ptr<DataTransferRepository> repository,
    std::shared_ptr<BackupFilePicker> picker, std::shared_ptr<FileService> files, LocalClock clock,
    std::shared_ptr<DatabaseEvents> events)
    : parts_ {std::move(repository), std::move(picker), std::move(files),
        clock ? std::move(clock) : LocalClock([] { return QDateTime::currentDateTime(); }), std::move(events)}
{ }

QCoro::Task<bool> DataTransferUseCases::exportData(std::shared_ptr<TransferProgress> progress) const
{
    // Parts is passed by value, so the coroutine frame holds its own shared pointers instead of
    // reaching back into this object while it waits.
    return exportTask(parts_, std::move(progress));
}

QCoro::Task<bool> DataTransferUseCases::importData(std::shared_ptr<TransferProgress> progress) const
{
    return importTask(parts_, std::move(progress));
}

QCoro::Task<bool> DataTransferUseCases::exportTask(Parts parts, std::shared_ptr<TransferProgress> progress)
{
    // The text is built before any dialog opens, so an exception from building ends the task
    // without asking the user anything.
    QCoro::Task<QByteArray> build = parts.repository->exportToJson(progress);
    QByteArray text = co_await build;
    const QString fileName = _generateFileName(parts.clock);

    QCoro::Task<std::optional<QString>> choose = parts.picker->pickDirectory();
    const std::optional<QString> directory = co_await choose;
    // A missing or empty folder choice returns false and drops the built text, so nothing is
    // written.
    if (!directory || directory->isEmpty())
        co_return false;

    // Disk work stays off the UI thread; FileService replaces the target only once all bytes are on disk.
    const QString path = QDir(*directory).filePath(fileName);
    // The text is moved into the closure, so the bytes are held once while the background write
    // runs.
    auto write = [files = parts.files, path, text = std::move(text)]() { files->writePrivate(path, text); };
    QFuture<void> written = runInBackground(std::move(write));
    co_await written;
    // This covers the stretch after TransferPhases::exportTextWritten that belongs to the file
    // write.
    if (progress)
        progress->set(1.0);
    co_return true;
}

QCoro::Task<bool> DataTransferUseCases::importTask(Parts parts, std::shared_ptr<TransferProgress> progress)
{
    QCoro::Task<std::optional<QString>> choose = parts.picker->pickJsonFile();
    const std::optional<QString> path = co_await choose;
    if (!path || path->isEmpty())
        co_return false;

    // The file is read on a background thread; a read failure comes out of the co_await below.
    auto read = [files = parts.files, file = *path]() { return files->readAll(file); };
    QFuture<QByteArray> loaded = runInBackground(std::move(read));
    QByteArray text = co_await loaded;
    loaded = QFuture<QByteArray>(); // its copy would keep the file's bytes alive during the merge
    if (progress)
        progress->set(TransferPhases::importFileRead);

    // The text is moved into the merge so the file's bytes are not held twice; if the merge
    // throws, the announcement below is skipped.
    QCoro::Task<void> merge = parts.repository->importFromJson(std::move(text), progress);
    co_await merge;
    // Listeners hear of the replacement only after the merge completed; events may be null.
    if (parts.events)
        parts.events->announceDataReplaced();
    co_return true;
}

QString DataTransferUseCases::_generateFileName(const LocalClock &clock)
{
    const QDateTime now = clock();
    const QDate date = now.date();
    const QTime time = now.time();
    // Pads with '0' to two digits, so month 3 gives "03" and 9:05:02 gives "090502".
    const auto twoDigits = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    return QStringLiteral("quorvel_backup_") + QString::number(date.year()) + u'-' + twoDigits(date.month())
        + u'-' + twoDigits(date.day()) + u'_' + twoDigits(time.hour()) + twoDigits(time.minute())
        + twoDigits(time.second()) + QStringLiteral(".json");
}

} // namespace quorvel
