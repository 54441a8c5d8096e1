#pragma once

#include "platform/pendingpathanswer.h"

#include "imagesavepicker.h"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QtQml/qqmlregistration.h>
#include <QUrl>

#include <memory>
#include <optional>

class QJSEngine;
class QQmlEngine;

namespace quorvel {

/// @brief The save-file choice for a picture, answered by the screen's save dialog.
///
/// A request emits saveFileRequested(); the screen opens its dialog in `folder` with `fileName`
/// proposed and calls complete() with the choice (a path or a "file:" URL) or cancel(). With no
/// dialog connected a request counts as cancelled; a new request cancels an unanswered one.
class ImageSaveFilePicker : public QObject, public ImageSavePicker {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool pending READ pending NOTIFY pendingChanged)
    Q_PROPERTY(QUrl folder READ folder NOTIFY pendingChanged)
    Q_PROPERTY(QString fileName READ fileName NOTIFY pendingChanged)

public:
    static ImageSaveFilePicker *create(QQmlEngine *engine, QJSEngine *);

    // No default argument: QML would construct its own instance instead of asking create().
    explicit ImageSaveFilePicker(QObject *parent);
    ~ImageSaveFilePicker() override;

    QCoro::Task<std::optional<QString>> pickSaveFile(QString folder, QString fileName) override;

    [[nodiscard]] bool pending() const { return question_.pending(); }
    [[nodiscard]] QUrl folder() const { return QUrl::fromLocalFile(folder_); }
    [[nodiscard]] QString fileName() const { return fileName_; }

    /// The user's choice; an empty text counts as no choice.
    Q_INVOKABLE void complete(const QString &pathOrUrl);
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void saveFileRequested();
    void pendingChanged();

private:
    using Answer = std::optional<QString>;

    void answer(Answer value);

    PendingPathAnswer question_;
    QString folder_;
    QString fileName_;
};

} // namespace quorvel
