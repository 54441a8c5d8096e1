#pragma once

#include <QObject>

#include <memory>

namespace quorvel {

/// @brief The shared flag behind a CancellationToken; emits `cancelled()` once.
class CancellationState : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] bool isCancelled() const { return cancelled_; }
    void cancel();

signals:
    void cancelled();

private:
    bool cancelled_ = false;
};

/// @brief Lets the caller of a long-running request stop it from outside.
///
/// Copies share one state; a default-constructed token is a fresh one that nobody has cancelled.
/// Cancelling is idempotent and only ever happens on the UI thread.
class CancellationToken {
public:
    CancellationToken()
        : state_(std::make_shared<CancellationState>())
    { }

    void cancel() const { state_->cancel(); }
    [[nodiscard]] bool isCancelled() const { return state_->isCancelled(); }
    /// The object that emits `CancellationState::cancelled` (for connecting).
    [[nodiscard]] CancellationState *state() const { return state_.get(); }

private:
    std::shared_ptr<CancellationState> state_;
};

} // namespace quorvel
