/*
 * Builds CompareUseCase from the OpenAI API service, the API config repository and the history
 * repository, each read through its own provider.
 */
#pragma once

#include "apiconfigproviders.h"
#include "compareusecase.h"
#include "openaiapiservice.h"
#include "presentation/providers/historyproviders.h"

namespace quorvel {

inline const Provider<CompareUseCase> compareUseCaseProvider {
    "compareUseCaseProvider", [](Ref &ref) {
        return std::make_shared<CompareUseCase>(ref.read(openAiApiServiceProvider),
            ref.read(apiConfigRepositoryProvider), ref.read(historyRepositoryProvider));
    }};

} // namespace quorvel
