#include "presentation/historyliststate.h"

namespace quorvel {

HistoryListState HistoryListState::copyWith(Patch patch) const
{
    HistoryListState copy = *this;
    if (patch.histories)
        copy.histories = std::move(*patch.histories);
    if (patch.isLoading)
        copy.isLoading = *patch.isLoading;
    if (patch.clearError)
        copy.errorMessage.reset();
    else if (patch.errorMessage)
        copy.errorMessage = std::move(patch.errorMessage);
    return copy;
}

} // namespace quorvel
