#pragma once

#include "toasttimer.h"

#include <optional>

namespace quorvel {

/// @brief A toast timer on a clock that only moves when a test advances it.
class FakeToastTimer final : public ToastTimer {
public:
    void start(std::chrono::milliseconds span, std::function<void()> onTimeout) override
    {
        deadline_ = now_ + span;
        onTimeout_ = std::move(onTimeout);
    }

    void cancel() override
    {
        deadline_.reset();
        onTimeout_ = {};
    }

    [[nodiscard]] bool isActive() const override { return deadline_.has_value(); }

    [[nodiscard]] std::chrono::milliseconds now() const { return now_; }

    /// Time left until the pending timeout, if one is pending.
    [[nodiscard]] std::optional<std::chrono::milliseconds> remaining() const
    {
        if (!deadline_)
            return std::nullopt;
        return *deadline_ - now_;
    }

    /// Moves the clock forward, firing every timeout that falls due on the way (including ones
    /// started by an earlier timeout) at its own moment.
    void advance(std::chrono::milliseconds by)
    {
        const auto target = now_ + by;
        while (deadline_ && *deadline_ <= target) {
            now_ = *deadline_;
            deadline_.reset();
            const auto callback = std::exchange(onTimeout_, {});
            if (callback)
                callback();
        }
        now_ = target;
    }

private:
    std::chrono::milliseconds now_ {0};
    std::optional<std::chrono::milliseconds> deadline_;
    std::function<void()> onTimeout_;
};

} // namespace quorvel
