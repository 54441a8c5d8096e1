#pragma once

#include "apiconfigproviders.h"
#include "databaseproviders.h"
#include "di/providercontainer.h"
#include "openaiapiservice.h"
#include "optimizationnotifier.h"
#include "optimizepromptusecase.h"
#include "presentation/providers/historyproviders.h"
#include "presentation/providers/templateproviders.h"
#include "settingsproviders.h"

namespace quorvel {

inline const Provider<OptimizePromptUseCase> optimizePromptUseCaseProvider {
    "optimizePromptUseCaseProvider", [](Ref &ref) {
        return std::make_shared<OptimizePromptUseCase>(ref.read(openAiApiServiceProvider),
            ref.read(apiConfigRepositoryProvider), ref.read(templateRepositoryProvider),
            ref.read(historyRepositoryProvider));
    }};

/// The engine lives as long as its scope; disposal closes a running request and stops the tick.
inline const Provider<OptimizationNotifier> optimizationProvider {
    "optimizationProvider", [](Ref &ref) {
        auto notifier = std::make_shared<OptimizationNotifier>(ref.read(optimizePromptUseCaseProvider),
            ref.read(settingsRepositoryProvider), ref.read(apiConfigRepositoryProvider),
            ref.read(templateRepositoryProvider));
        // Selections may point at records an import replaced: start afresh, as at a first start.
        QObject::connect(ref.read(databaseEventsProvider).get(), &DatabaseEvents::dataReplaced,
            notifier.get(), &OptimizationNotifier::restart);
        ref.onDispose([weak = std::weak_ptr<OptimizationNotifier>(notifier)] {
            if (const auto alive = weak.lock())
                alive->dispose();
        });
        return notifier;
    }};

} // namespace quorvel
