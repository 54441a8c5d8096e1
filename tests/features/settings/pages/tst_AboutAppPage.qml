import QtQuick
import QtTest
import Quorvel.L10n
import Quorvel.Shell
import Quorvel.Routing
import Quorvel.Testing
import Quorvel.Dialogs
import Quorvel.Toast
import Quorvel.SettingsState
import Quorvel.About
import Quorvel.Update
import Quorvel.SettingsTesting

// The about page and the pages below it on the real application, with a local update server.
TestCase {
    id: testCase

    name: "AboutAppPage"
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

    function initTestCase() {
        tryVerify(() => AppTest.ready, 10000, "start-up finishes")
        AppTest.markOnboardingSeen()
        SettingsNotifier.setLocaleCode("en")
        tryCompare(SettingsNotifier, "locale", AppLanguage.En)
        appLoader.active = true
        app = appLoader.item
        navigator = findChild(app, "appNavigator")
        verify(navigator)
        tryVerify(() => findChild(app, "updateDialog") !== null, 10000)
        AnimatedDialog.close()
        tryVerify(() => findChild(app, "updateDialog") === null)
        tryVerify(() => VersionCheckNotifier.status !== VersionCheckStatus.Loading)
    }

    function open(location) {
        AppRouter.go("/")
        AppRouter.push("/settings")
        AppRouter.push(location)
        tryCompare(navigator, "busy", false)
        tryCompare(AppRouter, "currentLocation", location)
        return navigator.currentItem
    }

    function init() {
        SettingsNotifier.setLocaleCode("en")
        tryCompare(SettingsNotifier, "locale", AppLanguage.En)
        SettingsTest.clearPostponement()
        ToastController.dismissToast(null)
        tryCompare(ToastController, "queueLength", 0)
        tryCompare(ToastController, "hasCurrent", false)
    }

    function cleanup() {
        tryVerify(() => VersionCheckNotifier.status !== VersionCheckStatus.Loading, 15000)
        if (findChild(app, "updateDialog") === null)
            return
        while (AnimatedDialog.close(undefined)) {}
        tryVerify(() => findChild(app, "updateDialog") === null)
        tryCompare(AnimatedDialog, "anyOpen", false)
        // Pages shown under a closed update dialog miss later clicks here, so the next case gets
        // a fresh shell (whose start-up check then finds nothing new).
        SettingsTest.answerVersion(215)
        appLoader.active = false
        appLoader.active = true
        app = appLoader.item
        navigator = findChild(app, "appNavigator")
        tryVerify(() => VersionCheckNotifier.status === VersionCheckStatus.NoUpdate, 15000)
    }

    function page() {
        return navigator.currentItem
    }
    function row(name) {
        const found = findChild(page(), name)
        verify(found, name)
        return found
    }
    function tap(item) {
        mouseClick(item, item.width / 2, Math.min(item.height / 2, 28))
    }
    function toastMessage() {
        return ToastController.hasCurrent ? ToastController.current.message : ""
    }
    function waitForToast(message) {
        tryVerify(() => toastMessage() === message, 10000, "toast \"" + message + "\", shown: \"" + toastMessage() + "\"")
    }

    function test_versionChipShowsAndCopiesTheVersionName() {
        open("/settings/about-app")
        const chip = row("versionChip")
        tryCompare(AppVersion, "status", AppVersion.Known)
        compare(findChild(chip, "versionText").text, "v2.1.5")
        AppTest.clipboardText = ""
        mouseClick(chip)
        compare(AppTest.clipboardText, "2.1.5")
        waitForToast("Version copied to clipboard")
    }

    function test_linksOpenThroughTheLauncher_data() {
        return [{
                "tag": "website",
                "item": "websiteLink",
                "url": SettingsActions.websiteUrl
            }, {
                "tag": "repository",
                "item": "repositoryLink",
                "url": SettingsActions.repositoryUrl
            }]
    }

    function test_linksOpenThroughTheLauncher(data) {
        open("/settings/about-app")
        const tile = row("websiteRow")
        tap(tile)
        tryCompare(tile, "openness", 1)
        const before = SettingsTest.launchedUrls.length
        tap(row(data.item))
        const urls = SettingsTest.launchedUrls
        compare(urls.length, before + 1)
        compare(urls[urls.length - 1], data.url)
    }

    function test_manualCheckReactions_data() {
        return [{
                "tag": "newer build opens the dialog",
                "answer": 216,
                "dialog": true
            }, {
                "tag": "same build",
                "answer": 215,
                "toast": "Already the latest version"
            }, {
                "tag": "broken answer",
                "answer": -1,
                "toast": "Update check failed: 网络请求失败"
            }]
    }

    function test_manualCheckReactions(data) {
        open("/settings/about-app")
        if (data.answer > 0)
            SettingsTest.answerVersion(data.answer)
        else
            SettingsTest.answerBrokenVersion()
        tap(row("checkUpdatesRow"))
        if (data.dialog) {
            tryVerify(() => findChild(app, "updateDialog") !== null, 10000, "the update dialog opens")
            compare(findChild(app, "updateDialog").versionName, "2.1.6")
        } else {
            waitForToast(data.toast)
            verify(findChild(app, "updateDialog") === null)
        }
    }

    function test_manualCheckShowsAPostponedVersion() {
        SettingsTest.postpone(216, 1)
        open("/settings/about-app")
        SettingsTest.answerVersion(216)
        tap(row("checkUpdatesRow"))
        tryVerify(() => findChild(app, "updateDialog") !== null, 10000, "the forced check ignores the postponement")
    }

    function test_postponementLine_data() {
        return [{
                "tag": "1 hour ago",
                "hours": 1,
                "text": "Version 216 ignored, 3 days remaining"
            }, {
                "tag": "49 hours ago",
                "hours": 49,
                "text": "Version 216 ignored, 1 days remaining"
            }, {
                "tag": "72 hours ago: over",
                "hours": 72,
                "text": ""
            }]
    }

    function test_postponementLine(data) {
        SettingsTest.postpone(216, data.hours)
        open("/settings/about-app")
        const line = row("postponementLine")
        compare(line.visible, data.text !== "")
        compare(line.text, data.text)
    }

    function test_postponementLineInChinese() {
        SettingsTest.postpone(216, 49)
        SettingsNotifier.setLocaleCode("zh")
        tryCompare(SettingsNotifier, "locale", AppLanguage.Zh)
        open("/settings/about-app")
        compare(row("postponementLine").text, "已忽略 v216 更新，1 天后恢复提醒")
        SettingsNotifier.setLocaleCode("en")
        tryCompare(SettingsNotifier, "locale", AppLanguage.En)
    }

    function test_legalRowsReachTheirPages_data() {
        return [{
                "tag": "privacy",
                "row": "privacyRow",
                "location": "/settings/privacy-policy",
                "page": "privacyPolicyPage",
                "contains": "AES-256"
            }, {
                "tag": "agreement",
                "row": "agreementRow",
                "location": "/settings/user-agreement",
                "page": "userAgreementPage",
                "contains": "as is"
            }, {
                "tag": "open source",
                "row": "openSourceRow",
                "location": "/settings/open-source",
                "page": "openSourcePage"
            }]
    }

    function test_legalRowsReachTheirPages(data) {
        open("/settings/about-app")
        const target = row(data.row)
        compare(findChild(target, "tileChevron").visible, true)
        tap(target)
        tryCompare(AppRouter, "currentLocation", data.location)
        tryCompare(navigator, "busy", false)
        compare(page().objectName, data.page)
        if (data.contains) {
            tryVerify(() => findChild(page(), "documentBody").visible)
            verify(findChild(page(), "documentBody").text.indexOf(data.contains) >= 0)
            compare(findChild(page(), "documentSpinner").visible, false)
        }
    }

    function test_documentThatCannotBeLoadedShowsAMessage() {
        const shown = open("/settings/privacy-policy")
        shown.documentSource = ":/assets/documents/missing.txt"
        tryVerify(() => findChild(shown, "documentError").visible)
        verify(findChild(shown, "documentError").text !== "")
        compare(findChild(shown, "documentBody").visible, false)
    }

    function test_openSourcePageListsEveryComponentWithItsLicence() {
        const shown = open("/settings/open-source")
        const names = OpenSourceLicenses.components.map(c => c.name)
        for (const expected of ["Qt Core", "Qt Quick", "QCoro", "SQLiteCpp", "SQLite",
                                "JSON for Modern C++ (nlohmann::json)", "OpenSSL", "zlib", "Material Icons (font)"])
            verify(names.indexOf(expected) >= 0, expected)
        for (const component of OpenSourceLicenses.components) {
            verify(component.version !== "" && component.version.indexOf("@") < 0, component.name + " has a version")
            verify(OpenSourceLicenses.licenseText(component.licenseFile).length > 500, component.name + " has its licence text")
        }
        compare(findChild(shown, "licenseAppVersion").text, "1.0.0")
        const tile = findChild(shown, "component_zlib")
        verify(tile)
        compare(tile.subtitle.indexOf("Zlib") > 0, true)
    }
}
