#pragma once

#include "apiconfigentity.h"
#include "data/templateentity.h"
#include "growingtext.h"
#include "network/cancellationtoken.h"
#include "optimizationclock.h"
#include "optimizationstate.h"
#include "optimizationstateview.h"

#include <QCoroAsyncGenerator>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

class QJSEngine;
class QQmlEngine;

namespace quorvel {

class ApiConfigRepository;
class OptimizePromptUseCase;
class SettingsRepository;
class TemplateRepository;

/// @brief The optimization engine: runs one optimization at a time, streams the answer into its
/// state, times the run, stores finished runs in the history and remembers the selections.
///
/// Every change replaces the whole state and emits stateChanged. A received piece costs the same
/// however long the answer already is: the new state shares the answer's append-only buffer
/// (OptimizedText), and pieceAppended carries just the piece so a view can append it to its
/// document. optimizedPromptReplaced says the answer changed in another way (a new run cleared it,
/// or updateOptimizedPrompt replaced it). At most one run is active; starting one cancels the other
/// first. While a run is active the clock ticks every 100 ms and refreshes currentDuration.
/// A view reads the answer's text through GrowingText, without a copy of its own.
class OptimizationNotifier : public QObject, public GrowingText {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(quorvel::OptimizationStateView state READ stateView NOTIFY stateChanged)
    /// The same state for bindings: not re-notified while only the answer grows, so a view's
    /// bindings are not re-read per piece (pieceAppended carries the growth).
    Q_PROPERTY(quorvel::OptimizationStateView view READ stateView NOTIFY viewChanged)

public:
    /// The application's instance (the provider's value in the engine's scope), for QML.
    static OptimizationNotifier *create(QQmlEngine *engine, QJSEngine *);

    static constexpr std::chrono::milliseconds tickInterval {100};

    /// Starts with the initial state and restores the remembered selections right after
    /// construction. Without a clock the system clock is used.
    OptimizationNotifier(std::shared_ptr<const OptimizePromptUseCase> useCase,
        std::shared_ptr<SettingsRepository> settings, std::shared_ptr<const ApiConfigRepository> apiConfigs,
        std::shared_ptr<const TemplateRepository> templates,
        std::shared_ptr<OptimizationClock> clock = nullptr, QObject *parent = nullptr);
    ~OptimizationNotifier() override;

    [[nodiscard]] const OptimizationState &state() const { return state_; }
    [[nodiscard]] OptimizationStateView stateView() const { return OptimizationStateView(state_); }
    [[nodiscard]] QString textSlice(qsizetype from, qsizetype length) const override
    {
        return state_.optimizedText().view().mid(from, length).toString();
    }

    /// Checks prompt and selections, cancels a running run and waits for that, then starts a run;
    /// finishes once the run is started (its end shows in the state).
    QCoro::Task<void> optimize(QString prompt);
    /// Stops the running run, if any, and finishes once its connection is closed.
    QCoro::Task<void> cancelOptimization();

    /// Makes `kind` the current tab with its remembered template (or none).
    void switchTab(const QString &kind);
    Q_INVOKABLE void selectKind(quorvel::PromptKind::Value kind) { switchTab(PromptKind::nameOf(kind)); }
    /// Chooses a template for the current tab and remembers it (the write is not waited for).
    Q_INVOKABLE void selectTemplate(const QString &id);
    /// Chooses an API configuration and remembers it, also the empty id (not waited for).
    Q_INVOKABLE void selectApiConfig(const QString &id);
    /// The user edited the answer; nothing is saved.
    Q_INVOKABLE void updateOptimizedPrompt(const QString &text);
    /// A stored prompt goes back into the home screen's editor, on the tab of its kind.
    Q_INVOKABLE void reusePrompt(const QString &prompt, quorvel::PromptKind::Value kind);
    /// The prompt waiting for the editor (once), or empty.
    Q_INVOKABLE QString takeReusedPrompt() { return std::exchange(reusedPrompt_, QString()); }

    // For QML: start the operation without waiting for it.
    Q_INVOKABLE void start(const QString &prompt);
    Q_INVOKABLE void stop();

    /// Clean-up when the container drops the notifier: closes the running request and stops the tick.
    void dispose();

    /// Starts afresh in place, as at a first start (after an import replaced the data): a running
    /// run is closed, prompt and answer are empty again and the stored selections are restored.
    void restart();

Q_SIGNALS:
    void stateChanged();
    /// After stateChanged, when anything but the answer's text changed.
    void viewChanged();
    /// Emitted after the stateChanged of each piece appended to optimizedPrompt.
    void pieceAppended(const QString &piece);
    /// Emitted after the stateChanged that cleared or replaced optimizedPrompt.
    void optimizedPromptReplaced();
    /// A prompt waits in takeReusedPrompt().
    void promptReused();

private:
    /// The subscription to the running answer.
    struct Run {
        quint64 id;
        CancellationToken cancellation;
        QCoro::Task<void> listening;
    };

    /// What a finished run stores in the history.
    struct Record {
        QString apiConfigId;
        QString optimizedPrompt;
        QString originalPrompt;
        QString templateId;
        QString templateKind;
    };

    void restoreSelections();
    static QCoro::Task<void> selectFirstEnabledApiConfig(
        QPointer<OptimizationNotifier> self, QCoro::Task<QList<ApiConfigEntity>> fetch);
    static QCoro::Task<void> selectFirstTemplate(
        QPointer<OptimizationNotifier> self, QString tab, QCoro::Task<QList<TemplateEntity>> fetch);

    static QCoro::Task<void> optimizeAfterCancelling(
        QPointer<OptimizationNotifier> self, QString prompt, quint64 ticket, QCoro::Task<void> cancelling);
    void beginRun(const QString &prompt);
    static QCoro::Task<void> listen(QPointer<OptimizationNotifier> self, quint64 runId,
        CancellationToken cancellation, QCoro::AsyncGenerator<QString> pieces,
        std::shared_ptr<const OptimizePromptUseCase> useCase);
    void appendPiece(const QString &piece);
    void failRun(quint64 runId, const QString &message);
    [[nodiscard]] std::optional<Record> completeRun(quint64 runId);
    void endRun(quint64 runId);

    static QCoro::Task<void> finishCancelling(
        QPointer<OptimizationNotifier> self, quint64 generation, QCoro::Task<void> listening);
    void markCancelled();

    void onTick();
    void fail(const QString &message);
    void setState(OptimizationState next);

    std::shared_ptr<const OptimizePromptUseCase> useCase_;
    std::shared_ptr<SettingsRepository> settings_;
    std::shared_ptr<const ApiConfigRepository> apiConfigs_;
    std::shared_ptr<const TemplateRepository> templates_;
    std::shared_ptr<OptimizationClock> clock_;
    OptimizationState state_;
    std::optional<Run> run_;
    quint64 runGeneration_ = 0; // counts started runs
    quint64 optimizeTicket_ = 0; // counts optimize calls that passed their checks
    QString reusedPrompt_;
};

} // namespace quorvel
