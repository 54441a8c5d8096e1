/*
 * Wraps one OptimizationState snapshot for QML, with every property CONSTANT: a change of state
 * yields a new view, and this one never changes. The getters turn the C++ forms into ones QML
 * handles. Optionals become empty strings or invalid dates, the tab name becomes a PromptKind
 * value and the duration becomes a double. Equality compares the wrapped states, answer text
 * included.
 */
#pragma once

#include "optimizationstate.h"
#include "tables/promptkind.h"

#include <QDateTime>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quorvel {

/// @brief OptimizationState as QML reads it. Absent ids read as empty text (with a has… flag),
/// absent times as an invalid date.
///
/// Reading `optimizedPrompt` builds the whole text; a view that follows a running answer appends
/// OptimizationNotifier::pieceAppended to its document instead of binding to it.
class OptimizationStateView {
    // A gadget, not a QObject, so QML holds it as a value copy and it has no signals of its own.
    Q_GADGET
    QML_VALUE_TYPE(optimizationState)
    Q_PROPERTY(quorvel::OptimizationStatus::Value status READ status CONSTANT)
    Q_PROPERTY(bool isRunning READ isRunning CONSTANT)
    Q_PROPERTY(QString originalPrompt READ originalPrompt CONSTANT)
    Q_PROPERTY(QString optimizedPrompt READ optimizedPrompt CONSTANT)
    Q_PROPERTY(int optimizedLength READ optimizedLength CONSTANT)
    Q_PROPERTY(bool hasResult READ hasResult CONSTANT)
    Q_PROPERTY(QString errorMessage READ errorMessage CONSTANT)
    Q_PROPERTY(quorvel::PromptKind::Value currentTab READ currentKind CONSTANT)
    Q_PROPERTY(QString selectedApiConfigId READ selectedApiConfigId CONSTANT)
    Q_PROPERTY(bool hasSelectedApiConfig READ hasSelectedApiConfig CONSTANT)
    Q_PROPERTY(QString selectedTemplateId READ selectedTemplateId CONSTANT)
    Q_PROPERTY(bool hasSelectedTemplate READ hasSelectedTemplate CONSTANT)
    Q_PROPERTY(QDateTime startTime READ startTime CONSTANT)
    Q_PROPERTY(QDateTime networkResponseTime READ networkResponseTime CONSTANT)
    /// A number for QML, whose type tools do not know qint64.
    Q_PROPERTY(double currentDurationMs READ currentDurationMs CONSTANT)

public:
    OptimizationStateView() = default;
    // The state is moved in; its answer stays shared through OptimizedText rather than copied
    // character by character.
    explicit OptimizationStateView(OptimizationState state)
        : state_(std::move(state))
    { }

    [[nodiscard]] OptimizationStatus::Value status() const { return state_.status(); }
    [[nodiscard]] bool isRunning() const { return state_.isRunning(); }
    [[nodiscard]] QString originalPrompt() const { return state_.originalPrompt(); }
    // Builds the whole answer on each read, which costs time proportional to its length while a
    // run streams.
    [[nodiscard]] QString optimizedPrompt() const { return state_.optimizedPrompt(); }
    // Reads the length without building the text, narrowed to int for QML.
    [[nodiscard]] int optimizedLength() const { return static_cast<int>(state_.optimizedText().size()); }
    [[nodiscard]] bool hasResult() const { return state_.hasResult(); }
    [[nodiscard]] QString errorMessage() const { return state_.errorMessage(); }
    // The stored tab name is converted here; how an unrecognised name maps is decided by
    // PromptKind::fromName.
    [[nodiscard]] PromptKind::Value currentKind() const { return PromptKind::fromName(state_.currentTab()); }
    [[nodiscard]] QString selectedApiConfigId() const
    {
        // An absent id and a selected empty id both read as empty text; hasSelectedApiConfig tells
        // them apart (selectApiConfig("") gives empty text with hasSelectedApiConfig true).
        return state_.selectedApiConfigId().value_or(QString());
    }
    [[nodiscard]] bool hasSelectedApiConfig() const { return state_.selectedApiConfigId().has_value(); }
    [[nodiscard]] QString selectedTemplateId() const
    {
        return state_.selectedTemplateId().value_or(QString());
    }
    [[nodiscard]] bool hasSelectedTemplate() const { return state_.selectedTemplateId().has_value(); }
    // An absent start time reads as a default QDateTime, whose isValid() is false.
    [[nodiscard]] QDateTime startTime() const { return state_.startTime().value_or(QDateTime()); }
    [[nodiscard]] QDateTime networkResponseTime() const
    {
        return state_.networkResponseTime().value_or(QDateTime());
    }
    [[nodiscard]] double currentDurationMs() const
    {
        // Milliseconds as a double, exact for any duration up to 2^53 ms.
        return static_cast<double>(state_.currentDuration().count());
    }

    [[nodiscard]] const OptimizationState &state() const { return state_; }

    friend bool operator==(const OptimizationStateView &, const OptimizationStateView &) = default;

private:
    OptimizationState state_;
};

} // namespace quorvel
