#pragma once

#include "platform/pendingpathanswer.h"

#include "backupfilepicker.h"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class QJSEngine;
class QQmlEngine;

namespace quorvel {

/// @brief The folder and file choices of a backup, answered by the screen's dialogs.
///
/// A request emits directoryRequested() or jsonFileRequested(); the screen opens its folder or file
/// dialog and calls complete() with the choice (a path or a "file:" URL) or cancel(). With no
/// dialog connected a request counts as cancelled, and a new request cancels an unanswered one.
class DataTransferFilePicker : public QObject, public BackupFilePicker {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool pending READ pending NOTIFY pendingChanged)

public:
    /// The application's instance (the provider's value in the engine's scope), for QML.
    static DataTransferFilePicker *create(QQmlEngine *engine, QJSEngine *);

    // No default argument: QML would construct a default-constructible singleton itself instead
    // of asking create() for the application's instance.
    explicit DataTransferFilePicker(QObject *parent);
    ~DataTransferFilePicker() override;

    QCoro::Task<std::optional<QString>> pickDirectory() override;
    QCoro::Task<std::optional<QString>> pickJsonFile() override;

    [[nodiscard]] bool pending() const { return question_.pending(); }

    /// The user's choice; an empty text counts as no choice.
    Q_INVOKABLE void complete(const QString &pathOrUrl);
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void directoryRequested();
    /// One file with the extension "json".
    void jsonFileRequested();
    void pendingChanged();

private:
    using Answer = std::optional<QString>;

    QCoro::Task<Answer> ask(bool directory);
    void answer(Answer value);

    PendingPathAnswer question_;
};

} // namespace quorvel
