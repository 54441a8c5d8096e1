import QtQuick
import QtTest
import Quorvel.Testing
import Quorvel.Theme
import Quorvel.Toast

// The toast overlay over the controller on a hand-moved clock: timing, replacement in place,
// the swipe, the countdown fill, line limits and colours.
TestCase {
    id: testCase

    name: "ToastHost"
    when: windowShown
    visible: true
    width: 800
    height: 600

    property var controller: null

    ToastHost {
        id: host
        anchors.fill: parent
    }

    function init() {
        host.reduceMotion = false
        controller = ShellTest.newToastController()
        host.controller = controller
        AppTheme.mode = ThemeMode.Light
        tryCompare(AppTheme, "darkness", 0)
    }

    function cleanup() {
        host.controller = null
        controller = null
        tryVerify(() => host.overlay.entering === null && host.overlay.exiting === null)
    }

    function shown() {
        const entering = host.overlay.entering
        return entering ? entering.request.message : ""
    }

    function settled() {
        const notice = host.overlay.entering
        tryCompare(notice, "slide", 1)
        tryCompare(notice, "fade", 1)
        return notice
    }

    function test_threeNoticesInARowEachForItsFullTime() {
        controller.showSuccess("First")
        controller.showSuccess("Second")
        controller.showSuccess("Third")
        for (const message of ["First", "Second", "Third"]) {
            compare(shown(), message)
            compare(ShellTest.toastTimeLeft(), 2500)
            const notice = host.overlay.entering
            ShellTest.advanceToastClock(2499)
            compare(host.overlay.entering, notice, message + " is still on screen")
            ShellTest.advanceToastClock(1)
            compare(host.overlay.exiting, notice, message + " leaves")
            compare(notice.objectName, "exit_" + message)
        }
        compare(host.overlay.entering, null)
        tryCompare(host.overlay, "exiting", null)
    }

    function test_howLongANoticeStays_data() {
        return [{
                    "tag": "success",
                    "show": () => controller.showSuccess("Saved"),
                    "stays": 2500
                }, {
                    "tag": "error",
                    "show": () => controller.showError("Failed"),
                    "stays": 4000
                }, {
                    "tag": "zero duration",
                    "show": () => ShellTest.showToast(ToastType.Info, "Pinned", 0),
                    "stays": -1
                }]
    }

    function test_howLongANoticeStays(data) {
        data.show()
        const notice = host.overlay.entering
        verify(notice)
        if (data.stays < 0) {
            ShellTest.advanceToastClock(600000)
            compare(host.overlay.entering, notice)
            compare(ShellTest.toastTimeLeft(), -1)
            // Only a swipe takes it away.
            settled()
            swipe(notice, [-20, -20, -20, -20], 30)
            tryCompare(host.overlay, "entering", null)
            verify(!controller.hasCurrent)
            return
        }
        ShellTest.advanceToastClock(data.stays - 1)
        compare(host.overlay.entering, notice)
        ShellTest.advanceToastClock(1)
        compare(host.overlay.entering, null)
        compare(host.overlay.exiting, notice)
    }

    function test_sameTextTwiceIsOneNoticeThatStaysLonger() {
        controller.showInfo("Copied")
        controller.showInfo("Copied")
        const notice = settled()
        tryVerify(() => notice.content.countdown > 0.2)
        ShellTest.advanceToastClock(2500)
        // The second took the first one's place: no exit, no new entrance.
        compare(host.overlay.entering, notice)
        compare(host.overlay.exiting, null)
        compare(notice.slide, 1)
        verify(notice.content.countdown > 0.2, "the fill keeps running from where it stands")
        ShellTest.advanceToastClock(2499)
        compare(host.overlay.entering, notice)
        ShellTest.advanceToastClock(1)
        compare(host.overlay.exiting, notice)
    }

    // Drags the notice by `steps` (vertical pixels each), `delay` ms apart, and lets go `rest` ms
    // (10 by default) after the last move.
    function swipe(notice, steps, delay, rest) {
        const content = notice.content
        const start = content.mapToItem(testCase, content.width / 2, content.height / 2)
        let y = start.y
        mousePress(testCase, start.x, y, Qt.LeftButton, Qt.NoModifier, delay)
        for (const step of steps) {
            y += step
            mouseMove(testCase, start.x, y, delay, Qt.LeftButton)
        }
        mouseRelease(testCase, start.x, y, Qt.LeftButton, Qt.NoModifier, rest === undefined ? 10 : rest)
    }

    function test_swipe_data() {
        return [{
                    "tag": "40 px up, slowly: snaps back",
                    "steps": [-10, -10, -10, -10],
                    "delay": 50,
                    "dismissed": false
                }, {
                    "tag": "60 px up, slowly: dismissed",
                    "steps": [-10, -10, -10, -10, -10, -10],
                    "delay": 50,
                    "dismissed": true
                }, {
                    "tag": "30 px quick flick up: dismissed",
                    "steps": [-10, -10, -10],
                    "delay": 10,
                    "dismissed": true
                }, {
                    "tag": "30 px quick, but resting before the release: snaps back",
                    "steps": [-10, -10, -10],
                    "delay": 10,
                    "rest": 100,
                    "dismissed": false
                }]
    }

    function test_swipe(data) {
        controller.showSuccess("Swipe me")
        controller.showWarning("Next")
        const notice = settled()
        swipe(notice, data.steps, data.delay, data.rest)
        if (data.dismissed) {
            tryVerify(() => shown() === "Next")
            compare(controller.current.message, "Next")
            compare(ShellTest.toastTimeLeft(), 2500)
            // Already gone upwards: it needs no second exit.
            tryCompare(host.overlay, "exiting", null)
        } else {
            compare(host.overlay.entering, notice)
            tryCompare(notice, "dragOffset", 0)
            compare(controller.current.message, "Swipe me")
            compare(notice.dragOpacity, 1)
        }
    }

    function test_draggingDownStopsAt20Pixels() {
        controller.showSuccess("Down")
        const notice = settled()
        const content = notice.content
        const start = content.mapToItem(testCase, content.width / 2, content.height / 2)
        mousePress(testCase, start.x, start.y)
        for (let step = 1; step <= 5; ++step)
            mouseMove(testCase, start.x, start.y + 15 * step, 50, Qt.LeftButton)
        compare(notice.dragOffset, 20)
        mouseRelease(testCase, start.x, start.y + 75, Qt.LeftButton, Qt.NoModifier, 50)
        tryCompare(notice, "dragOffset", 0)
        compare(host.overlay.entering, notice)
    }

    function test_holdingFreezesTheFillButNotTheTimer() {
        controller.showSuccess("Hold")
        const notice = settled()
        tryVerify(() => notice.content.countdown > 0.1)
        const content = notice.content
        const point = content.mapToItem(testCase, content.width / 2, content.height / 2)
        mousePress(testCase, point.x, point.y)
        verify(content.countdownPaused)
        const frozen = content.countdown
        wait(250)
        compare(content.countdown, frozen)
        ShellTest.advanceToastClock(2500)
        compare(host.overlay.exiting, notice, "it leaves when its time is up")
        mouseRelease(testCase, point.x, point.y)
    }

    function test_releasingResumesTheFill() {
        controller.showSuccess("Resume")
        const notice = settled()
        const content = notice.content
        tryVerify(() => content.countdown > 0.1)
        const point = content.mapToItem(testCase, content.width / 2, content.height / 2)
        mousePress(testCase, point.x, point.y)
        const frozen = content.countdown
        mouseRelease(testCase, point.x, point.y)
        verify(!content.countdownPaused)
        tryVerify(() => content.countdown > frozen + 0.05)
    }

    // Each move of the fill redraws the whole window: over its 2.5 s it moves in steps, about 30
    // times a second however often the display refreshes, and still ends at the full width.
    function test_fillMovesInStepsAtMostThirtyTimesASecond() {
        controller.showSuccess("Steps")
        const content = host.overlay.entering.content
        const fill = findChild(content, "toastCountdownFill").children[0]
        const widths = []
        const record = () => widths.push(fill.reach)
        fill.reachChanged.connect(record)
        tryCompare(content, "countdown", 1, 5000)
        fill.reachChanged.disconnect(record)
        verify(widths.length >= 20, "the fill moved only " + widths.length + " times")
        verify(widths.length <= 2.5 * 30 + 5, "the fill moved " + widths.length + " times")
        compare(widths[widths.length - 1], findChild(content, "toastCountdownFill").width)
        for (let i = 1; i < widths.length; ++i)
            verify(widths[i] > widths[i - 1], "the fill only grows")
    }

    function test_lineLimit_data() {
        return [{
                    "tag": "with an action: 3 lines",
                    "action": "Add Now",
                    "lines": 3
                }, {
                    "tag": "without: 10 lines",
                    "action": "",
                    "lines": 10
                }]
    }

    function test_lineLimit(data) {
        const text = "A long message that wraps over many lines of the notice. ".repeat(40)
        ShellTest.showToast(ToastType.Normal, text, 4000, data.action)
        const message = host.overlay.entering.content.messageItem
        compare(message.maximumLineCount, data.lines)
        compare(message.lineCount, data.lines)
        verify(message.truncated)
    }

    function test_actionRunsWithoutDismissing() {
        ShellTest.showToast(ToastType.Normal, "No available model config, please add one", 4000, "Add Now")
        const notice = settled()
        const button = findChild(notice, "toastAction")
        verify(button && button.visible)
        mouseClick(button)
        compare(ShellTest.actionPresses(), 1)
        compare(host.overlay.entering, notice)
        ShellTest.advanceToastClock(4000)
        compare(host.overlay.exiting, notice)
    }

    function test_reducedMotionShowsNoFillButKeepsTime() {
        controller = ShellTest.newToastController()
        host.reduceMotion = true
        host.controller = controller
        controller.showSuccess("Still")
        const notice = settled()
        wait(100)
        compare(notice.content.countdown, 0)
        verify(!notice.content.showsFill)
        ShellTest.advanceToastClock(2500)
        compare(host.overlay.exiting, notice)
    }

    function test_progressNotice() {
        ShellTest.showProgress("upload", "Uploading", 0.25)
        const notice = host.overlay.entering
        const content = notice.content
        verify(findChild(content, "toastSpinner").visible)
        verify(!findChild(content, "toastIcon").visible)
        compare(findChild(content, "toastPercent").text, "25%")
        tryCompare(content, "shownProgress", 0.25)
        ShellTest.updateProgress("upload", 0.5)
        compare(host.overlay.entering, notice)
        compare(findChild(content, "toastPercent").text, "50%")
        tryCompare(content, "shownProgress", 0.5)
        verify(!content.showsFill)
        controller.dismissToast("upload")
        compare(host.overlay.exiting, notice)
    }

    function test_colours_data() {
        const rows = []
        const add = (tag, type, dark, background, content, icon) => rows.push({
                                                                               "tag": tag,
                                                                               "type": type,
                                                                               "dark": dark,
                                                                               "background": background,
                                                                               "content": content,
                                                                               "icon": icon
                                                                           })
        add("normal light", ToastType.Normal, false, "#F5F7FA", "#000000", "")
        add("normal dark", ToastType.Normal, true, "#262624", "#E0E6F1", "")
        add("success light", ToastType.Success, false, "#43A047", "#FFFFFF", "check_circle")
        add("success dark", ToastType.Success, true, "#43A047", "#FFFFFF", "check_circle")
        add("info light", ToastType.Info, false, "#635CFA", "#FFFFFF", "info")
        add("info dark", ToastType.Info, true, "#635CFA", "#FFFFFF", "info")
        add("warning light", ToastType.Warning, false, "#FFF3E0", "#EF6C00", "warning")
        add("warning dark", ToastType.Warning, true, "#5D4037", "#FFCC80", "warning")
        add("error light", ToastType.Error, false, "#E53935", "#FFFFFF", "error")
        add("error dark", ToastType.Error, true, "#E53935", "#FFFFFF", "error")
        return rows
    }

    function test_colours(data) {
        AppTheme.mode = data.dark ? ThemeMode.Dark : ThemeMode.Light
        tryCompare(AppTheme, "darkness", data.dark ? 1 : 0)
        ShellTest.showToast(data.type, "Colours")
        const content = host.overlay.entering.content
        verify(Qt.colorEqual(findChild(content, "toastBox").color, data.background))
        verify(Qt.colorEqual(content.messageItem.color, data.content))
        const icon = findChild(content, "toastIcon")
        compare(icon.visible, data.icon !== "")
        if (data.icon !== "") {
            compare(icon.name, data.icon)
            verify(Qt.colorEqual(icon.color, data.content))
        }
    }

    function test_placement() {
        controller.showSuccess("Placed")
        const notice = settled()
        const content = notice.content
        const topLeft = content.mapToItem(testCase, 0, 0)
        compare(topLeft.y, 16)
        // 95 % of the window, but 16 px clear of both edges.
        compare(content.width, Math.min(testCase.width * 0.95, testCase.width - 32))
        compare(topLeft.x, (testCase.width - content.width) / 2)
        verify(content.height >= 48)
    }
}
