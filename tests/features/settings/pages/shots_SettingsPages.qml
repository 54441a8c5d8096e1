import QtQuick
import QtTest
import Quorvel.Shell
import Quorvel.Routing
import Quorvel.Testing
import Quorvel.Dialogs
import Quorvel.Toast
import Quorvel.SettingsState
import Quorvel.About
import Quorvel.Backup
import Quorvel.SettingsTesting

// Not a test: pictures of the settings screens for review, in both themes, both languages and
// two sizes. Run under a real X server (the blur needs OpenGL):
//   QUORVEL_SHOTS=/tmp/shots xvfb-run -a build/tests/tst_qml_settings_pages -platform xcb \
//       -input tests/features/settings/pages/shots_SettingsPages.qml
TestCase {
    id: testCase

    name: "SettingsShots"
    when: windowShown
    visible: true
    width: 1280
    height: 720

    Loader {
        id: appLoader
        anchors.fill: parent
        active: false
        sourceComponent: AppShell {}
    }

    property var app: null
    property var navigator: null
    property string folder: ""

    function initTestCase() {
        folder = SettingsTest.environment("QUORVEL_SHOTS")
        if (folder === "")
            skip("QUORVEL_SHOTS is not set")
        tryVerify(() => AppTest.ready, 10000)
        AppTest.markOnboardingSeen()
        appLoader.active = true
        app = appLoader.item
        navigator = findChild(app, "appNavigator")
        tryVerify(() => findChild(app, "updateDialog") !== null, 10000)
        AnimatedDialog.close()
        tryVerify(() => findChild(app, "updateDialog") === null)
    }

    function settle() {
        tryCompare(navigator, "busy", false)
        wait(700)
    }

    function shot(name, prefix) {
        settle()
        grabImage(testCase).save(folder + "/" + prefix + "-" + name + ".png")
    }

    function open(location) {
        AppRouter.go("/")
        AppRouter.push("/settings")
        if (location !== "/settings")
            AppRouter.push(location)
        settle()
        return navigator.currentItem
    }

    function test_pictures() {
        for (const size of [[1280, 720], [700, 900]]) {
            testCase.width = size[0]
            testCase.height = size[1]
            for (const theme of ["light", "dark"]) {
                for (const locale of ["zh", "en"]) {
                    SettingsNotifier.setThemeModeNamed(theme)
                    SettingsNotifier.setLocaleCode(locale)
                    tryCompare(SettingsNotifier, "locale", locale)
                    tryCompare(SettingsNotifier, "themeMode", theme)
                    const prefix = size[0] + "x" + size[1] + "-" + theme + "-" + locale
                    let page = open("/settings")
                    shot("settings", prefix)
                    for (const tile of ["themeRow", "languageRow", "contactRow"]) {
                        page = open("/settings")
                        const row = findChild(page, tile)
                        const list = findChild(page, "settingsList")
                        row.expanded = true
                        wait(300)
                        list.contentY = Math.max(0, Math.min(list.contentHeight - list.height,
                                                             row.mapToItem(list.contentItem, 0, 0).y - 120))
                        shot("settings-" + tile, prefix)
                    }
                    page = open("/settings")
                    page.handleImport()
                    shot("import-confirm", prefix)
                    AnimatedDialog.close(false)
                    ToastController.dismissToast(null)
                    TransferProgressNotice.delayMs = 0
                    // A progress notice as a long import shows it.
                    const file = SettingsTest.newFolder() + "/large.json"
                    SettingsTest.writeLargeBackup(file, 4000, "Big")
                    const answer = () => Qt.callLater(() => DataTransferFilePicker.complete(file))
                    DataTransferFilePicker.jsonFileRequested.connect(answer)
                    page._runImport()
                    tryVerify(() => TransferProgressNotice.showing, 10000)
                    wait(300)
                    grabImage(testCase).save(folder + "/" + prefix + "-import-progress.png")
                    tryVerify(() => !DataTransferNotifier.busy, 60000)
                    DataTransferFilePicker.jsonFileRequested.disconnect(answer)
                    ToastController.dismissToast(null)
                    SettingsTest.postpone(216, 49)
                    page = open("/settings/about-app")
                    findChild(page, "websiteRow").expanded = true
                    shot("about", prefix)
                    SettingsTest.clearPostponement()
                    open("/settings/privacy-policy")
                    shot("privacy-policy", prefix)
                    open("/settings/user-agreement")
                    shot("user-agreement", prefix)
                    page = open("/settings/open-source")
                    shot("open-source", prefix)
                    open("/settings/discussion-group")
                    shot("discussion-group", prefix)
                }
            }
        }
    }
}
