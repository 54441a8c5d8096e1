#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <deque>

namespace quorvel {

/// @brief A press and vertical-drag detector that reports the release velocity, measured from
/// the events' own timestamps (so a test's synthetic events give exact speeds).
///
/// A drag starts once the pointer moved `startDistance` pixels more vertically than sideways;
/// horizontal movement alone never starts one. Children on top (buttons) keep their own presses.
class VerticalDragArea : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool pressed READ isPressed NOTIFY pressedChanged)
    Q_PROPERTY(bool dragging READ isDragging NOTIFY draggingChanged)
    Q_PROPERTY(qreal startDistance READ startDistance WRITE setStartDistance NOTIFY startDistanceChanged)

public:
    /// Samples older than this before the last one do not count towards the velocity.
    static constexpr qint64 velocityHorizonMs = 100;
    /// A pointer that rested this long before its release has no velocity.
    static constexpr qint64 restThresholdMs = 40;

    explicit VerticalDragArea(QQuickItem *parent = nullptr);

    [[nodiscard]] bool isPressed() const { return pressed_; }
    [[nodiscard]] bool isDragging() const { return dragging_; }
    [[nodiscard]] qreal startDistance() const { return startDistance_; }
    void setStartDistance(qreal distance);

Q_SIGNALS:
    void pressedChanged();
    void draggingChanged();
    void startDistanceChanged();
    void dragStarted();
    /// `delta`: the vertical movement since the previous update (positive is down).
    void dragUpdated(qreal delta);
    /// `velocity`: vertical pixels per second at release (negative is up).
    void dragEnded(qreal velocity);
    /// The press or drag was taken away (another item grabbed the pointer, the window lost it).
    void canceled();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;

private:
    struct Sample {
        qint64 time;
        qreal y;
    };

    void setPressed(bool pressed);
    void setDragging(bool dragging);
    void addSample(qint64 time, qreal y);
    [[nodiscard]] qreal releaseVelocity(qint64 releaseTime) const;

    bool pressed_ = false;
    bool dragging_ = false;
    qreal startDistance_ = 2.0;
    QPointF pressPosition_;
    qreal lastY_ = 0.0;
    std::deque<Sample> samples_;
};

} // namespace quorvel
