import QtQuick
import QtTest
import Quorvel.Shell
import Quorvel.Routing
import Quorvel.Testing
import Quorvel.Theme
import Quorvel.L10n
import Quorvel.Dialogs
import Quorvel.Toast
import Quorvel.ApiConfig
import Quorvel.SettingsState
import Quorvel.About
import Quorvel.Backup
import Quorvel.SettingsTesting

// The settings hub on the real application: navigation, theme and language, contact items, and
// the backup export and import through the screen (the test answers the file pickers).
TestCase {
    id: testCase

    name: "SettingsPage"
    when: windowShown
    visible: true
    width: 900
    height: 900

    Loader {
        id: appLoader
        anchors.fill: parent
        active: false
        sourceComponent: AppShell {}
    }

    property var app: null
    property var navigator: null
    // What the next picker request is answered with ("" cancels).
    property string pickerChoice: ""
    property int pickerQuestions: 0

    Connections {
        id: pickerAnswers
        target: null
        function onDirectoryRequested() {
            testCase.answerPicker()
        }
        function onJsonFileRequested() {
            testCase.answerPicker()
        }
    }

    function answerPicker() {
        pickerQuestions += 1
        const choice = pickerChoice
        Qt.callLater(() => DataTransferFilePicker.complete(choice))
    }

    function initTestCase() {
        tryVerify(() => AppTest.ready, 10000, "start-up finishes")
        AppTest.markOnboardingSeen()
        SettingsNotifier.setLocaleCode("en")
        tryCompare(SettingsNotifier, "locale", AppLanguage.En)
        appLoader.active = true
        app = appLoader.item
        pickerAnswers.target = DataTransferFilePicker
        navigator = findChild(app, "appNavigator")
        verify(navigator)
        // The start-up check offers build 216 over the home screen.
        tryVerify(() => findChild(app, "updateDialog") !== null, 10000)
        AnimatedDialog.close()
        tryVerify(() => findChild(app, "updateDialog") === null)
    }

    function init() {
        SettingsNotifier.setLocaleCode("en")
        tryCompare(SettingsNotifier, "locale", AppLanguage.En)
        AppRouter.go("/")
        AppRouter.push("/settings")
        tryCompare(navigator, "busy", false)
        tryVerify(() => page() !== null && page().objectName === "settingsPage")
        ToastController.dismissToast(null)
        tryCompare(ToastController, "queueLength", 0)
        tryCompare(ToastController, "hasCurrent", false)
        pickerQuestions = 0
    }

    // A failed case may leave a dialog or a file choice open.
    function cleanup() {
        DataTransferFilePicker.cancel()
        while (AnimatedDialog.close(undefined)) {}
        tryCompare(AnimatedDialog, "anyOpen", false)
        tryCompare(DataTransferNotifier, "busy", false, 60000)
    }

    function page() {
        return navigator.currentItem
    }
    function row(name) {
        const found = findChild(page(), name)
        verify(found, name)
        return found
    }
    // Scrolls the settings list so that `item` is in view.
    function reveal(item) {
        const list = findChild(page(), "settingsList")
        const y = item.mapToItem(list.contentItem, 0, 0).y
        list.contentY = Math.max(0, Math.min(y - 100, list.contentHeight - list.height))
    }
    function tap(item) {
        reveal(item)
        mouseClick(item, item.width / 2, Math.min(item.height / 2, 28))
    }
    function expand(tile) {
        if (!tile.expanded)
            tap(tile)
        tryCompare(tile, "openness", 1)
    }
    // Runs `start` and waits for the flow's end on the page.
    function flow(start) {
        ended.target = page()
        ended.clear()
        start()
        ended.wait(20000)
        return ended.signalArguments[0][0]
    }

    SignalSpy {
        id: ended
        signalName: "transferEnded"
    }
    function toastMessage() {
        return ToastController.hasCurrent ? ToastController.current.message : ""
    }
    function waitForToast(message) {
        tryVerify(() => toastMessage() === message, 10000, "toast \"" + message + "\", shown: \"" + toastMessage() + "\"")
    }

    function test_rowsReachTheirScreens_data() {
        return [{
                "tag": "model configuration",
                "row": "apiConfigsRow",
                "location": "/settings/api-configs"
            }, {
                "tag": "templates",
                "row": "templatesRow",
                "location": "/settings/templates"
            }, {
                "tag": "AI apps",
                "row": "aiAppsRow",
                "location": "/settings/ai-app-manager"
            }, {
                "tag": "history",
                "row": "historyRow",
                "location": "/history"
            }, {
                "tag": "about",
                "row": "aboutRow",
                "location": "/settings/about-app"
            }, {
                "tag": "discussion group",
                "row": "discussionGroupRow",
                "location": "/settings/discussion-group"
            }]
    }

    function test_rowsReachTheirScreens(data) {
        const target = row(data.row)
        compare(findChild(target, "tileChevron").visible, true, "navigation rows carry a chevron")
        tap(target)
        tryCompare(AppRouter, "currentLocation", data.location)
        tryCompare(navigator, "busy", false)
        compare(navigator.depth, 3, "pushed over the settings screen")
        AppRouter.pop()
        tryCompare(AppRouter, "currentLocation", "/settings")
    }

    function test_transferRowsHaveNoChevron() {
        for (const name of ["exportRow", "importRow"]) {
            const chevron = findChild(row(name), "tileChevron")
            compare(chevron.visible, false, name)
        }
        compare(row("exportRow").subtitle, "Export all configs, templates and history")
        compare(row("importRow").subtitle, "Restore data from backup file")
    }

    function test_languageSwitchChangesEveryTextAtOnceAndIsStored() {
        const tile = row("languageRow")
        expand(tile)
        compare(tile.subtitle, "English")
        compare(row("languageCard_en").selected, true)
        compare(row("languageCard_zh").selected, false)

        tap(row("languageCard_zh"))
        tryCompare(SettingsNotifier, "locale", AppLanguage.Zh)
        compare(SettingsTest.storedLocale(), "zh", "stored, so a restart reads it")
        // The same page, every text in Chinese, including the tapped row.
        compare(findChild(page(), "appBarTitle").text, "设置")
        compare(tile.title, "语言")
        compare(tile.subtitle, "中文")
        compare(row("languageCard_zh").label, "中文")
        compare(row("themeRow").title, "主题")
        compare(row("exportRow").title, "导出数据")
        compare(row("importRow").subtitle, "从备份文件恢复数据")
        compare(row("languageCard_zh").selected, true)
        verify(tile.expanded, "the tapped row stays open")

        tap(row("languageCard_en"))
        tryCompare(SettingsNotifier, "locale", AppLanguage.En)
        compare(SettingsTest.storedLocale(), "en")
        compare(findChild(page(), "appBarTitle").text, "Settings")
        compare(tile.subtitle, "English")
    }

    function test_themeCards_data() {
        return [{
                "tag": "dark",
                "card": "themeCard_dark",
                "mode": ThemeMode.Dark,
                "label": "Dark"
            }, {
                "tag": "light",
                "card": "themeCard_light",
                "mode": ThemeMode.Light,
                "label": "Light"
            }, {
                "tag": "system",
                "card": "themeCard_system",
                "mode": ThemeMode.System,
                "label": "Follow System"
            }]
    }

    function test_themeCards(data) {
        const tile = row("themeRow")
        expand(tile)
        tap(row(data.card))
        tryCompare(SettingsNotifier, "themeMode", data.mode)
        tryCompare(AppTheme, "mode", data.mode)
        compare(tile.subtitle, data.label)
        for (const name of ["themeCard_light", "themeCard_system", "themeCard_dark"])
            compare(row(name).selected, name === data.card, name)
        // Tapping the selected card again stores the same value and changes nothing.
        tap(row(data.card))
        wait(0)
        compare(SettingsNotifier.themeMode, data.mode)
        compare(tile.subtitle, data.label)
    }

    function test_unknownLocaleHighlightsNoLanguageCard() {
        SettingsNotifier.setLocaleCode("fr")
        tryCompare(SettingsNotifier, "locale", AppLanguage.Unsupported)
        const tile = row("languageRow")
        expand(tile)
        compare(tile.subtitle, "English")
        compare(row("languageCard_zh").selected, false)
        compare(row("languageCard_en").selected, false)
    }

    function test_contactItems_data() {
        return [{
                "tag": "WeChat opens",
                "available": true
            }, {
                "tag": "WeChat cannot open",
                "available": false
            }]
    }

    function test_contactItems(data) {
        const tile = row("contactRow")
        expand(tile)
        compare(row("emailContact").value, SettingsActions.contactEmail)
        compare(row("wechatContact").value, SettingsActions.contactWechatId)

        AppTest.clipboardText = ""
        tap(row("emailContact"))
        compare(AppTest.clipboardText, SettingsActions.contactEmail)
        waitForToast("Email copied to clipboard")
        ToastController.dismissToast(null)

        SettingsTest.setLaunchAvailable(data.available)
        const launched = SettingsTest.launchedUrls.length
        tap(row("wechatContact"))
        compare(AppTest.clipboardText, SettingsActions.contactWechatId)
        waitForToast("WeChat ID copied to clipboard")
        const urls = SettingsTest.launchedUrls
        if (data.available) {
            compare(urls.length, launched + 1)
            compare(urls[urls.length - 1], "weixin://dl/chat/?" + SettingsActions.contactWechatId)
        } else {
            compare(urls.length, launched, "nothing opens")
        }
        SettingsTest.setLaunchAvailable(true)
    }

    function confirmImport(answer) {
        tap(row("importRow"))
        tryVerify(() => findChild(app, "importConfirmDialog") !== null)
        const dialog = findChild(app, "importConfirmDialog")
        verify(dialog.width <= 400, "at most 400 wide")
        compare(findChild(dialog, "importConfirmText").text, SettingsNotifier.locale === AppLanguage.Zh
                ? "导入将覆盖同 ID 数据，新数据将追加。确定继续？"
                : "Import will overwrite data with same ID, new data will be appended. Continue?")
        tryCompare(navigator, "busy", false)
        // The dialog grows in; click once its route has finished opening.
        let route = dialog
        while (route && route.objectName !== "dialogRoute")
            route = route.parent
        tryCompare(route, "progress", 1)
        mouseClick(findChild(dialog, answer ? "importConfirmButton" : "importCancelButton"))
        tryVerify(() => findChild(app, "importConfirmDialog") === null)
    }

    function test_exportThenImportRoundTripsThroughTheScreen() {
        AppTest.setConfigs([{
                                 "name": "Exported A",
                                 "id": "cfg-a"
                             }])
        const folder = AppTest.backupFolder()
        pickerChoice = folder
        compare(flow(() => tap(row("exportRow"))), "done")
        compare(toastMessage(), "Data exported successfully")
        compare(pickerQuestions, 1)
        const backup = AppTest.backupFile()
        verify(backup !== "", "one backup file")

        AppTest.setConfigs([{
                                 "name": "Local",
                                 "id": "cfg-local"
                             }])
        ToastController.dismissToast(null)
        pickerChoice = backup
        compare(flow(() => confirmImport(true)), "done")
        compare(toastMessage(), "Data imported successfully")
        compare(pickerQuestions, 2)
        tryVerify(() => AppTest.records(ApiConfigListNotifier).map(c => c.name).sort().join() === "Exported A,Local",
                  5000, "the list shows the merged data")
    }

    function test_cancellingWritesAndShowsNothing() {
        AppTest.setConfigs([{
                                 "name": "Kept",
                                 "id": "cfg-kept"
                             }])
        const folder = AppTest.backupFolder()
        // The folder choice cancelled.
        pickerChoice = ""
        compare(flow(() => tap(row("exportRow"))), "cancelled")
        compare(pickerQuestions, 1)
        // The confirmation cancelled: no picker is asked.
        compare(flow(() => confirmImport(false)), "cancelled")
        compare(pickerQuestions, 1)
        // Confirmed, then the file choice cancelled.
        compare(flow(() => confirmImport(true)), "cancelled")
        compare(pickerQuestions, 2)
        compare(SettingsTest.filesIn(folder).length, 0, "no file written")
        compare(ToastController.hasCurrent, false, "nothing shown")
        compare(ToastController.queueLength, 0)
        compare(AppTest.records(ApiConfigListNotifier).map(c => c.name).join(), "Kept")
    }

    function test_badFileShowsInvalidBackupInBothLanguages_data() {
        return [{
                "tag": "en",
                "locale": AppLanguage.En,
                "message": "Invalid backup file"
            }, {
                "tag": "zh",
                "locale": AppLanguage.Zh,
                "message": "无效的备份文件"
            }]
    }

    function test_badFileShowsInvalidBackupInBothLanguages(data) {
        AppTest.setConfigs([{
                                 "name": "Untouched",
                                 "id": "cfg-u"
                             }])
        SettingsNotifier.selectLocale(data.locale)
        tryCompare(SettingsNotifier, "locale", data.locale)
        const file = SettingsTest.newFolder() + "/broken.json"
        SettingsTest.writeText(file, "{ this is not a backup")
        pickerChoice = file
        compare(flow(() => confirmImport(true)), "failed")
        compare(toastMessage(), data.message)
        compare(AppTest.records(ApiConfigListNotifier).map(c => c.name).join(), "Untouched")
    }

    function test_largeImportShowsProgressAndKeepsTheWindowResponsive() {
        TransferProgressNotice.delayMs = 0
        const file = SettingsTest.newFolder() + "/large.json"
        SettingsTest.writeLargeBackup(file, 20000, "Big Import")
        pickerChoice = file
        frames.count = 0
        ended.target = page()
        ended.clear()
        // Set here: the singleton exists only once start-up is ready.
        noticeShown.target = TransferProgressNotice
        noticeShown.clear()
        confirmImport(true)
        // Whether the import is still running when the notice appears depends on the machine:
        // the spy records that it appeared, whenever that was.
        tryVerify(() => noticeShown.count > 0, 10000, "the progress notice appears")
        ended.wait(60000)
        verify(frames.count > 2, "the window kept drawing during the import")
        compare(ended.signalArguments[0][0], "done")
        compare(toastMessage(), "Data imported successfully")
        compare(TransferProgressNotice.showing, false)
        tryVerify(() => AppTest.records(ApiConfigListNotifier).some(c => c.name === "Big Import"))
        TransferProgressNotice.delayMs = 400
    }

    SignalSpy {
        id: noticeShown
        signalName: "showingChanged"
    }

    // Counts timer ticks of the UI thread: they stop while the thread is blocked.
    Timer {
        id: frames
        property int count: 0
        interval: 16
        repeat: true
        running: true
        onTriggered: count += 1
    }
}
