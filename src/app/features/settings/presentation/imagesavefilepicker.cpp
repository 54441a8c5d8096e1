/*
 * Lets C++ code await a save path chosen on the QML side. pickSaveFile stores the suggested folder
 * and file name, opens a QPromise and emits saveFileRequested; QML replies through complete or
 * cancel, and both reach answer, the one place that fulfils and drops the promise. At most one
 * request is pending at a time.
 */
#include "imagesavefilepicker.h"

#include "aboutproviders.h"
#include "di/qmlscope.h"

#include <QCoroFuture>
#include <QMetaMethod>

namespace quorvel {

ImageSaveFilePicker::ImageSaveFilePicker(QObject *parent)
    : QObject(parent)
{ }

ImageSaveFilePicker::~ImageSaveFilePicker()
{
    // Settles a still-pending request with no path so a coroutine awaiting it resumes.
    if (promise_) {
        promise_->addResult(Answer {});
        promise_->finish();
    }
}

QCoro::Task<std::optional<QString>> ImageSaveFilePicker::pickSaveFile(QString folder, QString fileName)
{
    // Settles any earlier request with no path before this one replaces it.
    answer(Answer {});
    // With no receiver nobody could answer, so the caller gets no path at once.
    if (!isSignalConnected(QMetaMethod::fromSignal(&ImageSaveFilePicker::saveFileRequested)))
        return awaitAnswer(QtFuture::makeReadyFuture(Answer {}));
    folder_ = std::move(folder);
    fileName_ = std::move(fileName);
    promise_ = std::make_unique<QPromise<Answer>>();
    promise_->start();
    QFuture<Answer> future = promise_->future();
    Q_EMIT pendingChanged();
    Q_EMIT saveFileRequested();
    return awaitAnswer(std::move(future));
}

QCoro::Task<ImageSaveFilePicker::Answer> ImageSaveFilePicker::awaitAnswer(QFuture<Answer> answer)
{
    const Answer chosen = co_await answer;
    co_return chosen;
}

void ImageSaveFilePicker::complete(const QString &pathOrUrl)
{
    const QUrl url(pathOrUrl);
    const QString path = url.isLocalFile() ? url.toLocalFile() : pathOrUrl;
    answer(path.isEmpty() ? Answer {} : Answer {path});
}

void ImageSaveFilePicker::cancel()
{
    answer(Answer {});
}

void ImageSaveFilePicker::answer(Answer value)
{
    if (!promise_)
        return;
    // Moving the promise out first empties promise_ before pendingChanged, so a repeated answer
    // returns at the check above.
    const std::unique_ptr<QPromise<Answer>> promise = std::move(promise_);
    promise->addResult(std::move(value));
    promise->finish();
    Q_EMIT pendingChanged();
}

ImageSaveFilePicker *ImageSaveFilePicker::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlSingleton(engine, imageSaveFilePickerProvider);
}

} // namespace quorvel
