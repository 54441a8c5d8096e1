/*
 * Runs one callback on a precise QTimer; startTicking replaces any earlier callback and
 * stopTicking clears it.
 */
#include "optimizationclock.h"

namespace quorvel {

SystemOptimizationClock::SystemOptimizationClock()
{
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
        // A copy: the tick may stop or restart the timer.
        const std::function<void()> onTick = onTick_;
        if (onTick)
            onTick();
    });
}

void SystemOptimizationClock::startTicking(std::chrono::milliseconds interval, std::function<void()> onTick)
{
    timer_.stop();
    onTick_ = std::move(onTick);
    timer_.start(interval);
}

void SystemOptimizationClock::stopTicking()
{
    timer_.stop();
    // Clearing releases whatever the old callback captured.
    onTick_ = {};
}

} // namespace quorvel
