import QtQuick
import Quorvel.Theme
import Quorvel.Glass
import Quorvel.Animation
import Quorvel.Onboarding
import Quorvel.Focus

// The first-run sheet: a tall frosted sheet from the bottom that plays a scripted demonstration
// (a vague prompt, its weaknesses, the rewrite, its strengths) and closes only through its
// closing button, which first stores "hasSeenOnboarding". It is modal: the barrier swallows
// taps, wheel and drags, and nothing drags the sheet away; it keeps every key, Tab moves between
// its buttons as they appear, and Escape closes it as the closing button does. Open it with
// Onboarding.showIfNeeded.
FocusScope {
    id: sheet

    // markSeen() → a task whose then() gets true once the flag is in the file (OnboardingFlag).
    required property var flag
    // now(), schedule(ms, callback) → id, cancel(id): the sequence's waits.
    property var clock: ownClock
    // What the sheet frosts: the page under it.
    property Item backdrop: null

    readonly property bool shown: visible && !_closed && Window.window !== null
    readonly property alias sequence: sequence
    // The closing button was pressed / the closing animation runs (after the flag is stored).
    readonly property bool closing: _closing
    readonly property bool leaving: _closing && entranceController.running

    // After the closing animation; the opener destroys the sheet.
    signal closed

    property bool _closing: false
    property bool _closed: false
    property bool _firstFrameSeen: false
    property bool _scrollPending: false

    readonly property string problemTitle: qsTr("Your Prompt")
    readonly property string demoPrompt: qsTr("Write a copy for a [Smart Portable Thermos], make it attractive.")
    readonly property var problemTags: [{
            "title": qsTr("Vague Requirements"),
            "description": qsTr("No platform/audience specified")
        }, {
            "title": qsTr("Missing Selling Points"),
            "description": qsTr("Core advantages not highlighted")
        }, {
            "title": qsTr("Length Uncontrolled"),
            "description": qsTr("No word limit")
        }]
    readonly property string upgradeLabel: qsTr("Optimize Prompt")
    readonly property string resultTitle: qsTr("Optimized Copy")
    readonly property string improvedPrompt: qsTr("Write 3 viral promotional copies for a [Smart Portable Thermos] suitable for short videos, requirements:")
                                              + "\n" + qsTr("  - Youthful, visual, and conversational style")
                                              + "\n" + qsTr("  - Highlight three key features: 24-hour insulation, lightweight & leak-proof, high aesthetics")
                                              + "\n" + qsTr("  - Each within 90 words, with emotional hooks, ready to publish")
    readonly property var bars: [{
            "label": qsTr("24h Insulation"),
            "color": "#FF9800"
        }, {
            "label": qsTr("Lightweight & Leak-proof"),
            "color": "#2196F3"
        }, {
            "label": qsTr("High Aesthetics"),
            "color": "#9C27B0"
        }]
    readonly property var posts: [{
            "label": qsTr("TikTok"),
            "text": qsTr("24h constant temp! Light enough for your bag, so pretty people ask for the link")
        }, {
            "label": qsTr("Instagram"),
            "text": qsTr("OMG! This thermos made me love drinking water  24h insulation + gorgeous design")
        }]
    readonly property string closingLine: qsTr("6396 users have improved their copy conversion rate with it")
    readonly property string closingButton: qsTr("Get Started")

    // 1 → 0 (ease-out cubic) while rising, 0 → 1 while closing (ease-in cubic: the reversed run).
    readonly property real slide: 1 - Curves.easeOutCubic(entranceController.value)
    readonly property real fade: Curves.easeOut(entranceController.value)

    objectName: "onboardingSheet"
    anchors.fill: parent

    function _onUpgradeButtonClick() {
        sequence.pressUpgrade()
    }

    // The flag is in the file before the sheet starts to go, so a crash while it animates away
    // still counts as seen. A failed write closes it anyway; it then shows again next start.
    function _onStartExperience() {
        if (_closing)
            return
        _closing = true
        flag.markSeen().then(() => {
            if (!sheet.shown)
                return
            entranceController.duration = 400
            entranceController.reverse()
        })
    }

    function _requestScroll() {
        _scrollPending = true
        if (Window.window)
            Window.window.update()
    }

    function _scrollAfterLayout() {
        if (!_firstFrameSeen) {
            _firstFrameSeen = true
            _scrollToEnd(false)
        }
        if (_scrollPending) {
            _scrollPending = false
            _scrollToEnd(true)
        }
    }

    function _scrollToEnd(animated) {
        const end = Math.max(0, flick.contentHeight - flick.height)
        scrollAnimation.stop()
        if (!animated) {
            flick.contentY = end
            return
        }
        scrollAnimation.to = end
        scrollAnimation.start()
    }

    // A button that appears takes the focus when the sheet holds it with nothing inside focused,
    // and the closing button takes it at the end: it is then the one thing left to do.
    function _focusNewButton(last) {
        if (!sheet.activeFocus)
            return
        if (last || Window.activeFocusItem === sheet)
            KeyboardNavigation.focusFirst(last ? closingSection : sheet)
    }

    // Once the button is laid out and visible.
    function _focusLater(last) {
        const later = Qt.callLater
        later(() => sheet._focusNewButton(last))
    }

    Component.onCompleted: {
        KeyboardNavigation.enterModal(sheet)
        entranceController.forward()
        sequence.start()
    }
    Component.onDestruction: sequence.stop()

    Keys.onEscapePressed: _onStartExperience()

    StepClock {
        id: ownClock
    }

    OnboardingSequence {
        id: sequence
        clock: sheet.clock
        active: sheet.shown
        demoPrompt: sheet.demoPrompt
        improvedPrompt: sheet.improvedPrompt
        onScrollRequested: sheet._requestScroll()
        onUpgradeShownChanged: if (upgradeShown) sheet._focusLater(false)
        onClosingShownChanged: if (closingShown) sheet._focusLater(true)
    }

    AnimationController {
        id: entranceController
        duration: 500
        onDismissed: {
            if (sheet._closing && !sheet._closed) {
                sheet._closed = true
                KeyboardNavigation.leaveModal(sheet)
                sheet.closed()
            }
        }
    }

    // Breathing glow of the upgrade button and pulse of the closing button, from the start.
    RepeatingController {
        id: glowController
        duration: 1500
    }

    RepeatingController {
        id: pulseController
        duration: 1200
    }

    // New content scrolls into view once the next frame has laid it out: the frame starts with
    // afterAnimating and lays out right after it, so a call queued from there sees the new size.
    // (frameSwapped may still be on its way from a frame before the change.)
    Connections {
        target: sheet.Window.window
        enabled: !sheet._firstFrameSeen || sheet._scrollPending
        function onAfterAnimating() {
            const later = Qt.callLater
            later(sheet._scrollAfterLayout)
        }
    }

    Rectangle {
        id: barrier
        objectName: "onboardingBarrier"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.2)
        opacity: sheet.fade

        // Swallows everything aimed at the page; nothing here closes the sheet.
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            preventStealing: true
            onWheel: wheel => wheel.accepted = true
        }
    }

    Item {
        id: frame
        objectName: "onboardingSheetFrame"

        // Glass inside the sheet frosts the sheet's own surface.
        readonly property Item glassBackdrop: surface

        width: parent.width
        height: 0.9 * parent.height
        y: parent.height - height + height * sheet.slide
        opacity: sheet.fade

        MouseArea {
            anchors.fill: parent
            onWheel: wheel => wheel.accepted = true
        }

        // The lower corners are pushed below the window's edge: only the top ones show round.
        GlassPanel {
            id: surface
            width: parent.width
            height: parent.height + radius
            radius: 9
            blurSigma: 15
            lightOpacity: 0.8
            darkOpacity: 0.5
            borderColor: Qt.rgba(1, 1, 1, 0.15)
            backdrop: sheet.backdrop
        }

        StageIndicator {
            id: indicator
            objectName: "stageIndicator"
            anchors.horizontalCenter: parent.horizontalCenter
            stage: sequence.stage
        }

        Flickable {
            id: flick
            objectName: "onboardingContent"
            anchors.top: indicator.bottom
            anchors.bottom: closingSection.visible ? closingSection.top : parent.bottom
            width: parent.width
            contentWidth: width
            contentHeight: column.implicitHeight + 16 + 20
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            NumberAnimation {
                id: scrollAnimation
                target: flick
                property: "contentY"
                duration: 280
                easing.type: Easing.OutCubic
            }

            Column {
                id: column
                x: 20
                y: 16
                width: flick.width - 40
                spacing: 20

                AnimatedCard {
                    width: column.width

                    ProblemCard {
                        title: sheet.problemTitle
                        typedText: sequence.typedPrompt
                        tagsShown: sequence.tagsShown
                        tags: sheet.problemTags
                    }
                }

                AnimatedCard {
                    objectName: "upgradeCard"
                    width: column.width
                    visible: sequence.upgradeShown
                    clipContent: false

                    UpgradeButton {
                        objectName: "upgradeButton"
                        text: sheet.upgradeLabel
                        glow: glowController.value
                        onClicked: sheet._onUpgradeButtonClick()
                    }
                }

                AnimatedCard {
                    objectName: "resultCard"
                    width: column.width
                    visible: sequence.resultShown

                    ResultCard {
                        title: sheet.resultTitle
                        typedText: sequence.typedResult
                        detailsShown: sequence.detailsShown
                        bars: sheet.bars
                        barsShown: [sequence.bar1Shown, sequence.bar2Shown, sequence.bar3Shown]
                        barValues: [sequence.bar1Value, sequence.bar2Value, sequence.bar3Value]
                        postsShown: sequence.postsShown
                        posts: sheet.posts
                    }
                }
            }
        }

        ClosingSection {
            id: closingSection
            objectName: "closingSection"
            anchors.bottom: parent.bottom
            width: parent.width
            visible: sequence.closingShown
            line: sheet.closingLine
            buttonText: sheet.closingButton
            pulse: pulseController.value
            onStarted: sheet._onStartExperience()
        }
    }
}
