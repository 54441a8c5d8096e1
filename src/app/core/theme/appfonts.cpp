/*
 * Registers the bundled icon font and sets the interface family at 14 pixels as the application
 * font, once per process.
 */
#include "appfonts.h"

#include "apptheme.h"
#include "logging/logcategories.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

namespace quorvel {

void installAppFonts()
{
    static bool installed = false;
    if (installed)
        return;
    // The flag is set before loading, so a failed font load is not retried.
    installed = true;
    if (QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf")) < 0)
        qCWarning(lcUi) << "Cannot load the icon font";
    QFont font = QGuiApplication::font();
    font.setFamilies({AppTheme::fontFamily()});
    font.setPixelSize(14);
    QGuiApplication::setFont(font);
}

} // namespace quorvel
