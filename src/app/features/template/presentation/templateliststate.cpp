/*
 * A value snapshot of the template list, with a patch-style copy and a hash that agrees with its
 * field-wise equality.
 */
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
    // clearError wins: when a patch sets both it and errorMessage, the message is dropped.
    if (patch.clearError)
        copy.errorMessage.reset();
    else if (patch.errorMessage)
        copy.errorMessage = std::move(patch.errorMessage);
    return copy;
}

size_t TemplateListState::hash(size_t seed) const noexcept
{
    const size_t templateHash = qHashRange(templates.cbegin(), templates.cend());
    // An absent message adds 0 to the combined hash.
    const size_t error = errorMessage ? qHash(*errorMessage, 1) : 0;
    return qHashMulti(seed, templateHash, isLoading, filterType, error);
}

} // namespace quorvel
