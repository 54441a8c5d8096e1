/*
 * Tracks whether the platform reports a dark theme. The value is read once when the object is
 * built. It is read again on palette or theme change events, which are filtered from the
 * application object, and on Windows also on a two-second timer. refresh emits changed() only when
 * the value actually flips.
 */
#include "systemcolorscheme.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QSettings>

namespace quorvel {

QtSystemColorScheme::QtSystemColorScheme(QObject *parent)
    : SystemColorScheme(parent)
    , dark_(readSystemDark())
{
    // Without an application instance no filter is installed. Only the Windows poll can then
    // update the value.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
#ifdef Q_OS_WIN
    poll_.setInterval(2000);
    connect(&poll_, &QTimer::timeout, this, &QtSystemColorScheme::refresh);
    poll_.start();
#endif
}

QtSystemColorScheme::~QtSystemColorScheme()
{
    // Removes the filter so the application no longer calls into this object once it is gone.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool QtSystemColorScheme::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ApplicationPaletteChange:
    case QEvent::ThemeChange:
        refresh();
        break;
    default:
        break;
    }
    // The filter only observes: the event is handed on and is never consumed here.
    return SystemColorScheme::eventFilter(watched, event);
}

void QtSystemColorScheme::refresh()
{
    const bool dark = readSystemDark();
    if (dark == dark_)
        return;
    dark_ = dark;
    Q_EMIT changed();
}

bool QtSystemColorScheme::readSystemDark()
{
#ifdef Q_OS_WIN
    const QSettings personalize(
        QStringLiteral(
            "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"),
        QSettings::NativeFormat);
    // A missing value defaults to 1, which reads as light.
    return personalize.value(QStringLiteral("AppsUseLightTheme"), 1).toInt() == 0;
#else
    // Without a GUI application there is no palette to read, so the theme reports light.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    const QPalette palette = QGuiApplication::palette();
    // Dark means a window colour darker than its text. Light text on a dark window gives true; a
    // white window with black text gives false.
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
#endif
}

} // namespace quorvel
