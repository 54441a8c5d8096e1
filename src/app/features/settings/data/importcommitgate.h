#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

namespace quorvel {

/// @brief Holds an import's open transaction on the database worker until the UI thread has stored
/// the selections, so records and selections take effect together or not at all.
///
/// The UI thread decides once (commit or roll back); the worker waits for that decision.
class ImportCommitGate {
public:
    /// Decides "roll back" when it goes out of scope undecided (a failure, a dropped coroutine).
    class Guard {
    public:
        explicit Guard(std::shared_ptr<ImportCommitGate> gate)
            : gate_(std::move(gate))
        { }
        ~Guard() { gate_->decide(false); }
        Guard(const Guard &) = delete;
        Guard &operator=(const Guard &) = delete;

    private:
        std::shared_ptr<ImportCommitGate> gate_;
    };

    /// The first decision counts; later ones are ignored.
    void decide(bool commit)
    {
        {
            const std::lock_guard lock(mutex_);
            if (decision_)
                return;
            decision_ = commit;
        }
        decided_.notify_all();
    }

    /// Worker side: true to commit. No decision within `timeout` counts as "roll back".
    [[nodiscard]] bool waitForDecision(std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(mutex_);
        decided_.wait_for(lock, timeout, [this] { return decision_.has_value(); });
        if (!decision_)
            decision_ = false;
        return *decision_;
    }

private:
    std::mutex mutex_;
    std::condition_variable decided_;
    std::optional<bool> decision_;
};

} // namespace quorvel
