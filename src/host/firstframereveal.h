#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QTimer>

#include <chrono>
#include <functional>

namespace quorvel::host {

/// @brief How a window is kept out of sight while it is already shown (so that it renders).
struct WindowVeil {
    std::function<void(QWindow &)> cover;
    std::function<void(QWindow &)> uncover;

    /// Opacity 0 until the first frame. A never-shown window renders nothing, so the window must
    /// be shown, just not seen.
    [[nodiscard]] static WindowVeil byOpacity();
};

/// @brief Shows a Qt Quick window covered and uncovers it once its first frame has been drawn, so
/// no empty window flashes at start.
///
/// frameSwapped is queued from the render thread and can arrive several times; the window is
/// uncovered once. If no frame arrives within the fallback time, the window is uncovered anyway
/// rather than leaving a running program nobody can see.
class FirstFrameReveal final : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultFallback {3000};

    FirstFrameReveal(
        QQuickWindow &window, WindowVeil veil, std::chrono::milliseconds fallback = defaultFallback);

    /// Covers and shows the window; it is uncovered by the first frame (or the fallback).
    void show();
    [[nodiscard]] bool isRevealed() const { return revealed_; }

Q_SIGNALS:
    void revealed();

private:
    void reveal();

    QPointer<QQuickWindow> window_;
    WindowVeil veil_;
    QTimer fallback_;
    bool revealed_ = false;
};

} // namespace quorvel::host
