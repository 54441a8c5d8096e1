import QtQuick
import QtTest
import Quorvel.L10n
import Quorvel.Dialogs
import Quorvel.Onboarding
import Quorvel.Testing

// The first-run sheet: when it opens, that nothing but its closing button closes it, the
// scripted sequence on a clock the test moves, and the flag stored before it goes.
TestCase {
    id: testCase

    name: "OnboardingSheet"
    when: windowShown
    visible: true
    width: 800
    height: 700

    // Virtual time for the sequence: a wait fires only when the test moves the clock.
    QtObject {
        id: fakeClock

        property real time: 0
        property var pending: []
        property int nextId: 1

        function now() {
            return time
        }

        function schedule(ms, callback) {
            const id = nextId++
            pending.push({
                             "id": id,
                             "due": time + Math.max(0, ms),
                             "callback": callback
                         })
            return id
        }

        function cancel(id) {
            pending = pending.filter(p => p.id !== id)
        }

        function reset() {
            time = 0
            pending = []
        }

        // Fires what falls due in the next `ms`, in order.
        function advance(ms) {
            const end = time + ms
            while (_fireNext(end)) {}
            time = end
        }

        // Fires due waits one by one until `done()` holds; returns the virtual time it did.
        function advanceUntil(done, limitMs) {
            const end = time + (limitMs === undefined ? 60000 : limitMs)
            while (!done()) {
                if (!_fireNext(end))
                    return -1
            }
            return time
        }

        function _fireNext(end) {
            let next = null
            for (const p of pending) {
                if (p.due <= end && (next === null || p.due < next.due))
                    next = p
            }
            if (next === null)
                return false
            pending = pending.filter(p => p !== next)
            time = next.due
            next.callback()
            return true
        }
    }

    // A flag store whose write finishes when the test says so.
    QtObject {
        id: slowFlag

        property var events: []
        property var finishWrite: null

        function markSeen() {
            events.push("write started")
            return {
                "then": callback => finishWrite = () => {
                    events.push("write done")
                    callback(true)
                }
            }
        }
    }

    DialogHost {
        id: host
        anchors.fill: parent

        Item {
            id: routedPages

            Rectangle {
                id: page
                anchors.fill: parent
                color: "#D4C4FB"

                property int clicks: 0

                MouseArea {
                    anchors.fill: parent
                    onClicked: page.clicks++
                }
            }
        }
    }

    Component {
        id: sheetComponent

        OnboardingBottomSheet {
            clock: fakeClock
            backdrop: page
        }
    }

    Component {
        id: dialogComponent

        Rectangle {
            width: 200
            height: 100

            MouseArea {
                objectName: "dialogButton"
                anchors.fill: parent
                onClicked: AnimatedDialog.close("pressed")
            }
        }
    }

    SignalSpy {
        id: closedSpy
        signalName: "closed"
    }

    property var sheet: null

    function openSheet(properties) {
        sheet = createTemporaryObject(sheetComponent, routedPages, properties || {})
        verify(sheet)
        closedSpy.target = sheet
        return sheet
    }

    function child(name) {
        const item = findChild(sheet, name)
        verify(item, name)
        return item
    }

    // Runs the sequence to the upgrade button and presses it once it has settled in place.
    function pressUpgrade() {
        verify(fakeClock.advanceUntil(() => sheet.sequence.upgradeShown) > 0)
        tryCompare(child("upgradeCard"), "entrance", 1)
        tryCompare(sheet, "slide", 0)
        mouseClick(child("upgradePill"))
        return fakeClock.time
    }

    function init() {
        AppLocalizations.languageCode = "en"
        fakeClock.reset()
        slowFlag.events = []
        slowFlag.finishWrite = null
        page.clicks = 0
        page.visible = true
        closedSpy.clear()
    }

    // The sheets Onboarding opened beside the routed pages, and the ones the tests opened in them.
    function openedSheets() {
        let sheets = []
        for (const layer of [routedPages, routedPages.parent]) {
            for (let i = 0; i < layer.children.length; ++i) {
                if (layer.children[i].objectName === "onboardingSheet")
                    sheets.push(layer.children[i])
            }
        }
        return sheets
    }

    function cleanup() {
        for (const item of openedSheets())
            item.destroy()
        sheet = null
    }

    function sheetsShown() {
        return openedSheets().length
    }

    function test_showIfNeeded_data() {
        return [{
                    "tag": "flag set",
                    "stored": true,
                    "shows": false
                }, {
                    "tag": "flag false",
                    "stored": false,
                    "shows": true
                }, {
                    "tag": "flag absent",
                    "stored": undefined,
                    "shows": true
                }]
    }

    function test_showIfNeeded(data) {
        const flag = OnboardingTest.createFlag(data.stored)
        const started = Date.now()
        let outcome = "pending"
        Onboarding.showIfNeeded(page, flag).then(result => outcome = result)
        tryVerify(() => outcome !== "pending", 5000)
        const elapsed = Date.now() - started
        if (!data.shows) {
            compare(outcome, null)
            verify(elapsed < 900, "decided without the second's wait: " + elapsed)
            compare(sheetsShown(), 0)
            return
        }
        verify(elapsed >= 995 && elapsed < 3000, "shown after about a second: " + elapsed)
        compare(outcome.objectName, "onboardingSheet")
        compare(sheetsShown(), 1)
        compare(outcome.sequence.stageName, "problem")
    }

    // The version check may open its dialog while the sheet is up: it comes on top and takes taps.
    function test_dialogsOpenOverTheSheet() {
        let sheetShown = null
        Onboarding.showIfNeeded(page, OnboardingTest.createFlag()).then(result => sheetShown = result)
        tryVerify(() => sheetShown !== null, 5000)
        let outcome = "open"
        const route = AnimatedDialog.show(page, dialogComponent, value => outcome = value)
        tryCompare(route, "progress", 1)
        mouseClick(findChild(route.content, "dialogButton"))
        compare(outcome, "pressed")
        verify(sheetShown.shown)
        tryCompare(host, "openCount", 0)
    }

    function test_pageGoneDuringTheWaitShowsNothing() {
        const flag = OnboardingTest.createFlag()
        let outcome = "pending"
        Onboarding.showIfNeeded(page, flag).then(result => outcome = result)
        page.visible = false
        tryVerify(() => outcome !== "pending", 5000)
        compare(outcome, null)
        compare(sheetsShown(), 0)
    }

    function test_onlyTheClosingButtonOrEscapeCloses() {
        openSheet({
                      "flag": slowFlag
                  })
        tryCompare(sheet, "slide", 0)
        const frame = child("onboardingSheetFrame")
        const restingY = frame.y
        // The barrier above the sheet, a drag down the sheet, keys meant for the page.
        mouseClick(sheet, sheet.width / 2, 20)
        mouseDrag(frame, frame.width / 2, 12, 0, 400)
        keyClick(Qt.Key_Tab)
        keyClick(Qt.Key_Space)
        keyClick(Qt.Key_Return)
        compare(page.clicks, 0, "the page behind gets nothing")
        // The entrance may still be settling by a fraction of a pixel on a loaded machine.
        fuzzyCompare(frame.y, restingY, 0.5)
        verify(sheet.shown)
        verify(!sheet.closing)
        compare(slowFlag.events.length, 0)
        compare(closedSpy.count, 0)

        // Escape closes as the closing button does: the flag first.
        keyClick(Qt.Key_Escape)
        verify(sheet.closing)
        compare(slowFlag.events, ["write started"])
        slowFlag.finishWrite()
        closedSpy.wait(2000)
    }

    // Focus starts in the sheet, each button takes it as it appears, Return presses it.
    function test_keyboardAlone() {
        const flag = OnboardingTest.createFlag()
        openSheet({
                      "flag": flag
                  })
        verify(sheet.activeFocus)
        verify(fakeClock.advanceUntil(() => sheet.sequence.upgradeShown) > 0)
        tryVerify(() => child("upgradeButton").activeFocus)
        keyClick(Qt.Key_Return)
        verify(fakeClock.advanceUntil(() => sheet.sequence.closingShown) > 0)
        tryVerify(() => child("startButton").activeFocus)
        // The upgrade button is gone by now: Tab comes back to the only button, never behind.
        keyClick(Qt.Key_Tab)
        verify(child("startButton").activeFocus)
        keyClick(Qt.Key_Return)
        closedSpy.wait(3000)
        compare(OnboardingTest.storedHasSeen(), true)
        compare(page.clicks, 0)
    }

    function test_sequenceWaitsForEachButton_data() {
        return [{
                    "tag": "pressed as soon as it shows",
                    "pressAfter": 0
                }, {
                    "tag": "pressed a minute later",
                    "pressAfter": 60000
                }]
    }

    function test_sequenceWaitsForEachButton(data) {
        openSheet({
                      "flag": slowFlag
                  })
        const seq = sheet.sequence
        tryCompare(child("stageBar0"), "width", 32)
        compare(child("stageBar1").width, 8)
        verify(fakeClock.advanceUntil(() => seq.upgradeShown) > 0)
        fakeClock.advance(data.pressAfter)
        if (data.pressAfter > 0) {
            compare(seq.stageName, "upgrade")
            compare(fakeClock.pending.length, 0, "nothing is scheduled while it waits")
            tryCompare(child("stageBar1"), "width", 32)
            verify(!seq.resultShown)
        }
        pressUpgrade()
        verify(!seq.upgradeShown, "the button goes at once")
        verify(!child("upgradeCard").visible)
        fakeClock.advance(299)
        verify(!seq.resultShown)
        fakeClock.advance(1)
        verify(seq.resultShown)
        compare(seq.stageName, "result")
        tryCompare(child("stageBar2"), "width", 32)

        verify(fakeClock.advanceUntil(() => seq.closingShown) > 0)
        compare(seq.stageName, "cta")
        fakeClock.advance(60000)
        compare(fakeClock.pending.length, 0)
        verify(sheet.shown)
        compare(closedSpy.count, 0)
        // The newest content is scrolled into view.
        const content = child("onboardingContent")
        tryVerify(() => content.contentHeight > content.height, 3000, "the content overflows this window")
        tryVerify(() => Math.abs(content.contentY - (content.contentHeight - content.height)) < 1, 3000)
    }

    // The demo prompt types 600 ms after the 500 ms entrance and the tags follow 200 ms after it;
    // the improved prompt types 900 ms after the press and the details follow 300 ms after it.
    function test_typingDurations_data() {
        return [{
                    "tag": "demo prompt, Chinese",
                    "language": "zh",
                    "improved": false,
                    "length": 24,
                    "duration": 1250
                }, {
                    "tag": "demo prompt, English",
                    "language": "en",
                    "improved": false,
                    "length": 64,
                    "duration": 2550
                }, {
                    "tag": "improved prompt, Chinese",
                    "language": "zh",
                    "improved": true,
                    "length": 115,
                    "duration": 2820
                }, {
                    "tag": "improved prompt, English",
                    "language": "en",
                    "improved": true,
                    "length": 312,
                    "duration": 6760
                }]
    }

    function test_typingDurations(data) {
        AppLocalizations.languageCode = data.language
        openSheet({
                      "flag": slowFlag
                  })
        const seq = sheet.sequence
        let typed = () => seq.typedPrompt
        let next = () => seq.tagsShown
        let expectedAt = 500 + 600 + data.duration + 200
        if (data.improved) {
            const pressedAt = pressUpgrade()
            typed = () => seq.typedResult
            next = () => seq.detailsShown
            expectedAt = pressedAt + 300 + 600 + data.duration + 300
        }
        fakeClock.advance(expectedAt - 1 - fakeClock.time)
        verify(!next(), "still typing or pausing at " + fakeClock.time)
        compare(typed().length, data.length)
        compare(typed(), data.improved ? sheet.improvedPrompt : sheet.demoPrompt)
        fakeClock.advance(1)
        verify(next())
    }

    function test_barsFillOneAfterAnother() {
        openSheet({
                      "flag": slowFlag
                  })
        const seq = sheet.sequence
        pressUpgrade()
        let log = []
        fakeClock.advanceUntil(() => {
                                   log.push([seq.bar1Shown, seq.bar2Shown, seq.bar3Shown, seq.bar1Value,
                                             seq.bar2Value, seq.bar3Value])
                                   return seq.postsShown
                               })
        const targets = [95, 85, 90]
        for (let i = 1; i < log.length; ++i) {
            const [before, now] = [log[i - 1], log[i]]
            for (let bar = 0; bar < 3; ++bar) {
                verify(now[3 + bar] >= before[3 + bar], "bar " + bar + " never goes back")
                verify(now[3 + bar] <= targets[bar])
                if (!now[bar])
                    compare(now[3 + bar], 0, "an unshown bar stays empty")
            }
            if (now[1])
                compare(now[3], 95, "bar 2 starts once bar 1 is full")
            if (now[2])
                compare(now[4], 85, "bar 3 starts once bar 2 is full")
        }
        compare([seq.bar1Value, seq.bar2Value, seq.bar3Value], targets)
        tryCompare(child("progressItem0"), "percentText", "95%")
        tryCompare(child("progressItem1"), "percentText", "85%")
        tryCompare(child("progressItem2"), "percentText", "90%")
    }

    function test_getStartedStoresTheFlagBeforeClosing() {
        openSheet({
                      "flag": slowFlag
                  })
        pressUpgrade()
        verify(fakeClock.advanceUntil(() => sheet.sequence.closingShown) > 0)
        tryCompare(sheet, "slide", 0)
        const start = child("startButton")
        sheet.closed.connect(() => slowFlag.events.push("closed"))
        mouseClick(start)
        mouseClick(start)
        compare(slowFlag.events, ["write started"], "one write, and nothing moves before it is done")
        verify(sheet.closing)
        verify(!sheet.leaving)
        slowFlag.finishWrite()
        verify(sheet.leaving)
        tryVerify(() => sheet.slide > 0 && sheet.fade < 1, 2000, "the sheet slides down and fades")
        closedSpy.wait(2000)
        compare(slowFlag.events, ["write started", "write done", "closed"])
    }

    function test_getStartedOnTheSettingsBox() {
        const flag = OnboardingTest.createFlag()
        openSheet({
                      "flag": flag
                  })
        pressUpgrade()
        verify(fakeClock.advanceUntil(() => sheet.sequence.closingShown) > 0)
        compare(OnboardingTest.storedHasSeen(), undefined)
        tryCompare(sheet, "slide", 0)
        mouseClick(child("startButton"))
        closedSpy.wait(3000)
        compare(OnboardingTest.storedHasSeen(), true)
        // The next start finds it.
        let outcome = "pending"
        Onboarding.showIfNeeded(page, flag).then(result => outcome = result)
        tryVerify(() => outcome !== "pending", 5000)
        compare(outcome, null)
    }

    function test_hiddenSheetEndsItsSequence() {
        openSheet({
                      "flag": slowFlag
                  })
        const seq = sheet.sequence
        verify(fakeClock.advanceUntil(() => seq.typedPrompt.length > 10) > 0)
        const typed = seq.typedPrompt
        sheet.visible = false
        fakeClock.advance(60000)
        compare(seq.typedPrompt, typed)
        verify(!seq.running)
        compare(fakeClock.pending.length, 0)
    }
}
