/*
 * Drives the theme's brightness. The system scheme and the chosen mode decide whether the theme is
 * dark, and an animation moves darkness between 0 and 1, recomputing the blended colours and
 * emitting colorsChanged at each step. updateBrightness is the one place the target changes; it
 * runs on mode changes and on system scheme changes. The static helpers expose the unblended
 * schemes, the fonts and the page transition for each platform.
 */
#include "apptheme.h"

#include <QQmlEngine>

#include <cmath>

namespace quorvel {

namespace {

SystemColorSchemeFactory &schemeFactory()
{
    // Defaults to the Qt-backed scheme; setSystemColorSchemeFactory replaces it for themes created
    // afterwards.
    static SystemColorSchemeFactory factory = [] { return std::make_unique<QtSystemColorScheme>(); };
    return factory;
}

} // namespace

AppTheme::AppTheme(std::unique_ptr<SystemColorScheme> system, QObject *parent)
    : QObject(parent)
    , system_(std::move(system))
{
    // Without a system scheme, systemDark stays false and System mode means light.
    if (system_)
        connect(system_.get(), &SystemColorScheme::changed, this, [this] {
            Q_EMIT systemDarkChanged();
            updateBrightness();
        });
    dark_ = systemDark();
    // The first state is set directly, not animated, so the theme starts at its final colours.
    setDarkness(dark_ ? 1.0 : 0.0);
    transition_.setDuration(transitionMs);
    connect(&transition_, &QVariantAnimation::valueChanged, this,
        [this](const QVariant &value) { setDarkness(value.toDouble()); });
}

AppTheme::~AppTheme() = default;

AppTheme *AppTheme::create(QQmlEngine *engine, QJSEngine *)
{
    // Owned by the engine: one theme per engine, gone with it.
    return new AppTheme(schemeFactory()(), engine);
}

void AppTheme::setSystemColorSchemeFactory(SystemColorSchemeFactory factory)
{
    schemeFactory() = std::move(factory);
}

void AppTheme::setMode(ThemeMode::Value mode)
{
    if (mode == mode_)
        return;
    mode_ = mode;
    Q_EMIT modeChanged();
    updateBrightness();
}

bool AppTheme::systemDark() const
{
    return system_ && system_->isDark();
}

void AppTheme::updateBrightness()
{
    const bool dark = mode_ == ThemeMode::Dark || (mode_ == ThemeMode::System && systemDark());
    // No animation restarts when the target is unchanged, e.g. when switching from System to Dark
    // while the system is already dark.
    if (dark == dark_)
        return;
    dark_ = dark;
    Q_EMIT darkChanged();
    // Start from where a running change stands, so reversing midway does not jump.
    transition_.stop();
    transition_.setStartValue(darkness_);
    transition_.setEndValue(dark ? 1.0 : 0.0);
    // The duration scales with the distance left: reversing at darkness 0.25 towards light takes
    // 200 × 0.25 = 50 ms.
    transition_.setDuration(static_cast<int>(transitionMs * std::abs((dark ? 1.0 : 0.0) - darkness_)));
    transition_.start();
}

void AppTheme::setDarkness(double value)
{
    darkness_ = value;
    // Every colour is recomputed from both schemes at each step, so colorsChanged covers all
    // colour properties and darkness.
    colors_ = AppColorScheme::lerp(AppColorScheme::light(), AppColorScheme::dark(), value);
    Q_EMIT colorsChanged();
}

namespace {

QVariantMap colorMap(const AppColorScheme &scheme)
{
    return {{QStringLiteral("primary"), scheme.primary}, {QStringLiteral("onPrimary"), scheme.onPrimary},
        {QStringLiteral("secondary"), scheme.secondary}, {QStringLiteral("onSecondary"), scheme.onSecondary},
        {QStringLiteral("error"), scheme.error}, {QStringLiteral("onError"), scheme.onError},
        {QStringLiteral("errorContainer"), scheme.errorContainer},
        {QStringLiteral("onErrorContainer"), scheme.onErrorContainer},
        {QStringLiteral("surface"), scheme.surface}, {QStringLiteral("onSurface"), scheme.onSurface},
        {QStringLiteral("surfaceContainerHighest"), scheme.surfaceContainerHighest},
        {QStringLiteral("onSurfaceVariant"), scheme.onSurfaceVariant}};
}

} // namespace

QVariantMap AppTheme::lightColors()
{
    return colorMap(AppColorScheme::light());
}

QVariantMap AppTheme::darkColors()
{
    return colorMap(AppColorScheme::dark());
}

QString AppTheme::fontFamily()
{
#ifdef Q_OS_WIN
    return QStringLiteral("Microsoft YaHei UI");
#else
    // Named explicitly: fontconfig's fallback picks the Japanese variant with its glyph shapes.
    return QStringLiteral("Noto Sans CJK SC");
#endif
}

QString AppTheme::iconFontFamily()
{
    return QStringLiteral("Material Icons");
}

AppTheme::PageTransition AppTheme::pageTransition()
{
#if defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
    return FadeUpwards;
#else
    return Slide;
#endif
}

QColor AppTheme::mix(const QColor &light, const QColor &dark, double darkness)
{
    return lerpColor(light, dark, darkness);
}

QColor AppTheme::withAlpha(const QColor &color, double opacity)
{
    QColor result = color;
    // The alpha is multiplied, not set: opacity 0.5 on a colour with alpha 0.8 gives 0.4.
    result.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return result;
}

} // namespace quorvel
