import QtQuick
import QtQuick.Controls.Material
import Quorvel.Bootstrap
import Quorvel.Theme
import Quorvel.L10n
import Quorvel.Toast
import Quorvel.Dialogs
import Quorvel.Navigator

// The application shell: applies the stored theme and language (both switch live, the pages
// stay), and stacks the routed pages, the dialogs over them and the toasts over everything.
Item {
    id: app

    // The gate's scope: providers are read from it, and every page receives it.
    property AppScope scope

    readonly property string title: "Quorvel"
    readonly property var settings: scope ? scope.object("settingsProvider") : null
    readonly property var toasts: scope ? scope.object("toastProvider") : null
    readonly property var motion: scope ? scope.object("motionSettingsProvider") : null

    objectName: "appShell"

    // Only the theme mode and the language are watched.
    Binding {
        target: AppTheme
        property: "modeName"
        value: app.settings ? app.settings.themeMode : "system"
        when: app.settings !== null
    }

    Binding {
        target: AppLocalizations
        property: "languageCode"
        value: app.settings ? app.settings.locale : "zh"
        when: app.settings !== null
    }

    // The standard controls follow the theme.
    Material.theme: AppTheme.dark ? Material.Dark : Material.Light
    Material.primary: AppTheme.primary
    Material.accent: AppTheme.primary
    Material.foreground: AppTheme.onSurface
    Material.background: "transparent"

    ToastHost {
        id: toastHost
        anchors.fill: parent
        controller: app.toasts
        reduceMotion: app.motion ? app.motion.reduceMotion : false

        DialogHost {
            id: dialogHost

            // Pages read their state from the scope, so none is made before it is known.
            Loader {
                active: app.scope !== null
                sourceComponent: AppNavigator {
                    scope: app.scope
                }
            }
        }
    }
}
