import QtQuick
import Quorvel.Theme
import Quorvel.Glass

// A full-width button of the template form: filled in `tint`, or outlined in it.
Rectangle {
    id: button

    property string text
    property string icon
    property bool outlined: false
    property color tint: AppTheme.primary
    property bool busy: false
    signal clicked

    implicitHeight: 48
    radius: AppTheme.buttonRadius
    color: outlined ? "transparent" : tint
    border.width: outlined ? 1 : 0
    border.color: tint
    opacity: enabled ? 1 : 0.5
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: text

    Keys.onReturnPressed: if (enabled) clicked()
    Keys.onEnterPressed: if (enabled) clicked()
    Keys.onSpacePressed: if (enabled) clicked()

    InkRipple {
        id: ink
        anchors.fill: parent
        radius: parent.radius
        hovered: area.containsMouse
        color: button.outlined ? button.tint : AppTheme.onPrimary
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: -3
        radius: parent.radius + 3
        color: "transparent"
        border.width: 2
        border.color: button.tint
        visible: button.activeFocus
    }

    Row {
        anchors.centerIn: parent
        spacing: 8

        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: button.icon !== ""
            name: button.icon
            size: 20
            color: button.outlined ? button.tint : AppTheme.onPrimary
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            color: button.outlined ? button.tint : AppTheme.onPrimary
            font.pixelSize: AppTheme.buttonFontSize
            font.weight: Font.DemiBold
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        enabled: button.enabled
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onPressed: mouse => ink.press(mouse.x, mouse.y)
        onReleased: ink.release()
        onCanceled: ink.release()
        onClicked: button.clicked()
    }
}
