/*
 * Sets the shared flag before emitting, so connected slots already see isCancelled() as true.
 */
#include "cancellationtoken.h"

namespace quorvel {

void CancellationState::cancel()
{
    if (cancelled_)
        return;
    cancelled_ = true;
    emit cancelled();
}

} // namespace quorvel
