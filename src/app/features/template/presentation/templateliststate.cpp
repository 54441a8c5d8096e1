#include "presentation/templateliststate.h"

namespace quorvel {

TemplateListState TemplateListState::copyWith(Patch patch) const
{
    TemplateListState copy = *this;
    if (patch.templates)
        copy.templates = std::move(*patch.templates);
    if (patch.isLoading)
        copy.isLoading = *patch.isLoading;
    if (patch.filterType)
        copy.filterType = std::move(*patch.filterType);
    if (patch.clearError)
        copy.errorMessage.reset();
    else if (patch.errorMessage)
        copy.errorMessage = std::move(patch.errorMessage);
    return copy;
}

size_t qHash(const TemplateListState &state, size_t seed)
{
    const size_t templates = qHashRange(state.templates.cbegin(), state.templates.cend());
    const size_t error = state.errorMessage ? qHash(*state.errorMessage, 1) : 0;
    return qHashMulti(seed, templates, state.isLoading, state.filterType, error);
}

} // namespace quorvel
