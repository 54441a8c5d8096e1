#pragma once

#include "network/cancellationtoken.h"

#include <QCoroAsyncGenerator>
#include <QCoroTask>
#include <QString>

#include <exception>
#include <functional>

namespace quorvel {

/// How a drain ended: the stream's failure, or null (a task cannot carry an exception_ptr itself).
struct DrainEnd {
    std::exception_ptr failure;
};

/// Hands every piece of `pieces` to `take` until the stream ends, `cancellation` is cancelled or
/// `take` returns false (its receiver is gone). Takes a turn of the event loop every few pieces, so
/// the stack stays flat and other streams and the window get their share. Returns the stream's
/// failure, or null.
QCoro::Task<DrainEnd> drainPieces(QCoro::AsyncGenerator<QString> pieces, CancellationToken cancellation,
    std::function<bool(const QString &)> take);

} // namespace quorvel
