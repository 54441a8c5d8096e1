/*
 * Defines the light and dark schemes and blends two schemes field by field. Both schemes share one
 * set of accent, error and "on" colours and differ only in their four surface colours. lerp runs
 * lerpColor on each of the twelve fields, so any scheme between the two stays a full scheme.
 */
#include "colorscheme.h"

#include <QRgba64>

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {

// Only the surface colours vary between brightnesses. The primary, secondary and error colours and
// their white "on" colours are fixed here for both.
AppColorScheme scheme(QColor surface, QColor onSurface, QColor containerHighest, QColor onSurfaceVariant)
{
    const QColor white(Qt::white);
    const QColor error(0xE5, 0x39, 0x35);
    return {.primary = QColor(0x63, 0x5C, 0xFA),
        .onPrimary = white,
        .secondary = QColor(0xAE, 0xAA, 0xFD),
        .onSecondary = white,
        .error = error,
        .onError = white,
        .errorContainer = error,
        .onErrorContainer = white,
        .surface = surface,
        .onSurface = onSurface,
        .surfaceContainerHighest = containerHighest,
        .onSurfaceVariant = onSurfaceVariant};
}

} // namespace

AppColorScheme AppColorScheme::light()
{
    return scheme(
        QColor(0xFE, 0xFE, 0xFE), QColor(Qt::black), QColor(0xF5, 0xF7, 0xFA), QColor(0x66, 0x66, 0x66));
}

AppColorScheme AppColorScheme::dark()
{
    return scheme(QColor(0x26, 0x26, 0x24), QColor(0xE0, 0xE6, 0xF1), QColor(0x0E, 0x0E, 0x0C),
        QColor(0x88, 0x92, 0xB0));
}

QColor lerpColor(const QColor &a, const QColor &b, double t)
{
    // A t outside 0..1 gives an end colour exactly; for example, t = 1.5 is clamped to 1 and
    // returns b.
    t = std::clamp(t, 0.0, 1.0);
    // In 16-bit channels, so that the ends are exactly the given colours.
    const QRgba64 x = a.rgba64();
    const QRgba64 y = b.rgba64();
    // Each channel moves linearly and is rounded to the nearest value. With from 0, to 65535 and t
    // 0.5, the value is 32767.5, which rounds to 32768. Because t is clamped, the result stays
    // between the two ends and fits a quint16.
    const auto mix = [t](quint16 from, quint16 to) {
        return static_cast<quint16>(std::lround(from + (static_cast<double>(to) - from) * t));
    };
    return QColor(QRgba64::fromRgba64(mix(x.red(), y.red()), mix(x.green(), y.green()),
        mix(x.blue(), y.blue()), mix(x.alpha(), y.alpha())));
}

// Because lerpColor is exact at its ends, t = 0 returns a scheme equal to a under operator== and t
// = 1 one equal to b.
AppColorScheme AppColorScheme::lerp(const AppColorScheme &a, const AppColorScheme &b, double t)
{
    return {.primary = lerpColor(a.primary, b.primary, t),
        .onPrimary = lerpColor(a.onPrimary, b.onPrimary, t),
        .secondary = lerpColor(a.secondary, b.secondary, t),
        .onSecondary = lerpColor(a.onSecondary, b.onSecondary, t),
        .error = lerpColor(a.error, b.error, t),
        .onError = lerpColor(a.onError, b.onError, t),
        .errorContainer = lerpColor(a.errorContainer, b.errorContainer, t),
        .onErrorContainer = lerpColor(a.onErrorContainer, b.onErrorContainer, t),
        .surface = lerpColor(a.surface, b.surface, t),
        .onSurface = lerpColor(a.onSurface, b.onSurface, t),
        .surfaceContainerHighest = lerpColor(a.surfaceContainerHighest, b.surfaceContainerHighest, t),
        .onSurfaceVariant = lerpColor(a.onSurfaceVariant, b.onSurfaceVariant, t)};
}

} // namespace quorvel
