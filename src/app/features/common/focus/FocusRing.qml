import QtQuick
import Quorvel.Theme
import Quorvel.Focus

// Drawn around its parent while the parent has focus that came from the keyboard: a 2 px ring
// in the primary colour over a 1 px halo of the page colour, so it reads on glass in both themes.
//
//   Item { activeFocusOnTab: true; FocusRing { radius: 8 } }
//   Item { id: button; activeFocusOnTab: true; Rectangle { id: face; FocusRing { control: button } } }
Rectangle {
    id: ring

    // The space between the edge of what it surrounds (its parent) and the ring.
    property real margin: 2
    // Whose focus it shows, when that is not the parent itself.
    property Item control: parent

    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -margin
    radius: 8
    color: "transparent"
    border.width: 2
    border.color: AppTheme.primary
    visible: control !== null && control.activeFocus && KeyboardNavigation.focusVisible
    z: 1000

    Rectangle {
        anchors.fill: parent
        anchors.margins: ring.border.width
        radius: Math.max(0, ring.radius - ring.border.width)
        color: "transparent"
        border.width: 1
        border.color: AppTheme.dark ? "#000000" : "#FFFFFF"
    }
}
