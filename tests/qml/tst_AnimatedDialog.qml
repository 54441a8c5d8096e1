import QtQuick
import QtTest
import Quorvel.Dialogs

// Dialogs opened with AnimatedDialog: the transition, the page blur, the outcomes.
TestCase {
    id: testCase

    name: "AnimatedDialog"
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

    Component {
        id: confirm

        Rectangle {
            objectName: "confirmDialog"
            width: 300
            height: 200
            color: "white"

            MouseArea {
                objectName: "okButton"
                width: 100
                height: 40
                onClicked: AnimatedDialog.close(true)
            }
        }
    }

    property var outcomes: []

    function open() {
        const route = AnimatedDialog.show(opener, confirm, value => outcomes.push(value))
        verify(route)
        tryCompare(route, "progress", 1)
        return route
    }

    function init() {
        outcomes = []
    }

    function cleanup() {
        tryCompare(host, "openCount", 0)
        compare(host.blurSigma, 0)
    }

    function test_opensCentredWithTheTransition() {
        const route = AnimatedDialog.show(opener, confirm, value => outcomes.push(value))
        const dialog = route.content
        compare(dialog.objectName, "confirmDialog")
        // On the way in it is small, faint and low; the page blurs with the route, not the curve.
        tryVerify(() => route.progress > 0.1 && route.progress < 0.9)
        const progress = route.progress
        verify(route.curved > progress, "ease-out cubic leads the linear value")
        fuzzyCompare(host.blurSigma, 4 * host.blurProgress, 1e-9)
        tryCompare(route, "progress", 1)
        compare(host.blurSigma, 4)
        compare(dialog.mapToItem(testCase, 0, 0).x, 250)
        compare(dialog.mapToItem(testCase, 0, 0).y, 200)
        compare(route.curved, 1)
        keyClick(Qt.Key_Escape)
        compare(outcomes.length, 1)
        compare(outcomes[0], undefined)
    }

    function test_tappingOutsideClosesWithNoValue() {
        const route = open()
        mouseClick(testCase, 20, 20)
        compare(outcomes.length, 1)
        compare(outcomes[0], undefined)
        verify(route.closing)
        // Closing runs the ease-in curve.
        tryVerify(() => route.progress > 0.1 && route.progress < 0.9)
        verify(route.curved < route.progress)
    }

    function test_tappingInsideKeepsItOpen() {
        const route = open()
        mouseClick(route.content, 200, 150)
        compare(outcomes.length, 0)
        verify(!route.closing)
        AnimatedDialog.close(false)
        compare(outcomes[0], false)
    }

    function test_closingWithAValue() {
        const route = open()
        mouseClick(findChild(route.content, "okButton"))
        compare(outcomes.length, 1)
        compare(outcomes[0], true)
        // Only once, whatever happens while it leaves.
        mouseClick(testCase, 20, 20)
        compare(outcomes.length, 1)
    }
}
