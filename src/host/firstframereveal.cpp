/*
 * Covers a window while it is being shown and uncovers it when the first frame is swapped or the
 * single-shot fallback timer fires, whichever comes first. revealed_ makes reveal() act once, so
 * later frames and timer events do nothing.
 */
#include "firstframereveal.h"

namespace quorvel::host {

WindowVeil WindowVeil::byOpacity()
{
    return {[](QWindow &window) { window.setOpacity(0.0); }, [](QWindow &window) { window.setOpacity(1.0); }};
}

FirstFrameReveal::FirstFrameReveal(QQuickWindow &window, WindowVeil veil, std::chrono::milliseconds fallback)
    : window_(&window)
    , veil_(std::move(veil))
{
    fallback_.setSingleShot(true);
    fallback_.setInterval(fallback);
    connect(&fallback_, &QTimer::timeout, this, &FirstFrameReveal::reveal);
    // Queued: the signal comes from the render thread, the veil is lifted on this one.
    connect(&window, &QQuickWindow::frameSwapped, this, &FirstFrameReveal::reveal, Qt::QueuedConnection);
}

void FirstFrameReveal::show()
{
    // The QPointer turns null if the window has been destroyed, so nothing is covered or shown
    // then.
    if (!window_)
        return;
    if (!revealed_ && veil_.cover)
        veil_.cover(*window_);
    window_->show();
    if (!revealed_)
        fallback_.start();
}

void FirstFrameReveal::reveal()
{
    if (revealed_ || !window_)
        return;
    revealed_ = true;
    fallback_.stop();
    // Later frames are no longer delivered; any already queued reach the guard above and return.
    disconnect(window_, &QQuickWindow::frameSwapped, this, &FirstFrameReveal::reveal);
    if (veil_.uncover)
        veil_.uncover(*window_);
    Q_EMIT revealed();
}

} // namespace quorvel::host
