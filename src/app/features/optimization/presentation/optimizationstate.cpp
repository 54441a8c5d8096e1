/*
 * Gives the phases their lower-case names and builds each new state from the previous one.
 * copyWith copies every field, then overwrites only those the patch carries. A clear flag wins
 * over the matching value. Optional selections and times are replaced by the patch's optional as a
 * whole, so a patch can set them but only a clear flag can unset them.
 */
#include "optimizationstate.h"

#include "data/templatetype.h"

#include <utility>

namespace quorvel {

QString optimizationStatusName(OptimizationStatus::Value status)
{
    // Every enumerator returns; the final empty return is reached only for a value outside the
    // enum, such as one cast from an integer.
    switch (status) {
    case OptimizationStatus::Idle:
        return QStringLiteral("idle");
    case OptimizationStatus::Loading:
        return QStringLiteral("loading");
    case OptimizationStatus::Streaming:
        return QStringLiteral("streaming");
    case OptimizationStatus::Success:
        return QStringLiteral("success");
    case OptimizationStatus::Error:
        return QStringLiteral("error");
    case OptimizationStatus::Cancelled:
        return QStringLiteral("cancelled");
    }
    return {};
}

OptimizationState::OptimizationState()
    : currentTab_(TemplateType::userOptimize)
{ }

OptimizationState OptimizationState::copyWith(Patch patch) const
{
    // The answer is copied as an OptimizedText, which shares its buffer instead of copying its
    // characters.
    OptimizationState copy = *this;
    if (patch.status)
        copy.status_ = *patch.status;
    if (patch.originalPrompt)
        copy.originalPrompt_ = std::move(*patch.originalPrompt);
    if (patch.optimizedPrompt)
        copy.optimizedPrompt_ = std::move(*patch.optimizedPrompt);
    // With both given, the clear flag wins: {.errorMessage = "x", .clearError = true} leaves the
    // message empty.
    if (patch.clearError)
        copy.errorMessage_.clear();
    else if (patch.errorMessage)
        copy.errorMessage_ = std::move(*patch.errorMessage);
    if (patch.currentTab)
        copy.currentTab_ = std::move(*patch.currentTab);
    if (patch.selectedApiConfigId)
        copy.selectedApiConfigId_ = std::move(patch.selectedApiConfigId);
    // switchTab relies on this order: clearTemplateId drops the id even if selectedTemplateId is
    // also set.
    if (patch.clearTemplateId)
        copy.selectedTemplateId_.reset();
    else if (patch.selectedTemplateId)
        copy.selectedTemplateId_ = std::move(patch.selectedTemplateId);
    if (patch.startTime)
        copy.startTime_ = std::move(patch.startTime);
    // Only the flag can remove a response time, because a nullopt networkResponseTime means
    // "keep".
    if (patch.clearNetworkResponseTime)
        copy.networkResponseTime_.reset();
    else if (patch.networkResponseTime)
        copy.networkResponseTime_ = std::move(patch.networkResponseTime);
    if (patch.currentDuration)
        copy.currentDuration_ = *patch.currentDuration;
    return copy;
}

} // namespace quorvel
