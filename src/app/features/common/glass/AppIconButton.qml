import QtQuick
import QtQuick.Controls
import Quorvel.Theme
import Quorvel.Focus

// A round 48 × 48 button with one icon of the icon font. Its tooltip is also its accessible name;
// it shows after the usual hover delay, and at once while keyboard focus is on the button.
Item {
    id: button

    property string icon
    property real iconSize: 24
    property color color: AppTheme.onSurface
    property string toolTip
    signal clicked

    implicitWidth: 48
    implicitHeight: 48
    Accessible.role: Accessible.Button
    Accessible.name: toolTip || icon
    activeFocusOnTab: true

    InkRipple {
        id: ink
        anchors.centerIn: parent
        width: 40
        height: 40
        radius: 20
        hovered: area.containsMouse
        color: button.color
    }

    AppIcon {
        anchors.centerIn: parent
        name: button.icon
        size: button.iconSize
        color: button.color
        opacity: button.enabled ? 1 : 0.38
    }

    FocusRing {
        margin: -2
        radius: width / 2
    }

    ToolTip.text: toolTip
    ToolTip.visible: toolTip !== "" && (area.containsMouse || (activeFocus && KeyboardNavigation.focusVisible))
    ToolTip.delay: area.containsMouse ? KeyboardNavigation.toolTipDelay : 0

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onPressed: mouse => ink.press(mouse.x - ink.x, mouse.y - ink.y)
        onReleased: ink.release()
        onCanceled: ink.release()
        onClicked: button.clicked()
    }

    Keys.onSpacePressed: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
}
