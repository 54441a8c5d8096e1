#pragma once

#include <QDateTime>
#include <QTimer>

#include <chrono>
#include <functional>

namespace quorvel {

/// @brief The engine's sense of time: the local clock and one periodic tick.
///
/// Each notifier owns its own clock (the tick belongs to one run at a time); tests hand in
/// FakeOptimizationClock to move time without waiting.
class OptimizationClock {
public:
    virtual ~OptimizationClock() = default;

    [[nodiscard]] virtual QDateTime now() const = 0;
    /// Calls `onTick` every `interval` until stopTicking; a running tick is stopped first.
    virtual void startTicking(std::chrono::milliseconds interval, std::function<void()> onTick) = 0;
    virtual void stopTicking() = 0;
    [[nodiscard]] virtual bool isTicking() const = 0;
};

/// @brief The system clock and a QTimer on the calling thread's event loop.
class SystemOptimizationClock final : public OptimizationClock {
public:
    SystemOptimizationClock();

    [[nodiscard]] QDateTime now() const override { return QDateTime::currentDateTime(); }
    void startTicking(std::chrono::milliseconds interval, std::function<void()> onTick) override;
    void stopTicking() override;
    [[nodiscard]] bool isTicking() const override { return timer_.isActive(); }

private:
    QTimer timer_;
    std::function<void()> onTick_;
};

} // namespace quorvel
