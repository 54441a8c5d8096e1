/*
 * Drives export and import for QML. Each start bumps an operation counter, creates a fresh
 * TransferProgress, sets the busy status and starts a timer that copies the progress into the
 * state every 50 ms. The work runs in a static coroutine that holds only a QPointer to this
 * object, so a destroyed notifier is simply skipped. Only the operation started last returns the
 * status to idle. startExport and startImport wrap the same path and turn any exception into an
 * outcome map.
 */
#include "datatransfernotifier.h"

#include "datatransferproviders.h"
#include "di/qmlscope.h"

#include "datatransferusecases.h"
#include "error/appexception.h"
#include "exportdata.h"

#include <QVariantMap>

namespace quorvel {

DataTransferNotifier::DataTransferNotifier(std::shared_ptr<DataTransferUseCases> useCases, QObject *parent)
    : QObject(parent)
    , useCases_(std::move(useCases))
{
    progressTimer_.setInterval(progressIntervalMs);
    // The worker only writes the atomics in TransferProgress; this timer reads them on this
    // object's thread.
    connect(&progressTimer_, &QTimer::timeout, this, &DataTransferNotifier::pollProgress);
}

DataTransferNotifier::~DataTransferNotifier() = default;

QCoro::Task<bool> DataTransferNotifier::exportData()
{
    return start(Kind::exporting);
}

QCoro::Task<bool> DataTransferNotifier::importData()
{
    return start(Kind::importing);
}

QCoro::Task<bool> DataTransferNotifier::start(Kind kind)
{
    // finish() compares this number with operation_ to tell whether a later start has taken over
    // the status.
    const quint64 operation = ++operation_;
    // Each operation gets its own progress, so an earlier run's value or cancel flag never carries
    // into this one.
    progress_ = std::make_shared<TransferProgress>();
    setState({kind == Kind::exporting ? DataTransferStatus::Exporting : DataTransferStatus::Importing, 0.0});
    progressTimer_.start();
    // The coroutine gets its own copies of the use cases and progress pointers instead of reading
    // members through this object.
    return run(QPointer(this), operation, useCases_, kind, progress_);
}

QCoro::Task<bool> DataTransferNotifier::run(QPointer<DataTransferNotifier> self, quint64 operation,
    std::shared_ptr<DataTransferUseCases> useCases, Kind kind, std::shared_ptr<TransferProgress> progress)
{
    bool result = false;
    // The failure is kept and rethrown only after finish(), so the status also returns to idle
    // when the work throws.
    std::exception_ptr failure;
    try {
        QCoro::Task<bool> work
            = kind == Kind::exporting ? useCases->exportData(progress) : useCases->importData(progress);
        const bool done = co_await work;
        result = done;
    } catch (...) {
        failure = std::current_exception();
    }
    // dataImported fires only for an import that returned true without throwing; a cancelled
    // choice gives false and no signal.
    if (self && !failure && result && kind == Kind::importing)
        Q_EMIT self->dataImported();
    if (self)
        self->finish(operation);
    if (failure)
        std::rethrow_exception(failure);
    co_return result;
}

void DataTransferNotifier::finish(quint64 operation)
{
    // An operation started later owns the status until it ends itself.
    if (operation != operation_)
        return;
    progressTimer_.stop();
    progress_.reset();
    setState({DataTransferStatus::Idle, 0.0});
}

void DataTransferNotifier::pollProgress()
{
    // Between operations progress_ is null, and a late timer tick does nothing.
    if (!progress_)
        return;
    const double value = progress_->value();
    // An unchanged value emits nothing, so idle polls cost no QML update.
    if (value != state_.progress)
        setState(state_.copyWith({.progress = value}));
}

void DataTransferNotifier::setState(DataTransferState next)
{
    if (next == state_)
        return;
    state_ = next;
    Q_EMIT stateChanged();
}

QCoro::QmlTask DataTransferNotifier::startExport()
{
    return runForQml(QPointer(this), Kind::exporting);
}

QCoro::QmlTask DataTransferNotifier::startImport()
{
    return runForQml(QPointer(this), Kind::importing);
}

QCoro::Task<QVariantMap> DataTransferNotifier::runForQml(QPointer<DataTransferNotifier> self, Kind kind)
{
    // A notifier that is already gone reports "cancelled" instead of failing.
    if (!self)
        co_return QVariantMap {{QStringLiteral("outcome"), QStringLiteral("cancelled")}};
    std::exception_ptr failure;
    bool done = false;
    try {
        QCoro::Task<bool> work = self->start(kind);
        const bool result = co_await work;
        done = result;
    } catch (...) {
        failure = std::current_exception();
    }
    // The message depends on the kind: an import of a file that is no backup gets "Invalid backup
    // file".
    if (failure) {
        const QString message
            = kind == Kind::exporting ? exportFailureMessage(failure) : importFailureMessage(failure);
        co_return QVariantMap {
            {QStringLiteral("outcome"), QStringLiteral("failed")}, {QStringLiteral("message"), message}};
    }
    co_return QVariantMap {
        {QStringLiteral("outcome"), done ? QStringLiteral("done") : QStringLiteral("cancelled")}};
}

QString DataTransferNotifier::exportFailureMessage(const std::exception_ptr &failure)
{
    return tr("Export failed: ") + errorText(failure);
}

bool DataTransferNotifier::isInvalidBackupFile(const std::exception_ptr &failure)
{
    try {
        // Rethrowing lets the catch clauses test the type; only BackupFormatError counts, so a
        // BackupDataError still gives "Import failed: ".
        std::rethrow_exception(failure);
    } catch (const BackupFormatError &) {
        return true;
    } catch (...) {
        return false;
    }
}

QString DataTransferNotifier::importFailureMessage(const std::exception_ptr &failure)
{
    if (isInvalidBackupFile(failure))
        return tr("Invalid backup file");
    return tr("Import failed: ") + errorText(failure);
}

DataTransferNotifier *DataTransferNotifier::create(QQmlEngine *engine, QJSEngine *)
{
    // QML gets the instance held by dataTransferProvider in the engine's scope, the same one the
    // notice reads.
    return qmlSingleton(engine, dataTransferProvider);
}

} // namespace quorvel
