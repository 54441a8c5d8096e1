#pragma once

#include <QColor>

namespace quorvel {

/// @brief The colours of one brightness of the application theme; everything else derives from them.
struct AppColorScheme {
    QColor primary;
    QColor onPrimary;
    QColor secondary;
    QColor onSecondary;
    QColor error;
    QColor onError;
    // No container colours are given, so the error container falls back to the error colours.
    QColor errorContainer;
    QColor onErrorContainer;
    QColor surface;
    QColor onSurface;
    QColor surfaceContainerHighest;
    QColor onSurfaceVariant;

    [[nodiscard]] static AppColorScheme light();
    [[nodiscard]] static AppColorScheme dark();

    /// Channel-wise blend from `a` (t = 0) to `b` (t = 1).
    [[nodiscard]] static AppColorScheme lerp(const AppColorScheme &a, const AppColorScheme &b, double t);

    friend bool operator==(const AppColorScheme &, const AppColorScheme &) = default;
};

/// Channel-wise (ARGB, not premultiplied) blend from `a` to `b`.
[[nodiscard]] QColor lerpColor(const QColor &a, const QColor &b, double t);

} // namespace quorvel
