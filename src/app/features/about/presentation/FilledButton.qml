import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quorvel.Theme
import Quorvel.Glass
import Quorvel.Focus

// A filled stadium button in the primary colour, with an optional leading icon that a small
// white spinner replaces while `busy`. Disabled, it is faded and ignores taps.
Rectangle {
    id: button

    property string text
    property string icon
    property bool busy: false
    signal clicked

    implicitWidth: content.implicitWidth + 48
    implicitHeight: 44
    radius: height / 2
    color: AppTheme.primary
    opacity: enabled ? 1 : 0.6
    Accessible.role: Accessible.Button
    Accessible.name: text
    activeFocusOnTab: true
    Keys.onSpacePressed: button.clicked()
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()

    InkRipple {
        id: ink
        anchors.fill: parent
        radius: button.radius
        color: AppTheme.onPrimary
        hovered: area.containsMouse
    }

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 8

        Item {
            visible: button.icon !== "" || button.busy
            width: 20
            height: 20
            anchors.verticalCenter: parent.verticalCenter

            AppIcon {
                anchors.centerIn: parent
                visible: !button.busy
                name: button.icon
                size: 20
                color: AppTheme.onPrimary
            }

            BusyIndicator {
                objectName: "buttonSpinner"
                anchors.centerIn: parent
                visible: button.busy
                running: button.busy
                width: 20
                height: 20
                padding: 0
                Material.accent: "white"
            }
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            color: AppTheme.onPrimary
            font.pixelSize: AppTheme.textButtonFontSize
            font.weight: Font.Medium
        }
    }

    FocusRing {}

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
