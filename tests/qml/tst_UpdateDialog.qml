import QtQuick
import QtTest
import Quorvel.L10n
import Quorvel.Dialogs
import Quorvel.Update
import Quorvel.Testing

// The update dialog over a real version check: postponing, opening the download, dismissing.
TestCase {
    id: testCase

    name: "UpdateDialog"
    when: windowShown
    visible: true
    width: 800
    height: 600

    DialogHost {
        id: host
        anchors.fill: parent

        Rectangle {
            id: page
            color: "#D4C4FB"

            Item {
                id: opener
            }
        }
    }

    property var outcomes: []
    // What had happened when the dialog started to close.
    property var atClose: null
    property var check: null

    function openFor(downloadUrl) {
        check = OnboardingTest.createVersionCheck(downloadUrl)
        check.checkManually()
        tryCompare(check, "hasVersionInfo", true, 5000)
        const route = UpdateDialogs.open(opener, check, value => {
                                             outcomes.push(value)
                                             atClose = {
                                                 "ignored": check.isIgnored,
                                                 "launched": OnboardingTest.launchedUrls()
                                             }
                                         })
        verify(route)
        tryCompare(route, "progress", 1)
        return route
    }

    function button(route, name) {
        const item = findChild(route.content, name)
        verify(item, name)
        return item
    }

    function initTestCase() {
        AppLocalizations.languageCode = "en"
    }

    function init() {
        outcomes = []
        atClose = null
    }

    function cleanup() {
        tryCompare(host, "openCount", 0)
    }

    function test_showsTheVersionFound() {
        const route = openFor("https://example.com/quorvel.exe")
        compare(findChild(route.content, "updateTitle").text, "New Version Available: 3.0.0")
        compare(findChild(route.content, "updateMessage").text, "Faster start-up.\nFixes.")
        const dialog = route.content
        compare(dialog.width, 400)
        compare(dialog.mapToItem(testCase, 0, 0).x, 200, "centred")
        AnimatedDialog.close()
    }

    function test_remindLaterPostponesThenCloses() {
        const route = openFor("https://example.com/quorvel.exe")
        mouseClick(button(route, "remindLaterButton"))
        compare(outcomes, ["ignore"])
        verify(atClose.ignored, "postponed before it closed")
        verify(route.closing)
        compare(OnboardingTest.storedIgnoredVersion(), 300)
        compare(OnboardingTest.launchedUrls(), [])
    }

    function test_updateClosesThenOpensWebAddresses_data() {
        return [{
                    "tag": "https",
                    "url": "https://example.com/quorvel.exe",
                    "opened": true
                }, {
                    "tag": "http",
                    "url": "http://example.com/quorvel.exe",
                    "opened": true
                }, {
                    "tag": "ftp",
                    "url": "ftp://example.com/quorvel.exe",
                    "opened": false
                }, {
                    "tag": "script",
                    "url": "javascript:alert(1)",
                    "opened": false
                }, {
                    "tag": "not an address",
                    "url": "::not a url::",
                    "opened": false
                }]
    }

    function test_updateClosesThenOpensWebAddresses(data) {
        const route = openFor(data.url)
        mouseClick(button(route, "updateButton"))
        compare(outcomes, ["update"])
        compare(atClose.launched, [], "closed before anything was opened")
        verify(route.closing)
        compare(OnboardingTest.launchedUrls(), data.opened ? [data.url] : [])
        verify(!check.isIgnored)
        compare(OnboardingTest.storedIgnoredVersion(), undefined)
    }

    function test_dismissingPostponesNothing() {
        const route = openFor("https://example.com/quorvel.exe")
        mouseClick(testCase, 10, 10)
        compare(outcomes, [undefined])
        verify(route.closing)
        verify(!check.isIgnored)
        compare(OnboardingTest.storedIgnoredVersion(), undefined)
        compare(OnboardingTest.launchedUrls(), [])
    }

    function test_nothingToShowWithoutAVersion() {
        compare(UpdateDialogs.open(opener, null), null)
        compare(host.openCount, 0)
    }
}
