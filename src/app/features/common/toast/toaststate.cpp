/*
 * Builds the next ToastState from this one, each field taken from the patch when set; clearCurrent
 * outranks a given current.
 */
#include "toaststate.h"

namespace quorvel {

ToastState ToastState::copyWith(Patch patch) const
{
    ToastState next;
    next.current = patch.clearCurrent ? std::nullopt : (patch.current ? std::move(patch.current) : current);
    next.queue = patch.queue ? std::move(*patch.queue) : queue;
    next.progressMap = patch.progressMap ? std::move(*patch.progressMap) : progressMap;
    return next;
}

} // namespace quorvel
