import QtQuick
import QtTest
import Quorvel.Shell
import Quorvel.Routing
import Quorvel.Testing
import Quorvel.Dialogs
import Quorvel.Toast
import Quorvel.Optimization
import Quorvel.SettingsState

// The compare screen on the real engine, database and router: opened from the home screen's
// result, both answers stream and stop together, leaving closes them, and a refined version
// that is used becomes one history record whose detail shows where it came from.
TestCase {
    id: testCase

    name: "ComparePage"
    when: windowShown
    visible: true
    width: 1000
    height: 800

    Loader {
        id: appLoader
        anchors.fill: parent
        active: false
        sourceComponent: AppShell {}
    }

    SignalSpy {
        id: savedSpy
        signalName: "saved"
    }

    property var app: null
    property var navigator: null

    function initTestCase() {
        tryVerify(() => AppTest.ready, 10000, "start-up finishes")
        AppTest.markOnboardingSeen()
        SettingsNotifier.setLocaleCode("en")
        appLoader.active = true
        app = appLoader.item
        navigator = findChild(app, "appNavigator")
        verify(navigator)
        tryVerify(() => findChild(app, "updateDialog") !== null, 10000, "the update dialog opens")
        AnimatedDialog.close()
        tryVerify(() => findChild(app, "updateDialog") === null)
        AppTest.setConfigs([{ "name": "Fake", "enabled": true }])
        OptimizationNotifier.selectApiConfig("cfg-1")
    }

    function init() {
        AppRouter.go("/")
        tryCompare(navigator, "busy", false)
        ToastController.dismissToast(null)
    }

    // An optimization on the home screen, stored by the engine, then the compare screen on it.
    function openFromHome() {
        AppTest.streamPieces(["Write a short ", "poem about the sea."])
        const before = AppTest.historyCount()
        OptimizationNotifier.start("write a poem")
        tryVerify(() => OptimizationNotifier.view.status === OptimizationStatus.Success)
        tryVerify(() => AppTest.historyCount() === before + 1)
        const button = findChild(app, "compareButton")
        verify(button && button.visible, "the finished result offers the comparison")
        mouseClick(button)
        tryCompare(navigator, "busy", false)
        const page = navigator.currentItem
        compare(page.objectName, "comparePage")
        tryVerify(() => !page.compare.loading && page.compare.sourceId !== "")
        compare(page.compare.originalPrompt, "write a poem")
        compare(page.compare.optimizedPrompt, "Write a short poem about the sea.")
        return page
    }

    function test_bothAnswersStreamAndStopTogether() {
        const page = openFromHome()
        AppTest.streamThenStall(["an answer"])
        const requests = AppTest.chatRequests
        const disconnects = AppTest.chatDisconnects
        const stored = AppTest.historyCount()
        mouseClick(findChild(page, "runBothButton"))
        tryVerify(() => page.compare.original.text === "an answer" && page.compare.optimized.text === "an answer")
        compare(AppTest.chatRequests, requests + 2)
        verify(page.compare.running)
        compare(findChild(page, "runBothButton").text, "Stop")

        keyClick(Qt.Key_Escape)

        tryCompare(AppTest, "chatDisconnects", disconnects + 2)
        compare(page.compare.original.status, OptimizationStatus.Cancelled)
        compare(page.compare.optimized.status, OptimizationStatus.Cancelled)
        compare(AppTest.historyCount(), stored, "a comparison stores nothing")
    }

    function test_leavingClosesTheRequests() {
        const page = openFromHome()
        AppTest.streamThenStall(["x"])
        const disconnects = AppTest.chatDisconnects
        page.runBoth()
        tryVerify(() => page.compare.original.hasText && page.compare.optimized.hasText)

        AppRouter.pop()

        tryCompare(AppTest, "chatDisconnects", disconnects + 2)
    }

    function test_refinedVersionIsUsedAndShowsItsOrigin() {
        const page = openFromHome()
        const stored = AppTest.historyCount()
        const sourceId = page.compare.sourceId
        savedSpy.target = page.refine
        savedSpy.clear()

        AppTest.streamPieces(["Write a poem about the sea."])
        findChild(page, "feedbackField").text = "shorter"
        mouseClick(findChild(page, "refineButton"))
        tryCompare(page.refine.versions, "length", 2)
        AppTest.streamPieces(["Write a poem about the sea.\nGive two examples."])
        findChild(page, "feedbackField").text = "add two examples"
        mouseClick(findChild(page, "refineButton"))
        tryCompare(page.refine.versions, "length", 3)
        verify(findChild(page, "versionButton3").selected, "the newest version is shown")
        compare(AppTest.historyCount(), stored, "refining stores nothing")

        // v1 against v3.
        mouseClick(findChild(page, "showChangesButton"))
        const diff = findChild(page, "versionDiff")
        tryVerify(() => diff.visible)
        compare(diff.from, 0)
        compare(diff.to, 2)
        const diffText = findChild(diff, "diffText").getText(0, 10000)
        verify(diffText.indexOf("short") >= 0 && diffText.indexOf("examples") >= 0, diffText)

        mouseClick(findChild(page, "useVersionButton"))
        savedSpy.wait()
        const recordId = savedSpy.signalArguments[0][1]
        tryCompare(navigator, "busy", false)
        compare(navigator.currentItem.objectName, "homePage")
        compare(AppTest.historyCount(), stored + 1)
        compare(OptimizationNotifier.state.optimizedPrompt, "Write a poem about the sea.\nGive two examples.")

        AppRouter.push(AppRouter.path(Route.HistoryDetail, recordId))
        tryCompare(navigator, "busy", false)
        const detail = navigator.currentItem
        tryVerify(() => !detail.detail.loading)
        const origin = findChild(detail, "detailOrigin")
        verify(origin.visible)
        verify(origin.text.indexOf(sourceId) >= 0, origin.text)
        verify(origin.text.indexOf("add two examples") >= 0, origin.text)
        verify(origin.text.indexOf("Refined from") >= 0, origin.text)
    }
}
