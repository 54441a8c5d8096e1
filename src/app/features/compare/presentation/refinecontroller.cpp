/*
 * Keeps three parallel lists, versions_, feedbacks_ and configIds_, that begin sets to one entry
 * each and onDraftFinished extends together, so one index addresses a version, its feedback and
 * its configuration; index 0 is v1 with empty feedback and configuration. refine starts the draft
 * and parks the feedback and configuration in pending fields, which the draft's finished signal
 * turns into the next entry. saveVersion hands one version to the use case and the detached store
 * coroutine reports saved or saveFailed, with saving_ refusing a second save meanwhile.
 */
#include "refinecontroller.h"

#include "comparemessages.h"
#include "compareproviders.h"
#include "di/qmlscope.h"
#include "error/appexception.h"

#include <QQmlEngine>

namespace quorvel {

RefineController::RefineController(QObject *parent)
    : RefineController(nullptr, parent)
{ }

RefineController::RefineController(std::shared_ptr<const CompareUseCase> useCase, QObject *parent)
    : QObject(parent)
    , useCase_(std::move(useCase))
{
    connect(&draft_, &AnswerStream::finished, this, &RefineController::onDraftFinished);
}

void RefineController::componentComplete()
{
    // A use case given to the constructor wins over the scope's.
    if (useCase_)
        return;
    if (ProviderContainer *scope = qmlScope(qmlEngine(this)))
        useCase_ = scope->read(compareUseCaseProvider);
}

void RefineController::begin(const QString &originalPrompt, const QString &optimizedPrompt,
    const QString &kind, const QString &sourceId, const QString &templateId)
{
    // Resetting closes a running refinement, so its late finish cannot append to the new list.
    draft_.reset();
    originalPrompt_ = originalPrompt;
    kind_ = kind;
    sourceId_ = sourceId;
    templateId_ = templateId;
    versions_ = {optimizedPrompt};
    feedbacks_ = {QString()};
    configIds_ = {QString()};
    Q_EMIT versionsChanged();
}

void RefineController::setSource(const QString &sourceId, const QString &templateId)
{
    sourceId_ = sourceId;
    templateId_ = templateId;
}

void RefineController::refine(
    const QString &feedback, const QString &configId, const QString &languageCode, int from)
{
    // Before begin there is no version to refine from.
    if (versions_.isEmpty())
        return;
    if (feedback.trimmed().isEmpty()) {
        draft_.fail(QStringLiteral("Feedback is empty"));
        return;
    }
    if (configId.isEmpty() || !useCase_) {
        draft_.fail(QStringLiteral("No API config selected"));
        return;
    }
    // These are read when the draft finishes; a second refine before then replaces them and
    // restarts the draft, closing the first answer.
    pendingFeedback_ = feedback.trimmed();
    pendingConfigId_ = configId;
    CancellationToken cancellation;
    draft_.start(useCase_->answer(configId,
                     refinementMessages(languageCode, originalPrompt_,
                         from >= 0 && from < versions_.size() ? versions_[from] : versions_.constLast(),
                         pendingFeedback_),
                     cancellation),
        cancellation);
}

void RefineController::onDraftFinished()
{
    // A blank answer is no version; the draft shows it and the latest version stays.
    if (draft_.text().trimmed().isEmpty())
        return;
    versions_.append(draft_.text().trimmed());
    feedbacks_.append(pendingFeedback_);
    configIds_.append(pendingConfigId_);
    Q_EMIT versionsChanged();
}

void RefineController::saveVersion(int index)
{
    // Index 0 is v1 and is never stored; with v1 to v3 only 1 and 2 pass.
    if (!useCase_ || index <= 0 || index >= versions_.size() || saving_)
        return;
    saving_ = true;
    Q_EMIT savingChanged();
    // refinedFrom is empty when the screen started from a pair that was never stored.
    store(QPointer(this), index,
        useCase_->saveVersion({.originalPrompt = originalPrompt_,
            .text = versions_[index],
            .kind = kind_,
            .apiConfigId = configIds_[index],
            .templateId = templateId_,
            .refinedFrom = sourceId_,
            .feedback = feedbacks_[index]}));
}

QCoro::Task<void> RefineController::store(
    QPointer<RefineController> self, int index, QCoro::Task<HistoryEntity> saving)
{
    QString recordId;
    QString failure;
    try {
        const HistoryEntity record = co_await saving;
        recordId = record.id();
    } catch (...) {
        // Any exception becomes the message that saveFailed carries.
        failure = errorText(std::current_exception());
    }
    // A controller destroyed during the save gets no state change and no signal.
    if (!self)
        co_return;
    self->saving_ = false;
    Q_EMIT self->savingChanged();
    if (failure.isEmpty())
        Q_EMIT self->saved(index, recordId);
    else
        Q_EMIT self->saveFailed(failure);
}

} // namespace quorvel
