/*
 * Turns the backup's folder and file requests into QML signals and awaits the screen's answer
 * through one PendingPathAnswer. ask() settles any unanswered question as cancelled, then opens a
 * new one and emits the matching signal; complete() and cancel() settle it.
 */
#include "datatransferfilepicker.h"

#include "datatransferproviders.h"
#include "di/qmlscope.h"

#include <QCoroFuture>
#include <QMetaMethod>
#include <QUrl>

namespace quorvel {

DataTransferFilePicker::DataTransferFilePicker(QObject *parent)
    : QObject(parent)
{ }

DataTransferFilePicker::~DataTransferFilePicker() = default;

QCoro::Task<std::optional<QString>> DataTransferFilePicker::pickDirectory()
{
    return ask(true);
}

QCoro::Task<std::optional<QString>> DataTransferFilePicker::pickJsonFile()
{
    return ask(false);
}

QCoro::Task<DataTransferFilePicker::Answer> DataTransferFilePicker::ask(bool directory)
{
    // An unanswered request is cancelled first, so only one question is open at a time.
    answer(Answer {});
    const QMetaMethod request = directory
        ? QMetaMethod::fromSignal(&DataTransferFilePicker::directoryRequested)
        : QMetaMethod::fromSignal(&DataTransferFilePicker::jsonFileRequested);
    // With no dialog connected, the answer is an immediate "no choice" instead of a wait that
    // would never end.
    if (!isSignalConnected(request))
        return PendingPathAnswer::await(QtFuture::makeReadyFuture(Answer {}));

    // The question is opened before the signal, so a dialog that answers at once still finds it
    // open.
    QFuture<Answer> future = question_.open();
    Q_EMIT pendingChanged();
    if (directory)
        Q_EMIT directoryRequested();
    else
        Q_EMIT jsonFileRequested();
    return PendingPathAnswer::await(std::move(future));
}

void DataTransferFilePicker::complete(const QString &pathOrUrl)
{
    // pendingChanged is emitted only when an open question was actually settled.
    if (question_.complete(pathOrUrl))
        Q_EMIT pendingChanged();
}

void DataTransferFilePicker::cancel()
{
    answer(Answer {});
}

void DataTransferFilePicker::answer(Answer value)
{
    if (question_.settle(std::move(value)))
        Q_EMIT pendingChanged();
}

DataTransferFilePicker *DataTransferFilePicker::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlSingleton(engine, dataTransferFilePickerProvider);
}

} // namespace quorvel
