#pragma once

#include "optimizationclock.h"

namespace quorvel {

/// @brief A clock for tests: time stands still until advance() moves it, firing every tick that
/// falls due on the way at its own moment.
class FakeOptimizationClock final : public OptimizationClock {
public:
    explicit FakeOptimizationClock(QDateTime start = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000))
        : now_(std::move(start))
    { }

    [[nodiscard]] QDateTime now() const override { return now_; }

    void startTicking(std::chrono::milliseconds interval, std::function<void()> onTick) override
    {
        interval_ = interval;
        nextTick_ = now_.addMSecs(interval.count());
        onTick_ = std::move(onTick);
        ++starts_;
    }

    void stopTicking() override { onTick_ = {}; }
    [[nodiscard]] bool isTicking() const override { return bool(onTick_); }

    [[nodiscard]] std::chrono::milliseconds interval() const { return interval_; }
    /// How often ticking was started.
    [[nodiscard]] int starts() const { return starts_; }

    void advance(std::chrono::milliseconds by)
    {
        const QDateTime target = now_.addMSecs(by.count());
        while (onTick_ && nextTick_ <= target) {
            now_ = nextTick_;
            nextTick_ = nextTick_.addMSecs(interval_.count());
            const std::function<void()> onTick = onTick_;
            onTick();
        }
        now_ = target;
    }

private:
    QDateTime now_;
    QDateTime nextTick_;
    std::chrono::milliseconds interval_ {0};
    std::function<void()> onTick_;
    int starts_ = 0;
};

} // namespace quorvel
