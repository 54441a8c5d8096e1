/*
 * Turns left-button presses into vertical drag gestures. A press records its position and starts a
 * list of (timestamp, scene y) samples. Each move adds a sample and, once the movement qualifies,
 * takes the pointer grab and emits per-move deltas. A release emits dragEnded with a least-squares
 * velocity over the last samples. Losing the grab resets the same state, ends an open drag with
 * zero velocity and emits canceled.
 */
#include "verticaldragarea.h"

#include <QMouseEvent>

#include <cmath>

namespace quorvel {

VerticalDragArea::VerticalDragArea(QQuickItem *parent)
    : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    // Until a drag starts, an ancestor that filters mouse events may still take the pointer.
    setKeepMouseGrab(false);
}

void VerticalDragArea::setStartDistance(qreal distance)
{
    if (qFuzzyCompare(distance, startDistance_))
        return;
    startDistance_ = distance;
    Q_EMIT startDistanceChanged();
}

void VerticalDragArea::mousePressEvent(QMouseEvent *event)
{
    if (!isEnabled()) {
        // Ignored, so the press goes on to items underneath.
        event->ignore();
        return;
    }
    pressPosition_ = event->position();
    // Scene coordinates stay put while the item itself follows the drag, so deltas do not feed
    // back.
    lastY_ = event->scenePosition().y();
    samples_.clear();
    addSample(static_cast<qint64>(event->timestamp()), lastY_);
    setPressed(true);
    event->accept();
}

void VerticalDragArea::mouseMoveEvent(QMouseEvent *event)
{
    if (!pressed_)
        return;
    const qreal y = event->scenePosition().y();
    addSample(static_cast<qint64>(event->timestamp()), y);
    if (!dragging_) {
        const QPointF moved = event->position() - pressPosition_;
        // With startDistance 2, a move of (1, 3) starts a drag (3 ≥ 2 and 3 > 1), while (3, 3) or
        // (0, 1.5) do not. A move exactly equal to the distance counts.
        if (std::abs(moved.y()) < startDistance_ || std::abs(moved.y()) <= std::abs(moved.x()))
            return;
        // From here on the gesture is ours, even when the pointer leaves the item.
        setKeepMouseGrab(true);
        setDragging(true);
        Q_EMIT dragStarted();
        // The movement that opened the drag counts, as the user sees it.
        lastY_ = y - moved.y();
    }
    const qreal delta = y - lastY_;
    lastY_ = y;
    // Zero deltas, as from purely sideways motion during a drag, are not reported.
    if (delta != 0.0)
        Q_EMIT dragUpdated(delta);
    event->accept();
}

void VerticalDragArea::mouseReleaseEvent(QMouseEvent *event)
{
    if (!pressed_)
        return;
    const bool wasDragging = dragging_;
    // Velocity is measured before the state is reset. A press without a drag gets no dragEnded at
    // all.
    const qreal velocity = wasDragging ? releaseVelocity(static_cast<qint64>(event->timestamp())) : 0.0;
    setKeepMouseGrab(false);
    setDragging(false);
    setPressed(false);
    if (wasDragging)
        Q_EMIT dragEnded(velocity);
    event->accept();
}

void VerticalDragArea::mouseUngrabEvent()
{
    if (!pressed_)
        return;
    const bool wasDragging = dragging_;
    setKeepMouseGrab(false);
    setDragging(false);
    setPressed(false);
    // A lost drag still ends: the notice must not stay half pulled away.
    if (wasDragging)
        Q_EMIT dragEnded(0.0);
    Q_EMIT canceled();
}

void VerticalDragArea::setPressed(bool pressed)
{
    if (pressed_ == pressed)
        return;
    pressed_ = pressed;
    Q_EMIT pressedChanged();
}

void VerticalDragArea::setDragging(bool dragging)
{
    if (dragging_ == dragging)
        return;
    dragging_ = dragging;
    Q_EMIT draggingChanged();
}

void VerticalDragArea::addSample(qint64 time, qreal y)
{
    samples_.push_back({time, y});
    // Keeps at least two samples even when they span more than velocityHorizonMs.
    while (samples_.size() > 2 && samples_.back().time - samples_.front().time > velocityHorizonMs)
        samples_.pop_front();
}

qreal VerticalDragArea::releaseVelocity(qint64 releaseTime) const
{
    // A release long after the last move is a stop, not a fling.
    if (samples_.size() < 2 || releaseTime - samples_.back().time > restThresholdMs)
        return 0.0;
    // Least-squares slope of position over time across the recent samples.
    const qint64 t0 = samples_.front().time;
    double n = 0, sumT = 0, sumY = 0, sumTT = 0, sumTY = 0;
    for (const auto &sample : samples_) {
        // The samples kept as a minimum by addSample can still be older than the horizon. Skipping
        // them can leave n below 2.
        if (samples_.back().time - sample.time > velocityHorizonMs)
            continue;
        // Seconds, so the slope comes out in pixels per second.
        const double t = static_cast<double>(sample.time - t0) / 1000.0;
        n += 1;
        sumT += t;
        sumY += sample.y;
        sumTT += t * t;
        sumTY += t * sample.y;
    }
    const double denominator = n * sumTT - sumT * sumT;
    if (n < 2 || std::abs(denominator) < 1e-12)
        return 0.0;
    // Example: samples (0 ms, 0), (10 ms, 5), (20 ms, 10) give a numerator of 0.75 − 0.45 = 0.3
    // and a denominator of 0.0015 − 0.0009 = 0.0006, so 500 px/s downwards.
    return (n * sumTY - sumT * sumY) / denominator;
}

} // namespace quorvel
