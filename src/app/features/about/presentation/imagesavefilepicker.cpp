/*
 * Bridges the use case's save request to a QML dialog: pickSaveFile opens a question and announces
 * it through saveFileRequested, and the dialog settles it with complete or cancel.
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

ImageSaveFilePicker::~ImageSaveFilePicker() = default;

QCoro::Task<std::optional<QString>> ImageSaveFilePicker::pickSaveFile(QString folder, QString fileName)
{
    // Any earlier unanswered request is settled with an empty answer before a new one opens.
    answer(Answer {});
    // With no receiver connected, it resolves at once with an empty answer instead of waiting for
    // a dialog that cannot come.
    if (!isSignalConnected(QMetaMethod::fromSignal(&ImageSaveFilePicker::saveFileRequested)))
        return PendingPathAnswer::await(QtFuture::makeReadyFuture(Answer {}));
    // folder and fileName are stored before either signal is emitted, so handlers run with the new
    // values in place.
    folder_ = std::move(folder);
    fileName_ = std::move(fileName);
    QFuture<Answer> future = question_.open();
    Q_EMIT pendingChanged();
    Q_EMIT saveFileRequested();
    return PendingPathAnswer::await(std::move(future));
}

void ImageSaveFilePicker::complete(const QString &pathOrUrl)
{
    if (question_.complete(pathOrUrl))
        Q_EMIT pendingChanged();
}

void ImageSaveFilePicker::cancel()
{
    answer(Answer {});
}

void ImageSaveFilePicker::answer(Answer value)
{
    if (question_.settle(std::move(value)))
        Q_EMIT pendingChanged();
}

ImageSaveFilePicker *ImageSaveFilePicker::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlSingleton(engine, imageSaveFilePickerProvider);
}

} // namespace quorvel
