/*
 * Exposes one set of motion curves in two forms. Each `...Points` property is a six-value list
 * (x1, y1, x2, y2, 1, 1) that QML can pass straight to `easing.bezierCurve`. The invokable
 * functions evaluate the same curves for script code that eases a value by hand. Only five of the
 * nine curves also have a function form; the others exist only as point lists. All members are
 * static, so the singleton instance carries no state.
 */
#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QVariantList>

namespace quorvel {

/// @brief The motion curves of the interface as functions of 0..1, and as control points for
/// QML's `Easing.Bezier` (`easing.bezierCurve: Curves.easeOutBackPoints`).
class Curves : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QVariantList easeOutPoints READ easeOutPoints CONSTANT)
    Q_PROPERTY(QVariantList easeInPoints READ easeInPoints CONSTANT)
    Q_PROPERTY(QVariantList easeOutBackPoints READ easeOutBackPoints CONSTANT)
    Q_PROPERTY(QVariantList easeOutCubicPoints READ easeOutCubicPoints CONSTANT)
    Q_PROPERTY(QVariantList easeInCubicPoints READ easeInCubicPoints CONSTANT)
    Q_PROPERTY(QVariantList easeInOutCubicPoints READ easeInOutCubicPoints CONSTANT)
    Q_PROPERTY(QVariantList fastOutSlowInPoints READ fastOutSlowInPoints CONSTANT)
    Q_PROPERTY(QVariantList linearToEaseOutPoints READ linearToEaseOutPoints CONSTANT)
    Q_PROPERTY(QVariantList easeInToLinearPoints READ easeInToLinearPoints CONSTANT)

public:
    using QObject::QObject;

    [[nodiscard]] static QVariantList easeOutPoints() { return points(0.0, 0.0, 0.58, 1.0); }
    [[nodiscard]] static QVariantList easeInPoints() { return points(0.42, 0.0, 1.0, 1.0); }
    // The second control point's y is above 1, so this curve rises past its end value and then
    // settles back to 1.
    [[nodiscard]] static QVariantList easeOutBackPoints() { return points(0.175, 0.885, 0.32, 1.275); }
    [[nodiscard]] static QVariantList easeOutCubicPoints() { return points(0.215, 0.61, 0.355, 1.0); }
    [[nodiscard]] static QVariantList easeInCubicPoints() { return points(0.55, 0.055, 0.675, 0.19); }
    [[nodiscard]] static QVariantList easeInOutCubicPoints() { return points(0.645, 0.045, 0.355, 1.0); }
    [[nodiscard]] static QVariantList fastOutSlowInPoints() { return points(0.4, 0.0, 0.2, 1.0); }
    [[nodiscard]] static QVariantList linearToEaseOutPoints() { return points(0.35, 0.91, 0.33, 0.97); }
    [[nodiscard]] static QVariantList easeInToLinearPoints() { return points(0.67, 0.03, 0.65, 0.09); }

    // These five take t in 0..1, clamp anything outside, and return the eased value. Each builds
    // its curve from the matching `...Points` list.
    Q_INVOKABLE static double easeOut(double t);
    Q_INVOKABLE static double easeIn(double t);
    Q_INVOKABLE static double easeOutCubic(double t);
    Q_INVOKABLE static double easeInCubic(double t);
    Q_INVOKABLE static double easeInOutCubic(double t);

    /// The part of `t` between `begin` and `end`, as 0..1 (0 before `begin`, 1 after `end`).
    Q_INVOKABLE static double interval(double t, double begin, double end);

private:
    // Appends the fixed end point (1, 1) to the two control points.
    static QVariantList points(double x1, double y1, double x2, double y2);
    // Expects at least the four control-point values that points() yields.
    static QEasingCurve bezier(const QVariantList &points);
    // Clamps t and returns the ends unchanged before evaluating the spline.
    static double apply(const QEasingCurve &curve, double t);
};

} // namespace quorvel
