#pragma once

#include "colorscheme.h"
#include "systemcolorscheme.h"
#include "thememode.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QVariantAnimation>
#include <QVariantMap>

#include <memory>

class QQmlEngine;
class QJSEngine;

namespace quorvel {

/// @brief The application theme: the light and dark colour schemes, the choice between them
/// (light, dark or following the system) and the settings every screen's controls share.
///
/// A change of brightness is animated: `darkness` runs from 0 (light) to 1 (dark) over 200 ms
/// and every colour is the blend of both schemes at that point. One instance per QML engine.
class AppTheme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(quorvel::ThemeMode::Value mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(bool systemDark READ systemDark NOTIFY systemDarkChanged)
    /// The brightness the theme is at or moving to.
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)
    /// 0 = light, 1 = dark; in between while the colours change.
    Q_PROPERTY(double darkness READ darkness NOTIFY colorsChanged)
    Q_PROPERTY(int transitionDuration READ transitionDuration CONSTANT)
    /// The unblended colours of each scheme by name ({ primary: …, surface: … }), for looks that
    /// take one colour in the light theme and another in the dark one.
    Q_PROPERTY(QVariantMap lightColors READ lightColors CONSTANT)
    Q_PROPERTY(QVariantMap darkColors READ darkColors CONSTANT)

    Q_PROPERTY(QColor primary READ primary NOTIFY colorsChanged)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY colorsChanged)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY colorsChanged)
    Q_PROPERTY(QColor onSecondary READ onSecondary NOTIFY colorsChanged)
    Q_PROPERTY(QColor error READ error NOTIFY colorsChanged)
    Q_PROPERTY(QColor onError READ onError NOTIFY colorsChanged)
    Q_PROPERTY(QColor errorContainer READ errorContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor onErrorContainer READ onErrorContainer NOTIFY colorsChanged)
    Q_PROPERTY(QColor surface READ surface NOTIFY colorsChanged)
    Q_PROPERTY(QColor onSurface READ onSurface NOTIFY colorsChanged)
    Q_PROPERTY(QColor surfaceContainerHighest READ surfaceContainerHighest NOTIFY colorsChanged)
    Q_PROPERTY(QColor onSurfaceVariant READ onSurfaceVariant NOTIFY colorsChanged)
    // Derived colours of the shared control settings.
    Q_PROPERTY(QColor dividerColor READ dividerColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor fieldBorderColor READ fieldBorderColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor chipSelectedColor READ chipSelectedColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor cardShadowColor READ cardShadowColor NOTIFY colorsChanged)
    Q_PROPERTY(int cardElevation READ cardElevation NOTIFY darkChanged)

    // Fonts.
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(QString iconFontFamily READ iconFontFamily CONSTANT)

    // Shapes and spacing shared by the controls (logical pixels).
    Q_PROPERTY(int titleFontSize MEMBER titleFontSize_ CONSTANT)
    Q_PROPERTY(int cardRadius MEMBER cardRadius_ CONSTANT)
    Q_PROPERTY(int cardMarginHorizontal MEMBER cardMarginHorizontal_ CONSTANT)
    Q_PROPERTY(int cardMarginVertical MEMBER cardMarginVertical_ CONSTANT)
    Q_PROPERTY(int fieldRadius MEMBER fieldRadius_ CONSTANT)
    Q_PROPERTY(int fieldPaddingHorizontal MEMBER fieldPaddingHorizontal_ CONSTANT)
    Q_PROPERTY(int fieldPaddingVertical MEMBER fieldPaddingVertical_ CONSTANT)
    Q_PROPERTY(int fieldFocusedBorderWidth MEMBER fieldFocusedBorderWidth_ CONSTANT)
    Q_PROPERTY(int buttonRadius MEMBER buttonRadius_ CONSTANT)
    Q_PROPERTY(int buttonPaddingHorizontal MEMBER buttonPaddingHorizontal_ CONSTANT)
    Q_PROPERTY(int buttonPaddingVertical MEMBER buttonPaddingVertical_ CONSTANT)
    Q_PROPERTY(int buttonFontSize MEMBER buttonFontSize_ CONSTANT)
    Q_PROPERTY(int textButtonFontSize MEMBER textButtonFontSize_ CONSTANT)
    Q_PROPERTY(int fabRadius MEMBER fabRadius_ CONSTANT)
    Q_PROPERTY(int fabElevation MEMBER fabElevation_ CONSTANT)
    Q_PROPERTY(int listTileRadius MEMBER listTileRadius_ CONSTANT)
    Q_PROPERTY(int listTilePaddingHorizontal MEMBER listTilePaddingHorizontal_ CONSTANT)
    Q_PROPERTY(int listTilePaddingVertical MEMBER listTilePaddingVertical_ CONSTANT)
    Q_PROPERTY(int dialogRadius MEMBER dialogRadius_ CONSTANT)
    Q_PROPERTY(int snackBarRadius MEMBER snackBarRadius_ CONSTANT)
    Q_PROPERTY(int chipRadius MEMBER chipRadius_ CONSTANT)
    Q_PROPERTY(int chipFontSize MEMBER chipFontSize_ CONSTANT)
    /// Slide (from the right, iOS style) or FadeUpwards (Linux).
    Q_PROPERTY(PageTransition pageTransition READ pageTransition CONSTANT)

public:
    enum PageTransition { Slide, FadeUpwards };
    Q_ENUM(PageTransition)

    static constexpr int transitionMs = 200;

    explicit AppTheme(std::unique_ptr<SystemColorScheme> system, QObject *parent = nullptr);
    ~AppTheme() override;

    static AppTheme *create(QQmlEngine *engine, QJSEngine *scriptEngine);
    /// The system scheme each engine's theme watches; set before the first engine (tests).
    static void setSystemColorSchemeFactory(SystemColorSchemeFactory factory);

    [[nodiscard]] ThemeMode::Value mode() const { return mode_; }
    void setMode(ThemeMode::Value mode);
    [[nodiscard]] bool systemDark() const;
    [[nodiscard]] bool dark() const { return dark_; }
    [[nodiscard]] double darkness() const { return darkness_; }
    [[nodiscard]] int transitionDuration() const { return transitionMs; }
    [[nodiscard]] const AppColorScheme &colors() const { return colors_; }
    [[nodiscard]] static QVariantMap lightColors();
    [[nodiscard]] static QVariantMap darkColors();

    [[nodiscard]] QColor primary() const { return colors_.primary; }
    [[nodiscard]] QColor onPrimary() const { return colors_.onPrimary; }
    [[nodiscard]] QColor secondary() const { return colors_.secondary; }
    [[nodiscard]] QColor onSecondary() const { return colors_.onSecondary; }
    [[nodiscard]] QColor error() const { return colors_.error; }
    [[nodiscard]] QColor onError() const { return colors_.onError; }
    [[nodiscard]] QColor errorContainer() const { return colors_.errorContainer; }
    [[nodiscard]] QColor onErrorContainer() const { return colors_.onErrorContainer; }
    [[nodiscard]] QColor surface() const { return colors_.surface; }
    [[nodiscard]] QColor onSurface() const { return colors_.onSurface; }
    [[nodiscard]] QColor surfaceContainerHighest() const { return colors_.surfaceContainerHighest; }
    [[nodiscard]] QColor onSurfaceVariant() const { return colors_.onSurfaceVariant; }
    [[nodiscard]] QColor dividerColor() const { return withAlpha(colors_.onSurfaceVariant, 0.1); }
    [[nodiscard]] QColor fieldBorderColor() const { return withAlpha(colors_.onSurfaceVariant, 0.2); }
    [[nodiscard]] QColor chipSelectedColor() const { return withAlpha(colors_.primary, 0.15); }
    [[nodiscard]] QColor cardShadowColor() const
    {
        return withAlpha(QColor(Qt::black), 0.05 + 0.15 * darkness_);
    }
    [[nodiscard]] int cardElevation() const { return dark_ ? 2 : 1; }

    [[nodiscard]] static QString fontFamily();
    [[nodiscard]] static QString iconFontFamily();
    [[nodiscard]] static PageTransition pageTransition();

    /// `light` blended towards `dark` by `darkness` (pass AppTheme.darkness so bindings follow it).
    Q_INVOKABLE static QColor mix(const QColor &light, const QColor &dark, double darkness);
    /// `color` with its alpha multiplied by `opacity`.
    Q_INVOKABLE static QColor withAlpha(const QColor &color, double opacity);

Q_SIGNALS:
    void modeChanged();
    void systemDarkChanged();
    void darkChanged();
    void colorsChanged();

private:
    void updateBrightness();
    void setDarkness(double value);

    std::unique_ptr<SystemColorScheme> system_;
    ThemeMode::Value mode_ = ThemeMode::System;
    bool dark_ = false;
    double darkness_ = 0.0;
    AppColorScheme colors_;
    QVariantAnimation transition_;

    int titleFontSize_ = 18;
    int cardRadius_ = 16;
    int cardMarginHorizontal_ = 16;
    int cardMarginVertical_ = 6;
    int fieldRadius_ = 12;
    int fieldPaddingHorizontal_ = 16;
    int fieldPaddingVertical_ = 14;
    int fieldFocusedBorderWidth_ = 2;
    int buttonRadius_ = 12;
    int buttonPaddingHorizontal_ = 24;
    int buttonPaddingVertical_ = 14;
    int buttonFontSize_ = 16;
    int textButtonFontSize_ = 14;
    int fabRadius_ = 16;
    int fabElevation_ = 4;
    int listTileRadius_ = 12;
    int listTilePaddingHorizontal_ = 16;
    int listTilePaddingVertical_ = 4;
    int dialogRadius_ = 20;
    int snackBarRadius_ = 12;
    int chipRadius_ = 8;
    int chipFontSize_ = 13;
};

} // namespace quorvel
