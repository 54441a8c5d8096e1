/*
 * Feeds each piece of a coroutine stream to a callback, pausing for an event loop turn every 32
 * pieces and returning any stream exception inside DrainEnd instead of throwing it.
 */
#include "piecedrain.h"

#include "eventloopturn.h"

namespace quorvel {

QCoro::Task<DrainEnd> drainPieces(QCoro::AsyncGenerator<QString> pieces, CancellationToken cancellation,
    std::function<bool(const QString &)> take)
{
    constexpr int piecesPerTurn = 32;
    int sinceTurn = 0;
    try {
        auto starting = pieces.begin();
        auto it = co_await starting;
        while (it != pieces.end()) {
            if (cancellation.isCancelled() || !take(*it))
                co_return DrainEnd {};
            if (++sinceTurn == piecesPerTurn) {
                sinceTurn = 0;
                EventLoopTurn turn;
                co_await turn;
                // Cancellation may arrive during the turn, so it is checked again before the next
                // piece is pulled.
                if (cancellation.isCancelled())
                    co_return DrainEnd {};
            }
            auto advance = ++it;
            co_await advance;
        }
    } catch (...) {
        co_return DrainEnd {std::current_exception()};
    }
    co_return DrainEnd {};
}

} // namespace quorvel
