#pragma once

#include <QTimer>

#include <chrono>
#include <functional>
#include <utility>

namespace quorvel {

/// @brief The single-shot timer that ends the current notice, replaceable by a fake in tests.
class ToastTimer {
public:
    virtual ~ToastTimer() = default;

    /// Replaces any pending timeout; `onTimeout` runs once, on the UI thread, after `span`.
    virtual void start(std::chrono::milliseconds span, std::function<void()> onTimeout) = 0;
    virtual void cancel() = 0;
    [[nodiscard]] virtual bool isActive() const = 0;
};

/// @brief The toast timer on a QTimer of the UI thread's event loop.
class QtToastTimer final : public ToastTimer {
public:
    QtToastTimer();

    void start(std::chrono::milliseconds span, std::function<void()> onTimeout) override;
    void cancel() override;
    [[nodiscard]] bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
    std::function<void()> onTimeout_;
};

} // namespace quorvel
