import QtQuick
import QtTest
import Quorvel.Shell
import Quorvel.Routing
import Quorvel.Testing
import Quorvel.HistoryTesting
import Quorvel.Dialogs
import Quorvel.Toast
import Quorvel.Theme
import Quorvel.History
import Quorvel.Optimization
import Quorvel.Template
import Quorvel.SettingsState

// The history list and detail screens on the real engine, database and router.
TestCase {
    id: testCase

    name: "HistoryPages"
    when: windowShown
    visible: true
    width: 900
    height: 700

    Loader {
        id: appLoader
        anchors.fill: parent
        active: false
        sourceComponent: AppShell {}
    }

    property var app: null
    property var navigator: null
    readonly property string longPrompt: "这是一个很长的提示词，用来检查列表中的摘要是否在第五十个字符处被截断，并且在详情页中完整显示出来。后面还有更多内容。"

    function initTestCase() {
        tryVerify(() => AppTest.ready, 10000, "start-up finishes")
        AppTest.markOnboardingSeen()
        SettingsNotifier.setLocaleCode("en")
        appLoader.active = true
        app = appLoader.item
        navigator = findChild(app, "appNavigator")
        verify(navigator)
        // The start-up update check opens its dialog over the home screen.
        tryVerify(() => findChild(app, "updateDialog") !== null, 10000, "the update dialog opens")
        AnimatedDialog.close()
        tryVerify(() => findChild(app, "updateDialog") === null)
    }

    function init() {
        AppRouter.go("/")
        tryCompare(navigator, "busy", false)
        ToastController.dismissToast(null)
        HistorySearchNotifier.query = ""
    }

    function records() {
        return [{
                    "id": "sys",
                    "original": "系统提示词：你是一名翻译",
                    "optimized": "# Role: Translator",
                    "type": "systemOptimize",
                    "timestamp": 3000
                }, {
                    "id": "long",
                    "original": testCase.longPrompt,
                    "optimized": "Write copy for the spring sale",
                    "timestamp": 2000
                }, {
                    "id": "short",
                    "original": "Translate this into English",
                    "optimized": "You are a translator. Translate the text into English.",
                    "timestamp": 1000
                }]
    }

    function openList(withRecords) {
        HistoryTest.setRecords(withRecords)
        AppRouter.push("/history")
        tryCompare(navigator, "busy", false)
        const page = navigator.currentItem
        compare(page.objectName, "historyListPage")
        tryVerify(() => !HistoryListNotifier.loading && HistoryListNotifier.count === withRecords.length)
        tryCompare(page.listView, "count", withRecords.length)
        return page
    }

    // The delegate the view shows for that record (pooled delegates are not asked).
    function rowFor(page, id) {
        for (let i = 0; i < page.listView.count; ++i) {
            const row = page.listView.itemAtIndex(i)
            if (row && row.recordId === id)
                return row
        }
        return null
    }

    // Drags a row's card from its right end leftwards by `fraction` of its width, in small steps.
    function swipe(row, fraction) {
        const y = row.height / 2
        const from = row.width - 20
        mousePress(row, from, y)
        for (let step = 1; step <= 10; ++step)
            mouseMove(row, from - row.width * fraction * step / 10, y, 10)
        mouseRelease(row, from - row.width * fraction, y)
    }

    function builtRows(page) {
        const children = page.listView.contentItem.children
        let built = 0
        for (let i = 0; i < children.length; ++i)
            built += children[i].objectName === "historyRow" && children[i].visible ? 1 : 0
        return built
    }

    function openDetail(id) {
        AppRouter.push(AppRouter.path(Route.HistoryDetail, id))
        tryCompare(navigator, "busy", false)
        const page = navigator.currentItem
        compare(page.objectName, "historyDetailPage")
        tryVerify(() => !page.detail.loading)
        return page
    }

    function test_emptyHistoryShowsTheEmptyViewAndNoClearAction() {
        const page = openList([])
        verify(findChild(page, "historyEmpty").visible)
        verify(!findChild(page, "historyList").visible)
        verify(!findChild(page, "historySearchField").visible)
        verify(!findChild(page, "clearHistoryButton").visible)
    }

    function test_rowsShowSummaryTimeAndBadge() {
        const page = openList(records())
        const ids = []
        for (let i = 0; i < 3; ++i) {
            page.listView.currentIndex = i
            ids.push(page.listView.currentItem.recordId)
        }
        compare(ids, ["sys", "long", "short"], "newest first")
        verify(findChild(page, "clearHistoryButton").visible)

        const system = rowFor(page, "sys")
        compare(findChild(system, "historyBadgeText").text, "System")
        verify(Qt.colorEqual(findChild(system, "historyBadgeText").color, AppTheme.secondary))
        const longRow = rowFor(page, "long")
        compare(findChild(longRow, "historyBadgeText").text, "User")
        verify(Qt.colorEqual(findChild(longRow, "historyBadgeText").color, AppTheme.primary))
        compare(findChild(longRow, "historySummary").text, longPrompt.substring(0, 50) + "...")
        compare(findChild(longRow, "historyTime").text, Qt.formatDateTime(new Date(2000), "yyyy-MM-dd HH:mm"))

        mouseClick(longRow)
        tryCompare(navigator, "busy", false)
        const detail = navigator.currentItem
        compare(detail.objectName, "historyDetailPage")
        tryVerify(() => detail.detail.found)
        compare(findChild(findChild(detail, "originalCard"), "promptText").text, longPrompt)

        const systemDetail = openDetail("sys")
        compare(findChild(systemDetail, "detailType").text, "systemOptimize")
    }

    function test_swipingDeletesExactlyThatRecord() {
        const page = openList(records())
        swipe(rowFor(page, "long"), 0.7)
        tryCompare(page.listView, "count", 2)
        // The reload after the deletion confirms it; the row never comes back meanwhile.
        tryCompare(HistoryListNotifier, "count", 2)
        compare(page.listView.count, 2)
        compare(HistoryTest.ids(), ["sys", "short"])
    }

    function test_shortSwipeSpringsBack() {
        const page = openList(records())
        const row = rowFor(page, "long")
        const card = findChild(row, "historyCard")
        swipe(row, 0.2)
        tryCompare(card, "x", 0)
        compare(HistoryTest.ids(), ["sys", "long", "short"])
    }

    function test_deleteKeyDeletesTheFocusedRow() {
        const page = openList(records())
        const row = rowFor(page, "short")
        row.forceActiveFocus()
        keyClick(Qt.Key_Delete)
        tryCompare(page.listView, "count", 2)
        tryVerify(() => HistoryTest.ids().length === 2)
        compare(HistoryTest.ids(), ["sys", "long"])
    }

    function test_clearConfirmation_data() {
        return [{
                    "tag": "cancel keeps everything",
                    "button": "cancelClearButton",
                    "remaining": ["sys", "long", "short"]
                }, {
                    "tag": "clear all empties the list",
                    "button": "confirmClearButton",
                    "remaining": []
                }]
    }

    function test_clearConfirmation(data) {
        const page = openList(records())
        mouseClick(findChild(page, "clearHistoryButton"))
        tryVerify(() => findChild(app, "clearHistoryDialog") !== null)
        const dialog = findChild(app, "clearHistoryDialog")
        // Clicked once it stopped growing.
        tryVerify(() => findChild(app, "dialogRoute").progress === 1)
        mouseClick(findChild(dialog, data.button))
        tryVerify(() => findChild(app, "clearHistoryDialog") === null)
        tryVerify(() => !HistoryListNotifier.loading && HistoryListNotifier.count === data.remaining.length)
        compare(HistoryTest.ids(), data.remaining)
        compare(findChild(page, "historyEmpty").visible, data.remaining.length === 0)
        compare(findChild(page, "clearHistoryButton").visible, data.remaining.length > 0)
    }

    function test_detailCopiesDeletesAndCloses() {
        openList(records())
        const page = openDetail("short")
        compare(findChild(page, "detailTime").text, Qt.formatDateTime(new Date(1000), "yyyy-MM-dd HH:mm"))
        compare(findChild(page, "detailType").text, "userOptimize")

        mouseClick(findChild(page, "copyButton"))
        compare(AppTest.clipboardText, "You are a translator. Translate the text into English.")
        compare(ToastController.current.message, "Copied to clipboard")

        mouseClick(findChild(page, "deleteButton"))
        tryCompare(navigator, "busy", false)
        compare(navigator.currentItem.objectName, "historyListPage")
        tryCompare(navigator.currentItem.listView, "count", 2)
        compare(HistoryTest.ids(), ["sys", "long"])
    }

    function test_unknownRecordShowsTheErrorIcon() {
        const page = openDetail("no-such-record")
        verify(findChild(page, "detailNotFound").visible)
        verify(!findChild(page, "copyButton").visible)
        verify(!findChild(page, "deleteButton").visible)
    }

    function test_searchFiltersAndMarksMatches_data() {
        return [{
                    "tag": "Chinese fragment",
                    "query": "翻译",
                    "ids": ["sys"]
                }, {
                    "tag": "English word in another case",
                    "query": "ENGLISH",
                    "ids": ["short"]
                }, {
                    "tag": "match only in the optimized prompt",
                    "query": "spring",
                    "ids": ["long"]
                }, {
                    "tag": "absent",
                    "query": "\"; DROP TABLE x",
                    "ids": []
                }]
    }

    function test_searchFiltersAndMarksMatches(data) {
        const page = openList(records())
        const input = findChild(page, "historySearchInput")
        input.forceActiveFocus()
        input.text = data.query
        tryVerify(() => HistorySearchNotifier.active && !HistorySearchNotifier.isSearching)
        tryCompare(page.listView, "count", data.ids.length)
        compare(findChild(page, "historyNoMatch").visible, data.ids.length === 0)
        // The view lays out the new rows before the next frame.
        for (let i = 0; i < data.ids.length; ++i) {
            const id = data.ids[i]
            const marked = () => {
                const row = rowFor(page, id)
                return row ? findChild(row, "historySummary").text + findChild(row, "historySnippet").text : ""
            }
            tryVerify(() => marked().indexOf("<b>") >= 0, 5000, id + ": " + marked())
        }
        // Clearing the field shows every record again.
        mouseClick(findChild(page, "historySearchClear"))
        tryCompare(page.listView, "count", 3)
    }

    function test_searchFollowsADeletion() {
        const page = openList(records())
        findChild(page, "historySearchInput").text = "Translat"
        tryCompare(page.listView, "count", 2)
        tryVerify(() => rowFor(page, "short") !== null)
        rowFor(page, "short").forceActiveFocus()
        keyClick(Qt.Key_Delete)
        tryCompare(page.listView, "count", 1)
        tryVerify(() => !HistorySearchNotifier.isSearching && HistorySearchNotifier.resultCount === 1)
        verify(rowFor(page, "sys") !== null)
    }

    function test_diffShowsWhatChanged() {
        openList(records())
        const page = openDetail("short")
        const optimized = findChild(findChild(page, "optimizedCard"), "promptText")
        compare(optimized.text, "You are a translator. Translate the text into English.")
        mouseClick(findChild(page, "changesToggle"))
        verify(page.showChanges)
        // The changes show the inserted words and, struck through, the deleted one.
        const shown = optimized.getText(0, optimized.length)
        verify(shown.indexOf("translator") >= 0, shown)
        verify(shown.indexOf("this") >= 0, shown)
        verify(optimized.text.indexOf("line-through") >= 0)
        mouseClick(findChild(page, "changesToggle"))
        compare(optimized.text, "You are a translator. Translate the text into English.")
    }

    function test_useAgainFillsTheHomeEditor() {
        openList(records())
        const page = openDetail("sys")
        mouseClick(findChild(page, "reuseButton"))
        tryCompare(navigator, "busy", false)
        tryCompare(navigator, "depth", 1)
        const home = navigator.currentItem
        compare(home.objectName, "homePage")
        compare(home.promptInput.text, "系统提示词：你是一名翻译")
        compare(OptimizationNotifier.view.currentTab, PromptKind.SystemOptimize)
        OptimizationNotifier.selectKind(PromptKind.UserOptimize)
    }

    function test_aHundredThousandRecordsBuildOnlyTheVisibleRows() {
        HistoryTest.setManyRecords(100000)
        AppRouter.push("/history")
        tryCompare(navigator, "busy", false)
        const page = navigator.currentItem
        tryCompare(page.listView, "count", 100000, 20000)
        verify(builtRows(page) < 60, "rows built: " + builtRows(page))
        page.listView.positionViewAtEnd()
        tryVerify(() => page.listView.itemAtIndex(99999) !== null && page.listView.itemAtIndex(99999).recordId === "record-99999")
        verify(builtRows(page) < 60, "rows built after scrolling: " + builtRows(page))
        // The search runs on the whole history as well.
        findChild(page, "historySearchInput").text = "number 99999:"
        tryCompare(page.listView, "count", 1, 10000)
        HistoryTest.setRecords([])
    }
}
