#pragma once

#include "config/installationsettings.h"

#include <QString>

#include <array>
#include <optional>

namespace quorvel {

/// @brief The model providers the API configuration form knows, in matching and display order.
enum class ModelProvider {
    dashScope,
    modelScope,
    openAI,
    deepSeek,
    moonshot,
    zhipu,
    zevrin,
    baidu,
    tencent,
    openRouter
};

/// Every provider in order.
[[nodiscard]] const std::array<ModelProvider, 10> &allModelProviders();

/// The value's name ("openAI"); also its key under "providerHosts" in the installation settings.
[[nodiscard]] QString modelProviderName(ModelProvider provider);
/// "ModelProvider." followed by the name.
[[nodiscard]] QString toString(ModelProvider provider);
[[nodiscard]] QString displayName(ModelProvider provider);
/// The Material icon shown for the provider (the outlined style is the screen's choice).
[[nodiscard]] QString iconName(ModelProvider provider);

/// The provider's host from the installation settings followed by its API path.
[[nodiscard]] QString apiBase(ModelProvider provider, const InstallationSettings &settings);
[[nodiscard]] QString modelsUrl(ModelProvider provider, const InstallationSettings &settings);
/// The chat-completions address the form fills in for the provider.
[[nodiscard]] QString chatCompletionsUrl(ModelProvider provider, const InstallationSettings &settings);

/// The provider whose address matches `text`: the first whose base address contains the input or
/// occurs in it, else the first on the same domain ("www." ignored); absent when none does.
[[nodiscard]] std::optional<ModelProvider> matchFromUrl(
    const QString &text, const InstallationSettings &settings);

} // namespace quorvel
