import QtQuick
import Quorvel.Theme

// A round 48 × 48 button with one icon of the icon font.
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
}
