/*
 * Builds patched copies of the history list state and hands long record lists to a worker thread
 * to free.
 */
#include "presentation/historyliststate.h"

#include <QThreadPool>

#include <utility>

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

void releaseInBackground(QList<HistoryEntity> list)
{
    // Under 4096 records the list is freed here when the parameter goes out of scope; longer lists
    // move into a pool task that resets them there.
    constexpr qsizetype inlineLimit = 4096;
    if (list.size() < inlineLimit)
        return;
    QThreadPool::globalInstance()->start([list = std::move(list)]() mutable { list = {}; });
}

} // namespace quorvel
