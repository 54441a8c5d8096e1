/*
 * Builds the next state from the current one, taking each field from the patch when it is set and
 * otherwise keeping the current value.
 */
#include "apiconfigliststate.h"

namespace quorvel {

ApiConfigListState ApiConfigListState::copyWith(Patch patch) const
{
    ApiConfigListState next;
    next.configs = patch.configs ? std::move(*patch.configs) : configs;
    next.isLoading = patch.isLoading.value_or(isLoading);
    if (!patch.clearError)
        next.errorMessage = patch.errorMessage ? std::move(patch.errorMessage) : errorMessage;
    return next;
}

} // namespace quorvel
