#pragma once

#include "optimizationstatus.h"
#include "optimizedtext.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>

namespace quorvel {

/// @brief What the optimization engine shows: the phase, the texts, the selections and the timing
/// of the current or last run. Immutable; every change is a copy made by copyWith.
///
/// The answer is an OptimizedText, so the copy made for each received piece shares the text
/// received before instead of copying it (see OptimizedText). optimizedPrompt() builds the whole
/// text on demand; optimizedText() and its view() read it without a copy.
class OptimizationState {
public:
    /// Inputs of copyWith: a field not given keeps its value. The clear flags make the field absent
    /// (or, for clearError, empty) whatever the patch gives for it.
    struct Patch {
        std::optional<OptimizationStatus::Value> status;
        std::optional<QString> originalPrompt;
        std::optional<OptimizedText> optimizedPrompt;
        std::optional<QString> errorMessage;
        std::optional<QString> currentTab;
        std::optional<QString> selectedApiConfigId;
        std::optional<QString> selectedTemplateId;
        std::optional<QDateTime> startTime;
        std::optional<QDateTime> networkResponseTime;
        std::optional<std::chrono::milliseconds> currentDuration;
        bool clearError = false;
        bool clearTemplateId = false;
        bool clearNetworkResponseTime = false;
    };

    /// The initial state: idle, nothing selected, tab "userOptimize".
    OptimizationState();

    [[nodiscard]] OptimizationStatus::Value status() const { return status_; }
    /// The prompt exactly as typed.
    [[nodiscard]] const QString &originalPrompt() const { return originalPrompt_; }
    /// The answer so far (or as edited); O(length) unless no piece arrived since the last call.
    [[nodiscard]] QString optimizedPrompt() const { return optimizedPrompt_.toString(); }
    [[nodiscard]] const OptimizedText &optimizedText() const { return optimizedPrompt_; }
    /// Empty when there was no failure or cancellation.
    [[nodiscard]] const QString &errorMessage() const { return errorMessage_; }
    /// The template kind the user works in: "userOptimize" or "systemOptimize".
    [[nodiscard]] const QString &currentTab() const { return currentTab_; }
    [[nodiscard]] const std::optional<QString> &selectedApiConfigId() const { return selectedApiConfigId_; }
    [[nodiscard]] const std::optional<QString> &selectedTemplateId() const { return selectedTemplateId_; }
    [[nodiscard]] const std::optional<QDateTime> &startTime() const { return startTime_; }
    /// When the first piece with content arrived.
    [[nodiscard]] const std::optional<QDateTime> &networkResponseTime() const { return networkResponseTime_; }
    [[nodiscard]] std::chrono::milliseconds currentDuration() const { return currentDuration_; }

    [[nodiscard]] bool hasResult() const { return !optimizedPrompt_.isEmpty(); }
    /// loading or streaming.
    [[nodiscard]] bool isRunning() const
    {
        return status_ == OptimizationStatus::Loading || status_ == OptimizationStatus::Streaming;
    }

    [[nodiscard]] OptimizationState copyWith(Patch patch) const;

    /// Equal in everything but the answer's text (whether there is one still counts).
    [[nodiscard]] bool sameApartFromText(const OptimizationState &other) const
    {
        return status_ == other.status_ && hasResult() == other.hasResult()
            && originalPrompt_ == other.originalPrompt_ && errorMessage_ == other.errorMessage_
            && currentTab_ == other.currentTab_ && selectedApiConfigId_ == other.selectedApiConfigId_
            && selectedTemplateId_ == other.selectedTemplateId_ && startTime_ == other.startTime_
            && networkResponseTime_ == other.networkResponseTime_
            && currentDuration_ == other.currentDuration_;
    }

    friend bool operator==(const OptimizationState &, const OptimizationState &) = default;

private:
    OptimizationStatus::Value status_ = OptimizationStatus::Idle;
    QString originalPrompt_;
    OptimizedText optimizedPrompt_;
    QString errorMessage_;
    QString currentTab_;
    std::optional<QString> selectedApiConfigId_;
    std::optional<QString> selectedTemplateId_;
    std::optional<QDateTime> startTime_;
    std::optional<QDateTime> networkResponseTime_;
    std::chrono::milliseconds currentDuration_ {0};
};

} // namespace quorvel
