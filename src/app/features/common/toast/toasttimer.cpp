#include "toasttimer.h"

namespace quorvel {

QtToastTimer::QtToastTimer()
{
    timer_.setSingleShot(true);
    // A notice's span is what the countdown fill shows, so keep it exact.
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
        // The callback may start the next timeout, which replaces `onTimeout_`.
        const auto callback = std::exchange(onTimeout_, {});
        if (callback)
            callback();
    });
}

void QtToastTimer::start(std::chrono::milliseconds span, std::function<void()> onTimeout)
{
    onTimeout_ = std::move(onTimeout);
    timer_.start(span);
}

void QtToastTimer::cancel()
{
    timer_.stop();
    onTimeout_ = {};
}

} // namespace quorvel
