#include "optimizationstate.h"

#include "data/templatetype.h"

#include <utility>

namespace quorvel {

QString optimizationStatusName(OptimizationStatus status)
{
    switch (status) {
    case OptimizationStatus::idle:
        return QStringLiteral("idle");
    case OptimizationStatus::loading:
        return QStringLiteral("loading");
    case OptimizationStatus::streaming:
        return QStringLiteral("streaming");
    case OptimizationStatus::success:
        return QStringLiteral("success");
    case OptimizationStatus::error:
        return QStringLiteral("error");
    case OptimizationStatus::cancelled:
        return QStringLiteral("cancelled");
    }
    return {};
}

OptimizationState::OptimizationState()
    : currentTab_(TemplateType::userOptimize)
{ }

OptimizationState OptimizationState::copyWith(Patch patch) const
{
    OptimizationState copy = *this;
    if (patch.status)
        copy.status_ = *patch.status;
    if (patch.originalPrompt)
        copy.originalPrompt_ = std::move(*patch.originalPrompt);
    if (patch.optimizedPrompt)
        copy.optimizedPrompt_ = std::move(*patch.optimizedPrompt);
    if (patch.clearError)
        copy.errorMessage_.clear();
    else if (patch.errorMessage)
        copy.errorMessage_ = std::move(*patch.errorMessage);
    if (patch.currentTab)
        copy.currentTab_ = std::move(*patch.currentTab);
    if (patch.selectedApiConfigId)
        copy.selectedApiConfigId_ = std::move(patch.selectedApiConfigId);
    if (patch.clearTemplateId)
        copy.selectedTemplateId_.reset();
    else if (patch.selectedTemplateId)
        copy.selectedTemplateId_ = std::move(patch.selectedTemplateId);
    if (patch.startTime)
        copy.startTime_ = std::move(patch.startTime);
    if (patch.clearNetworkResponseTime)
        copy.networkResponseTime_.reset();
    else if (patch.networkResponseTime)
        copy.networkResponseTime_ = std::move(patch.networkResponseTime);
    if (patch.currentDuration)
        copy.currentDuration_ = *patch.currentDuration;
    return copy;
}

} // namespace quorvel
