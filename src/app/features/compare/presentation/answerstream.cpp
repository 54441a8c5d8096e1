/*
 * Runs one streamed answer at a time. start resets the state, starts the clock and the 100 ms
 * tick, and launches a detached listener coroutine that passes each piece to append and reports
 * the end through end. Each run takes a number from run_, and end drops reports whose number is
 * stale or that arrive once the stream stopped running, so a late listener of a replaced run
 * cannot overwrite the new one. cancel, fail and reset end a run from outside; fail and reset go
 * through closeRun, which also clears the text, while cancel keeps it.
 */
#include "answerstream.h"

#include "error/appexception.h"
#include "piecedrain.h"

#include <exception>

namespace quorvel {

AnswerStream::AnswerStream(QObject *parent)
    : QObject(parent)
{
    // The tick carries no data; it only makes bound views re-read elapsedSeconds while a run is
    // going.
    tick_.setInterval(100);
    connect(&tick_, &QTimer::timeout, this, &AnswerStream::elapsedChanged);
}

AnswerStream::~AnswerStream()
{
    if (cancellation_)
        cancellation_->cancel();
}

double AnswerStream::elapsedSeconds() const
{
    // A running answer reads the live clock, an ended one the frozen finalMs_; for example 2350 ms
    // gives 2.35.
    return (running() ? clock_.elapsed() : finalMs_) / 1000.0;
}

void AnswerStream::start(QCoro::AsyncGenerator<QString> pieces, CancellationToken cancellation)
{
    if (cancellation_)
        cancellation_->cancel();
    // The listener keeps this number so end can tell its report from one of a run that was
    // replaced meanwhile.
    const quint64 run = ++run_;
    status_ = OptimizationStatus::Streaming;
    text_.clear();
    errorMessage_.clear();
    firstPieceMs_ = -1;
    finalMs_ = 0;
    clock_.start();
    tick_.start();
    cancellation_ = cancellation;
    Q_EMIT textReplaced();
    Q_EMIT changed();
    Q_EMIT elapsedChanged();
    // The listener runs on its own (a dropped task finishes by itself) and stops once the token
    // is cancelled or the stream ends.
    listen(QPointer(this), run, std::move(cancellation), std::move(pieces));
}

QCoro::Task<void> AnswerStream::listen(QPointer<AnswerStream> self, quint64 run,
    CancellationToken cancellation, QCoro::AsyncGenerator<QString> pieces)
{
    QCoro::Task<DrainEnd> draining
        = drainPieces(std::move(pieces), cancellation, [self](const QString &piece) {
              // Once the stream object is destroyed the callback returns false, so no piece
              // reaches a dead object.
              if (!self)
                  return false;
              self->append(piece);
              return true;
          });
    const DrainEnd ended = co_await draining;
    const std::exception_ptr failure = ended.failure;
    // A cancelled answer was ended by cancel(); what the stream did afterwards is of no interest.
    if (!self || cancellation.isCancelled())
        co_return;
    if (failure)
        self->end(run, OptimizationStatus::Error, errorText(failure));
    else
        self->end(run, OptimizationStatus::Success, QString());
}

void AnswerStream::append(const QString &piece)
{
    // Only the first piece sets the delay, and later pieces leave it; for example 840 ms gives
    // firstPieceSeconds 0.84.
    if (firstPieceMs_ < 0) {
        firstPieceMs_ = clock_.elapsed();
        Q_EMIT elapsedChanged();
    }
    text_ += piece;
    Q_EMIT pieceAppended(piece);
}

void AnswerStream::stopClock()
{
    // A clock that was never started gives 0 rather than an invalid reading.
    finalMs_ = clock_.isValid() ? clock_.elapsed() : 0;
    tick_.stop();
}

void AnswerStream::end(quint64 run, OptimizationStatus::Value status, const QString &message)
{
    // Reports from an old run, or after cancel already settled this one, are dropped here.
    if (run != run_ || !running())
        return;
    stopClock();
    // The finished run's token is dropped so a later cancel or closeRun cannot cancel it.
    cancellation_.reset();
    settle(status, message);
    if (status == OptimizationStatus::Success)
        Q_EMIT finished();
}

// Forgets the running answer; its listener sees the cancelled token and stops.
void AnswerStream::closeRun()
{
    if (cancellation_)
        cancellation_->cancel();
    cancellation_.reset();
    // Bumping the run number makes any late end from the old listener stale.
    ++run_;
    tick_.stop();
    finalMs_ = 0;
    firstPieceMs_ = -1;
    text_.clear();
    Q_EMIT textReplaced();
}

void AnswerStream::settle(OptimizationStatus::Value status, const QString &message)
{
    status_ = status;
    errorMessage_ = message;
    Q_EMIT changed();
    Q_EMIT elapsedChanged();
}

void AnswerStream::fail(const QString &message)
{
    closeRun();
    settle(OptimizationStatus::Error, message);
}

void AnswerStream::reset()
{
    closeRun();
    settle(OptimizationStatus::Idle, QString());
}

void AnswerStream::cancel()
{
    if (!running())
        return;
    // The listener sees the cancelled token after draining and skips end, so this Cancelled status
    // is not replaced by Success or Error.
    cancellation_->cancel();
    cancellation_.reset();
    stopClock();
    // The engine's words for a stopped run.
    settle(OptimizationStatus::Cancelled, QStringLiteral("Optimization cancelled by user"));
}

} // namespace quorvel
