/*
 * Shows a progress toast for a running backup export or import, but only after the work has gone
 * on for the timer's interval while no file choice is pending. Both the notifier's state changes
 * and the picker's pending changes drive follow(), which starts the single-shot timer, updates the
 * toast while it shows, or stops the timer and hides when work ends. The timer's timeout calls
 * show(), which checks the state again. noticeId ties the show, update and dismiss calls to one
 * toast.
 */
#include "transferprogressnotice.h"

#include "datatransferfilepicker.h"
#include "datatransfernotifier.h"
#include "datatransferproviders.h"
#include "di/qmlscope.h"
#include "toastcontroller.h"

namespace quorvel {

TransferProgressNotice::TransferProgressNotice(std::shared_ptr<DataTransferNotifier> notifier,
    std::shared_ptr<DataTransferFilePicker> picker, std::shared_ptr<ToastController> toasts, QObject *parent)
    : QObject(parent)
    , notifier_(std::move(notifier))
    , picker_(std::move(picker))
    , toasts_(std::move(toasts))
{
    delay_.setSingleShot(true);
    // Default wait; setDelayMs changes it.
    delay_.setInterval(400);
    connect(&delay_, &QTimer::timeout, this, &TransferProgressNotice::show);
    // Progress ticks and status changes arrive here, as do openings and closings of the file
    // dialog.
    connect(notifier_.get(), &DataTransferNotifier::stateChanged, this, &TransferProgressNotice::follow);
    connect(picker_.get(), &DataTransferFilePicker::pendingChanged, this, &TransferProgressNotice::follow);
}

TransferProgressNotice::~TransferProgressNotice() = default;

void TransferProgressNotice::setDelayMs(int ms)
{
    if (ms == delay_.interval())
        return;
    delay_.setInterval(ms);
    Q_EMIT delayMsChanged();
}

void TransferProgressNotice::follow()
{
    // While the user is still choosing a file, the operation counts as not working, so the
    // dialog's time never counts towards the delay.
    const bool working = notifier_->busy() && !picker_->pending();
    if (!working) {
        delay_.stop();
        hide();
        return;
    }
    // The timer is started only when not already running, so repeated progress updates do not push
    // the notice back; it counts from the first moment of work.
    if (showing_)
        toasts_->updateProgress(QString::fromLatin1(noticeId), notifier_->progress());
    else if (!delay_.isActive())
        delay_.start();
}

void TransferProgressNotice::show()
{
    // Work may have ended or a file dialog may have opened between the timer start and its
    // timeout.
    if (showing_ || !notifier_->busy() || picker_->pending())
        return;
    const QString message = notifier_->status() == DataTransferStatus::Exporting ? tr("Exporting data…")
                                                                                 : tr("Importing data…");
    toasts_->showProgress(QString::fromLatin1(noticeId), message, notifier_->progress());
    showing_ = true;
    Q_EMIT showingChanged();
}

void TransferProgressNotice::hide()
{
    if (!showing_)
        return;
    showing_ = false;
    // Same id as showProgress, so the one toast this object opened is closed.
    toasts_->dismiss(QString::fromLatin1(noticeId));
    Q_EMIT showingChanged();
}

// QML gets the instance held in the engine's scope for transferProgressNoticeProvider.
TransferProgressNotice *TransferProgressNotice::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlSingleton(engine, transferProgressNoticeProvider);
}

} // namespace quorvel
