import QtQuick
import Quorvel.Theme
import Quorvel.Glass

// An extended floating action button: an icon and a label on a primary-coloured stadium with a
// soft shadow.
Item {
    id: fab

    property string icon
    property string text
    signal clicked

    implicitWidth: content.implicitWidth + 40
    implicitHeight: 56
    Accessible.role: Accessible.Button
    Accessible.name: text
    activeFocusOnTab: true

    Rectangle {
        // The shadow: a darker copy a little below.
        x: 0
        y: 3
        width: parent.width
        height: parent.height
        radius: AppTheme.fabRadius
        color: AppTheme.withAlpha(AppTheme.cardShadowColor, 0.35)
    }

    Rectangle {
        id: surface
        anchors.fill: parent
        radius: AppTheme.fabRadius
        color: AppTheme.primary
        border.width: fab.activeFocus ? 2 : 0
        border.color: AppTheme.onPrimary

        InkRipple {
            id: ink
            anchors.fill: parent
            radius: parent.radius
            hovered: area.containsMouse
            color: AppTheme.onPrimary
        }
    }

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 8

        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: fab.icon
            size: 24
            color: AppTheme.onPrimary
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: fab.text
            color: AppTheme.onPrimary
            font.pixelSize: 15
            font.weight: Font.Medium
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onPressed: mouse => ink.press(mouse.x, mouse.y)
        onReleased: ink.release()
        onCanceled: ink.release()
        onClicked: fab.clicked()
    }

    Keys.onSpacePressed: clicked()
    Keys.onReturnPressed: clicked()
}
