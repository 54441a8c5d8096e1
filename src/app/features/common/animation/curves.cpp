/*
 * Builds cubic Bézier easing curves from the control-point lists in the header and evaluates them
 * for a progress value. Each named easing function builds its curve once from its matching point
 * list, so the function form and the QML Easing.Bezier form trace the same shape. apply() keeps
 * input and output ends fixed, and interval() maps a time window onto 0..1.
 */
#include "curves.h"

#include <QPointF>

#include <algorithm>

namespace quorvel {

QVariantList Curves::points(double x1, double y1, double x2, double y2)
{
    // Qt's bezierCurve format: per segment two control points then the end point, and one segment
    // must end at (1, 1).
    return {x1, y1, x2, y2, 1.0, 1.0};
}

QEasingCurve Curves::bezier(const QVariantList &points)
{
    // Reads only the first four entries, the two control points; the start (0, 0) is implicit in a
    // BezierSpline curve.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(points[0].toDouble(), points[1].toDouble()),
        QPointF(points[2].toDouble(), points[3].toDouble()), QPointF(1.0, 1.0));
    return curve;
}

double Curves::apply(const QEasingCurve &curve, double t)
{
    // Input outside 0..1 is held at the ends, for example 1.3 gives 1.0 and -0.2 gives 0.0. At the
    // ends the value is returned as is, so an animation lands exactly on 0 or 1 whatever the
    // spline evaluation gives there.
    t = std::clamp(t, 0.0, 1.0);
    if (t <= 0.0 || t >= 1.0)
        return t;
    return curve.valueForProgress(t);
}

// Built once each: bindings evaluate these every frame of an animation.
double Curves::easeOut(double t)
{
    static const QEasingCurve curve = bezier(easeOutPoints());
    return apply(curve, t);
}

double Curves::easeIn(double t)
{
    static const QEasingCurve curve = bezier(easeInPoints());
    return apply(curve, t);
}

double Curves::easeOutCubic(double t)
{
    static const QEasingCurve curve = bezier(easeOutCubicPoints());
    return apply(curve, t);
}

double Curves::easeInCubic(double t)
{
    static const QEasingCurve curve = bezier(easeInCubicPoints());
    return apply(curve, t);
}

double Curves::easeInOutCubic(double t)
{
    static const QEasingCurve curve = bezier(easeInOutCubicPoints());
    return apply(curve, t);
}

double Curves::interval(double t, double begin, double end)
{
    // With an empty or reversed window the result is a step at `end`: for begin = end = 0.3, t =
    // 0.3 gives 1 and t = 0.29 gives 0.
    if (end <= begin)
        return t >= end ? 1.0 : 0.0;
    // Example: t = 0.5, begin = 0.25, end = 0.75 gives 0.25 / 0.5 = 0.5.
    return std::clamp((t - begin) / (end - begin), 0.0, 1.0);
}

} // namespace quorvel
