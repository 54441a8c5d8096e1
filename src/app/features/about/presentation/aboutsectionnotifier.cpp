/*
 * Drives the QR save status for QML: saveQrCode sets Saving, awaits the use case and maps its
 * Outcome to Success, Error or Idle. The static coroutines take a QPointer and a copy of the
 * shared use case, so the work can finish after the notifier is destroyed, and each access to the
 * notifier is checked through that pointer first.
 */
#include "aboutsectionnotifier.h"

#include "aboutproviders.h"
#include "di/qmlscope.h"
#include "imagesaveusecase.h"

namespace quorvel {

AboutSectionNotifier::AboutSectionNotifier(std::shared_ptr<ImageSaveUseCase> useCase, QObject *parent)
    : QObject(parent)
    , useCase_(std::move(useCase))
{ }

AboutSectionNotifier::~AboutSectionNotifier() = default;

QCoro::Task<bool> AboutSectionNotifier::saveQrCode()
{
    // Saving is set before the work starts, so the screen sees it while the dialog is open.
    setStatus(QrCodeSaveStatus::Saving);
    return run(QPointer(this), useCase_);
}

QCoro::Task<bool> AboutSectionNotifier::run(
    QPointer<AboutSectionNotifier> self, std::shared_ptr<ImageSaveUseCase> useCase)
{
    QCoro::Task<ImageSaveUseCase::Outcome> work = useCase->saveAssetImage();
    const ImageSaveUseCase::Outcome outcome = co_await work;
    // With the notifier gone, only the outcome is reported and no status is written.
    if (!self)
        co_return outcome == ImageSaveUseCase::Outcome::cancelled;
    switch (outcome) {
    case ImageSaveUseCase::Outcome::saved:
        self->setStatus(QrCodeSaveStatus::Success);
        break;
    case ImageSaveUseCase::Outcome::failed:
        self->setStatus(QrCodeSaveStatus::Error);
        break;
    case ImageSaveUseCase::Outcome::cancelled:
        self->setStatus(QrCodeSaveStatus::Idle);
        break;
    }
    co_return outcome == ImageSaveUseCase::Outcome::cancelled;
}

QCoro::QmlTask AboutSectionNotifier::startSaveQrCode()
{
    return runForQml(QPointer(this));
}

QCoro::Task<QString> AboutSectionNotifier::runForQml(QPointer<AboutSectionNotifier> self)
{
    if (!self)
        co_return QStringLiteral("cancelled");
    QCoro::Task<bool> work = self->saveQrCode();
    // A cancelled save, or a notifier destroyed in the meantime, both resolve to cancelled;
    // otherwise the final status picks success or error.
    const bool cancelled = co_await work;
    if (cancelled || !self)
        co_return QStringLiteral("cancelled");
    co_return self->status_ == QrCodeSaveStatus::Success ? QStringLiteral("success")
                                                         : QStringLiteral("error");
}

void AboutSectionNotifier::resetState()
{
    setStatus(QrCodeSaveStatus::Idle);
}

void AboutSectionNotifier::setStatus(QrCodeSaveStatus::Value next)
{
    // Setting the current status again emits nothing.
    if (next == status_)
        return;
    status_ = next;
    Q_EMIT statusChanged();
}

AboutSectionNotifier *AboutSectionNotifier::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlSingleton(engine, aboutSectionProvider);
}

} // namespace quorvel
