import QtQuick
import QtQuick.Controls
import QtTest
import Quorvel.Focus
import Quorvel.Glass

// Tab order, focus rings and modal layers, on a page of two buttons and an editor.
Item {
    id: root

    property int pageShortcuts: 0
    property int pageClicks: 0

    width: 480
    height: 320

    Shortcut {
        sequence: "Ctrl+K"
        onActivated: root.pageShortcuts++
    }

    Column {
        AppIconButton {
            id: pageFirst
            icon: "home"
            toolTip: "Home"
            onClicked: root.pageClicks++
        }
        TextArea {
            id: editor
            width: 200
            height: 60
        }
        AppIconButton {
            id: pageLast
            icon: "settings"
            toolTip: "Settings"
            onClicked: root.pageClicks++
        }
    }

    Component {
        id: layerComponent

        FocusScope {
            id: layer

            property int clicks: 0

            anchors.fill: parent

            Row {
                anchors.centerIn: parent

                AppIconButton {
                    objectName: "layerFirst"
                    icon: "check"
                    toolTip: "First"
                    onClicked: layer.clicks++
                }
                AppIconButton {
                    objectName: "layerLast"
                    icon: "close"
                    toolTip: "Last"
                    onClicked: layer.clicks += 10
                }
            }
        }
    }

    TestCase {
        name: "KeyboardNavigation"
        when: windowShown

        function init() {
            editor.text = ""
            root.pageShortcuts = 0
            root.pageClicks = 0
        }

        function test_tabMovesOutOfAnEditor() {
            editor.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            compare(editor.text, "", "no tab character typed")
            verify(pageLast.activeFocus)
            keyClick(Qt.Key_Tab, Qt.ShiftModifier)
            verify(editor.activeFocus)
            keyClick(Qt.Key_Backtab)
            verify(pageFirst.activeFocus)
        }

        function test_ringAndTooltipFollowKeyboardFocusOnly() {
            const ring = findChild(pageFirst, "focusRing")
            mouseClick(pageLast)
            verify(!KeyboardNavigation.focusVisible)
            pageFirst.forceActiveFocus()
            verify(!ring.visible, "focus given by a click or by code draws no ring")
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab, Qt.ShiftModifier)
            verify(pageFirst.activeFocus)
            verify(KeyboardNavigation.focusVisible)
            verify(ring.visible)
            verify(pageFirst.ToolTip.visible, "a focused icon button names itself")
            compare(pageFirst.ToolTip.text, pageFirst.Accessible.name)
            mousePress(root, 400, 300)
            mouseRelease(root, 400, 300)
            verify(!ring.visible)
        }

        function test_modalLayerKeepsEveryKey() {
            pageFirst.forceActiveFocus()
            const layer = createTemporaryObject(layerComponent, root)
            KeyboardNavigation.enterModal(layer)
            verify(KeyboardNavigation.modalActive)
            const first = findChild(layer, "layerFirst")
            const last = findChild(layer, "layerLast")
            verify(first.activeFocus, "focus starts on the layer's first control")

            keyClick(Qt.Key_Tab)
            verify(last.activeFocus)
            keyClick(Qt.Key_Tab)
            verify(first.activeFocus, "Tab cycles inside the layer")
            keyClick(Qt.Key_Backtab)
            verify(last.activeFocus)

            keyClick(Qt.Key_K, Qt.ControlModifier)
            compare(root.pageShortcuts, 0, "no shortcut of the page behind")
            keyClick(Qt.Key_Return)
            compare(layer.clicks, 10)

            // Focus moved behind the layer by code: the next key is dropped and focus goes back in.
            pageFirst.forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(root.pageClicks, 0)
            verify(first.activeFocus)

            KeyboardNavigation.leaveModal(layer)
            verify(!KeyboardNavigation.modalActive)
            verify(pageFirst.activeFocus, "focus returns where it was before the layer")
            keyClick(Qt.Key_K, Qt.ControlModifier)
            compare(root.pageShortcuts, 1)
        }

        function test_stackedAndDestroyedLayers() {
            editor.forceActiveFocus()
            const lower = createTemporaryObject(layerComponent, root)
            KeyboardNavigation.enterModal(lower)
            const upper = createTemporaryObject(layerComponent, root)
            KeyboardNavigation.enterModal(upper)
            verify(findChild(upper, "layerFirst").activeFocus)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
            verify(findChild(upper, "layerFirst").activeFocus, "only the top layer takes Tab")

            KeyboardNavigation.leaveModal(upper)
            verify(findChild(lower, "layerFirst").activeFocus, "focus falls to the layer below")
            verify(KeyboardNavigation.modalActive)

            // A layer destroyed without leaving releases the keys too.
            lower.destroy()
            tryVerify(() => !KeyboardNavigation.modalActive)
            editor.forceActiveFocus()
            keyClick(Qt.Key_A)
            compare(editor.text, "a")
        }
    }
}
