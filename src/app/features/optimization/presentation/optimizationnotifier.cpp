/*
 * A QObject that drives one prompt-optimization run at a time and publishes its state. optimize
 * validates the prompt and selections and cancels any current run; beginRun then starts the clock
 * tick, moves through Loading to Streaming and hands the use case's pieces to a listen coroutine
 * kept in run_. Pieces reach the state through appendPiece, and the listener ends in failRun or
 * completeRun, the latter storing a history record. Two counters keep late work from touching
 * newer state: optimizeTicket_ orders optimize calls and runGeneration_ identifies runs. Every
 * change goes through setState.
 */
#include "optimizationnotifier.h"

#include "di/qmlscope.h"
#include "optimizationproviders.h"

#include "error/appexception.h"
#include "optimizepromptusecase.h"
#include "piecedrain.h"
#include "settingsrepository.h"

#include <QTimer>

#include <exception>
#include <utility>

namespace quorvel {

namespace {

// An already finished task, returned where nothing has to be awaited.
QCoro::Task<void> completed()
{
    co_return;
}

// The run's total from its clock; the 100 ms tick alone would leave a quick answer's total behind.
std::chrono::milliseconds elapsed(const OptimizationState &state, const OptimizationClock &clock)
{
    // Without a start time, the last stored duration stands.
    if (!state.startTime())
        return state.currentDuration();
    return std::chrono::milliseconds(state.startTime()->msecsTo(clock.now()));
}

} // namespace

OptimizationNotifier::OptimizationNotifier(std::shared_ptr<const OptimizePromptUseCase> useCase,
    std::shared_ptr<SettingsRepository> settings, std::shared_ptr<const ApiConfigRepository> apiConfigs,
    std::shared_ptr<const TemplateRepository> templates, std::shared_ptr<OptimizationClock> clock,
    QObject *parent)
    : QObject(parent)
    , useCase_(std::move(useCase))
    , settings_(std::move(settings))
    , apiConfigs_(std::move(apiConfigs))
    , templates_(std::move(templates))
    , clock_(clock ? std::move(clock) : std::make_shared<SystemOptimizationClock>())
{
    // Selections are restored on the first event-loop turn, not inside the constructor.
    QTimer::singleShot(0, this, [this] { restoreSelections(); });
}

OptimizationNotifier::~OptimizationNotifier()
{
    dispose();
}

void OptimizationNotifier::dispose()
{
    // The tick is stopped first, so onTick cannot fire on the state being torn down.
    clock_->stopTicking();
    if (run_) {
        // The listener finishes on its own once the closed stream ends; it no longer sees us.
        run_->cancellation.cancel();
        run_.reset();
    }
}

void OptimizationNotifier::restart()
{
    dispose();
    // Neither an optimize waiting for a cancel nor a late cancel touches the fresh state.
    ++optimizeTicket_;
    ++runGeneration_;
    setState(OptimizationState());
    Q_EMIT optimizedPromptReplaced();
    restoreSelections();
}

void OptimizationNotifier::setState(OptimizationState next)
{
    // Compared before assignment: a change to the text alone, as with each streamed piece, emits
    // stateChanged but not viewChanged.
    const bool viewChanges = !state_.sameApartFromText(next);
    state_ = std::move(next);
    Q_EMIT stateChanged();
    if (viewChanges)
        Q_EMIT viewChanged();
}

void OptimizationNotifier::fail(const QString &message)
{
    setState(state_.copyWith({.status = OptimizationStatus::Error, .errorMessage = message}));
}

void OptimizationNotifier::updateOptimizedPrompt(const QString &text)
{
    // optimizedPromptReplaced tells views that the whole text changed, unlike pieceAppended.
    setState(state_.copyWith({.optimizedPrompt = OptimizedText(text)}));
    Q_EMIT optimizedPromptReplaced();
}

// ---- runs

QCoro::Task<void> OptimizationNotifier::optimize(QString prompt)
{
    // A prompt of only white space such as "  \n" fails here. These checks set Error but leave a
    // running run untouched.
    if (prompt.trimmed().isEmpty()) {
        fail(QStringLiteral("Prompt is empty"));
        return completed();
    }
    if (!state_.selectedApiConfigId()) {
        fail(QStringLiteral("No API config selected"));
        return completed();
    }
    if (!state_.selectedTemplateId()) {
        fail(QStringLiteral("No template selected"));
        return completed();
    }
    // The ticket is taken before cancelling. Example: optimize A takes ticket 5 and optimize B
    // takes ticket 6 before A's cancel finishes; A then sees 6 and returns, and only B begins a
    // run.
    const quint64 ticket = ++optimizeTicket_;
    QCoro::Task<void> cancelling = cancelOptimization();
    return optimizeAfterCancelling(QPointer(this), std::move(prompt), ticket, std::move(cancelling));
}

QCoro::Task<void> OptimizationNotifier::optimizeAfterCancelling(
    QPointer<OptimizationNotifier> self, QString prompt, quint64 ticket, QCoro::Task<void> cancelling)
{
    // self is a QPointer because the notifier may be destroyed while the cancel is awaited.
    co_await cancelling;
    // An optimize called while we waited starts its own run instead.
    if (!self || self->optimizeTicket_ != ticket)
        co_return;
    self->beginRun(prompt);
}

void OptimizationNotifier::beginRun(const QString &prompt)
{
    // The tick captures this; dispose and cancelOptimization stop it.
    clock_->startTicking(tickInterval, [this] { onTick(); });
    const quint64 runId = ++runGeneration_;
    setState(state_.copyWith({
        .status = OptimizationStatus::Loading,
        .originalPrompt = prompt,
        .optimizedPrompt = OptimizedText(),
        .startTime = clock_->now(),
        .currentDuration = std::chrono::milliseconds::zero(),
        .clearError = true,
        .clearNetworkResponseTime = true,
    }));
    Q_EMIT optimizedPromptReplaced();
    try {
        CancellationToken cancellation;
        QCoro::AsyncGenerator<QString> pieces
            = useCase_->execute(state_.selectedApiConfigId().value_or(QString()), prompt,
                state_.selectedTemplateId().value_or(QString()), cancellation);
        setState(state_.copyWith({.status = OptimizationStatus::Streaming}));
        QCoro::Task<void> listening
            = listen(QPointer(this), runId, cancellation, std::move(pieces), useCase_);
        // A listener that already finished has settled the run itself, so there is nothing to
        // keep.
        if (listening.isReady())
            return;
        // An older run still held here is cancelled before it is replaced.
        if (run_)
            run_->cancellation.cancel();
        run_.emplace(Run {runId, cancellation, std::move(listening)});
    } catch (...) {
        failRun(runId, errorText(std::current_exception()));
    }
}

QCoro::Task<void> OptimizationNotifier::listen(QPointer<OptimizationNotifier> self, quint64 runId,
    CancellationToken cancellation, QCoro::AsyncGenerator<QString> pieces,
    std::shared_ptr<const OptimizePromptUseCase> useCase)
{
    QCoro::Task<DrainEnd> draining
        = drainPieces(std::move(pieces), cancellation, [self](const QString &piece) {
              if (!self)
                  return false;
              self->appendPiece(piece);
              return true;
          });
    const DrainEnd ended = co_await draining;
    const std::exception_ptr failure = ended.failure;
    // A cancelled run ends in cancelOptimization; whatever the stream did after that is of no interest.
    if (!self || cancellation.isCancelled())
        co_return;
    if (failure) {
        self->failRun(runId, errorText(failure));
        co_return;
    }
    // No record when the run is stale or has nothing worth storing.
    const std::optional<Record> record = self->completeRun(runId);
    if (!record)
        co_return;
    try {
        // useCase is the listener's own shared pointer, so saving does not depend on self.
        QCoro::Task<void> saving = useCase->saveHistory(record->apiConfigId, record->optimizedPrompt,
            record->originalPrompt, record->templateId, record->templateKind);
        co_await saving;
    } catch (...) {
        // The run stays successful without its record.
    }
}

void OptimizationNotifier::appendPiece(const QString &piece)
{
    // networkResponseTime is set only once, at the first piece.
    OptimizationState::Patch patch {.optimizedPrompt = state_.optimizedText().appended(piece)};
    if (!state_.networkResponseTime())
        patch.networkResponseTime = clock_->now();
    setState(state_.copyWith(std::move(patch)));
    // The signal comes after setState, so a view reading textSlice already sees the piece.
    Q_EMIT pieceAppended(piece);
}

void OptimizationNotifier::endRun(quint64 runId)
{
    clock_->stopTicking();
    // Dropping the listener's task from inside the listener is fine: its frame lives until it ends.
    if (run_ && run_->id == runId)
        run_.reset();
}

void OptimizationNotifier::failRun(quint64 runId, const QString &message)
{
    endRun(runId);
    setState(state_.copyWith({.status = OptimizationStatus::Error,
        .errorMessage = message,
        .currentDuration = elapsed(state_, *clock_)}));
}

std::optional<OptimizationNotifier::Record> OptimizationNotifier::completeRun(quint64 runId)
{
    endRun(runId);
    // A snapshot taken before the status change; the record is built from it.
    const OptimizationState finished = state_;
    setState(state_.copyWith(
        {.status = OptimizationStatus::Success, .currentDuration = elapsed(state_, *clock_)}));
    // A selection missing by now (a tab switched during the run) leaves the run without a record.
    if (finished.optimizedText().isBlank() || !finished.selectedApiConfigId()
        || !finished.selectedTemplateId())
        return std::nullopt;
    // The current tab is stored as the template kind.
    return Record {*finished.selectedApiConfigId(), finished.optimizedPrompt(), finished.originalPrompt(),
        *finished.selectedTemplateId(), finished.currentTab()};
}

QCoro::Task<void> OptimizationNotifier::cancelOptimization()
{
    clock_->stopTicking();
    if (!run_) {
        markCancelled();
        return completed();
    }
    // run_ is emptied before cancelling, so the listener's own endRun finds no run to drop.
    Run run = std::move(*run_);
    run_.reset();
    run.cancellation.cancel();
    // The generation is captured now: when beginRun raises runGeneration_ before the old listener
    // ends, the Cancelled status is not applied to the new run.
    return finishCancelling(QPointer(this), runGeneration_, std::move(run.listening));
}

QCoro::Task<void> OptimizationNotifier::finishCancelling(
    QPointer<OptimizationNotifier> self, quint64 generation, QCoro::Task<void> listening)
{
    co_await listening;
    // A run started meanwhile owns the status now.
    if (self && self->runGeneration_ == generation)
        self->markCancelled();
}

void OptimizationNotifier::markCancelled()
{
    // Only a running state turns Cancelled; an already finished or failed run keeps its status.
    if (state_.isRunning())
        setState(state_.copyWith({.status = OptimizationStatus::Cancelled,
            .errorMessage = QStringLiteral("Optimization cancelled by user"),
            .currentDuration = elapsed(state_, *clock_)}));
}

void OptimizationNotifier::onTick()
{
    // No start time means no run has begun, so the tick changes nothing.
    if (!state_.startTime())
        return;
    setState(state_.copyWith({.currentDuration = elapsed(state_, *clock_)}));
}

void OptimizationNotifier::start(const QString &prompt)
{
    optimize(prompt);
}

void OptimizationNotifier::stop()
{
    cancelOptimization();
}

OptimizationNotifier *OptimizationNotifier::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlSingleton(engine, optimizationProvider);
}

} // namespace quorvel
