/*
 * Lets coroutines ask QML for a folder or a JSON file: ask emits a request signal and returns a
 * task over a promise, which complete or cancel later finishes. At most one request is pending; a
 * new request, destruction, or a signal with no listener yields an empty answer.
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

DataTransferFilePicker::~DataTransferFilePicker()
{
    if (promise_) {
        promise_->addResult(Answer {});
        promise_->finish();
    }
}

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
    // A pending request is answered empty before it is replaced, so its awaiter is not stranded.
    answer(Answer {});
    const QMetaMethod request = directory
        ? QMetaMethod::fromSignal(&DataTransferFilePicker::directoryRequested)
        : QMetaMethod::fromSignal(&DataTransferFilePicker::jsonFileRequested);
    if (!isSignalConnected(request))
        return awaitAnswer(QtFuture::makeReadyFuture(Answer {}));

    promise_ = std::make_unique<QPromise<Answer>>();
    promise_->start();
    QFuture<Answer> future = promise_->future();
    Q_EMIT pendingChanged();
    if (directory)
        Q_EMIT directoryRequested();
    else
        Q_EMIT jsonFileRequested();
    return awaitAnswer(std::move(future));
}

QCoro::Task<DataTransferFilePicker::Answer> DataTransferFilePicker::awaitAnswer(QFuture<Answer> answer)
{
    const Answer chosen = co_await answer;
    co_return chosen;
}

void DataTransferFilePicker::complete(const QString &pathOrUrl)
{
    const QUrl url(pathOrUrl);
    const QString path = url.isLocalFile() ? url.toLocalFile() : pathOrUrl;
    answer(path.isEmpty() ? Answer {} : Answer {path});
}

void DataTransferFilePicker::cancel()
{
    answer(Answer {});
}

void DataTransferFilePicker::answer(Answer value)
{
    if (!promise_)
        return;
    // The promise is moved out first, so promise_ is already null when pendingChanged is emitted.
    const std::unique_ptr<QPromise<Answer>> promise = std::move(promise_);
    promise->addResult(std::move(value));
    promise->finish();
    Q_EMIT pendingChanged();
}

DataTransferFilePicker *DataTransferFilePicker::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlSingleton(engine, dataTransferFilePickerProvider);
}

} // namespace quorvel
