import QtQuick
import QtQuick.Controls.Material
import Quorvel.Theme
import Quorvel.L10n
import Quorvel.Toast
import Quorvel.Dialogs
import Quorvel.Animation
import Quorvel.SettingsState

// The application shell: applies the stored theme and language (both switch live, the pages
// stay), and stacks the routed pages, the dialogs over them and the toasts over everything.
Item {
    id: app

    readonly property string title: "Quorvel"

    objectName: "appShell"

    // Only the theme mode and the language are watched.
    Binding {
        target: AppTheme
        property: "mode"
        value: SettingsNotifier.themeMode
    }

    Binding {
        target: AppLocalizations
        property: "language"
        value: SettingsNotifier.locale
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
        controller: ToastController
        reduceMotion: MotionSettings.reduceMotion

        DialogHost {
            id: dialogHost

            AppNavigator {}
        }
    }
}
