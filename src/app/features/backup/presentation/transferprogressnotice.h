#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QJSEngine;
class QQmlEngine;

namespace quorvel {

class DataTransferFilePicker;
class DataTransferNotifier;
class ToastController;

/// @brief The progress notice of a long export or import. It appears once an operation has run
/// `delayMs` without waiting for the user's file choice (small files finish before), follows the
/// notifier's progress, and leaves when the operation ends.
class TransferProgressNotice : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int delayMs READ delayMs WRITE setDelayMs NOTIFY delayMsChanged)
    Q_PROPERTY(bool showing READ showing NOTIFY showingChanged)

public:
    static TransferProgressNotice *create(QQmlEngine *engine, QJSEngine *);

    static constexpr const char *noticeId = "data-transfer-progress";

    TransferProgressNotice(std::shared_ptr<DataTransferNotifier> notifier,
        std::shared_ptr<DataTransferFilePicker> picker, std::shared_ptr<ToastController> toasts,
        QObject *parent = nullptr);
    ~TransferProgressNotice() override;

    [[nodiscard]] int delayMs() const { return delay_.interval(); }
    void setDelayMs(int ms);
    [[nodiscard]] bool showing() const { return showing_; }

Q_SIGNALS:
    void delayMsChanged();
    void showingChanged();

private:
    void follow();
    void show();
    void hide();

    std::shared_ptr<DataTransferNotifier> notifier_;
    std::shared_ptr<DataTransferFilePicker> picker_;
    std::shared_ptr<ToastController> toasts_;
    QTimer delay_;
    bool showing_ = false;
};

} // namespace quorvel
