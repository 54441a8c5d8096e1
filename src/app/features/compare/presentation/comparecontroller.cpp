/*
 * Drives the compare screen: it gets the prompt pair either by reading a stored run (recordId,
 * then load) or from setPrompts followed by a lookup of a stored run with the same prompts, and
 * starts both panes on one configuration. Every source read goes through the detached adopt
 * coroutine, tagged with a fresh generation_ so only the newest read is taken. runningChanged is
 * derived from both panes' changed signals and fires only when the combined state flips. The use
 * case comes from the constructor or, under QML, from the engine's scope in componentComplete;
 * nothing is read or run without it.
 */
#include "comparecontroller.h"

#include "comparemessages.h"
#include "compareproviders.h"
#include "di/qmlscope.h"

#include <QQmlEngine>

namespace quorvel {

CompareController::CompareController(QObject *parent)
    : CompareController(nullptr, parent)
{ }

CompareController::CompareController(std::shared_ptr<const CompareUseCase> useCase, QObject *parent)
    : QObject(parent)
    , useCase_(std::move(useCase))
{
    // changed fires for many reasons, so the combined state is compared with the last one;
    // Original finishing while Optimized still streams keeps running true and emits nothing.
    const auto follow = [this] {
        if (running() != wasRunning_) {
            wasRunning_ = running();
            Q_EMIT runningChanged();
        }
    };
    connect(&original_, &AnswerStream::changed, this, follow);
    connect(&optimized_, &AnswerStream::changed, this, follow);
}

bool CompareController::isSystemPrompt() const
{
    return kind_ == QLatin1String("systemOptimize");
}

void CompareController::setRecordId(const QString &id)
{
    // Setting the id only records it; the read happens in componentComplete or an explicit load.
    if (id == recordId_)
        return;
    recordId_ = id;
    Q_EMIT sourceChanged();
}

void CompareController::setConfigId(const QString &id)
{
    if (id == configId_)
        return;
    configId_ = id;
    Q_EMIT configIdChanged();
}

void CompareController::setTestMessage(const QString &message)
{
    if (message == testMessage_)
        return;
    testMessage_ = message;
    Q_EMIT testMessageChanged();
}

void CompareController::componentComplete()
{
    // A use case given to the constructor wins over the scope's.
    if (!useCase_) {
        if (ProviderContainer *scope = qmlScope(qmlEngine(this)))
            useCase_ = scope->read(compareUseCaseProvider);
    }
    // A record id takes precedence over prompts set earlier.
    if (!recordId_.isEmpty())
        load();
    else if (found_ && sourceId_.isEmpty())
        findSource(); // the prompts came before the scope
}

void CompareController::load()
{
    if (!useCase_ || recordId_.isEmpty())
        return;
    loading_ = true;
    Q_EMIT sourceChanged();
    // Raising the generation makes any read still in flight stale; takeRecord clears loading_.
    adopt(QPointer(this), ++generation_, useCase_->record(recordId_), false);
}

void CompareController::setPrompts(const QString &originalPrompt, const QString &optimizedPrompt,
    PromptKind::Value kind, const QString &templateId)
{
    originalPrompt_ = originalPrompt;
    optimizedPrompt_ = optimizedPrompt;
    kind_ = PromptKind::nameOf(kind);
    templateId_ = templateId;
    // The old source may not match the new prompts, so it is cleared; found_ is true because the
    // prompts suffice even when no stored run matches.
    sourceId_.clear();
    found_ = true;
    Q_EMIT sourceChanged();
    findSource();
}

void CompareController::findSource()
{
    // Without a use case the lookup waits; componentComplete retries it when found_ is set and no
    // source is known.
    if (!useCase_)
        return;
    loading_ = true;
    Q_EMIT sourceChanged();
    adopt(QPointer(this), ++generation_, useCase_->findRecord(originalPrompt_, optimizedPrompt_), true);
}

QCoro::Task<void> CompareController::adopt(QPointer<CompareController> self, quint64 generation,
    QCoro::Task<std::optional<HistoryEntity>> reading, bool keepPrompts)
{
    std::optional<HistoryEntity> record;
    try {
        std::optional<HistoryEntity> answer = co_await reading;
        record = std::move(answer);
    } catch (...) {
        // A record that cannot be read counts as not found.
    }
    // The screen may have gone, or asked for another source, while the database answered.
    if (!self || self->generation_ != generation)
        co_return;
    self->takeRecord(record, keepPrompts);
}

void CompareController::takeRecord(const std::optional<HistoryEntity> &record, bool keepPrompts)
{
    loading_ = false;
    if (record) {
        sourceId_ = record->id();
        templateId_ = record->templateId();
        // A lookup by prompts takes only the id and template, keeping the kind given to
        // setPrompts; a missing record leaves found_ as it was, so a failed load stays not found.
        if (!keepPrompts) {
            originalPrompt_ = record->originalPrompt();
            optimizedPrompt_ = record->optimizedPrompt();
            kind_ = record->type();
            found_ = true;
        }
    }
    Q_EMIT sourceChanged();
}

void CompareController::runBoth()
{
    if (configId_.isEmpty()) {
        // fail closes any running answer in each pane and shows the reason; no request is sent.
        original_.fail(QStringLiteral("No API config selected"));
        optimized_.fail(QStringLiteral("No API config selected"));
        return;
    }
    // Only a system prompt needs the test message, and whitespace alone counts as empty.
    if (isSystemPrompt() && testMessage_.trimmed().isEmpty()) {
        original_.fail(QStringLiteral("Test message is empty"));
        optimized_.fail(QStringLiteral("Test message is empty"));
        return;
    }
    startPane(original_, originalPrompt_);
    startPane(optimized_, optimizedPrompt_);
}

void CompareController::startPane(AnswerStream &pane, const QString &prompt)
{
    if (!useCase_) {
        pane.fail(QStringLiteral("No API config selected"));
        return;
    }
    // A fresh token per pane goes both into the answer sequence and to start, the pairing start
    // requires.
    CancellationToken cancellation;
    pane.start(
        useCase_->answer(configId_, trialMessages(kind_, prompt, testMessage_), cancellation), cancellation);
}

void CompareController::stop()
{
    original_.cancel();
    optimized_.cancel();
}

} // namespace quorvel
