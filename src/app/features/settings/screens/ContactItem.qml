import QtQuick
import Quorvel.Theme
import Quorvel.Glass
import Quorvel.Focus

// One contact detail: a rounded box with a leading icon, a small muted label above the value,
// and a copy icon at the right end. The whole box is tappable.
Item {
    id: item

    property string icon
    property string label
    property string value

    signal tapped

    implicitWidth: 320
    implicitHeight: 64
    Accessible.role: Accessible.Button
    Accessible.name: label + " " + value
    activeFocusOnTab: true
    Keys.onSpacePressed: item.tapped()
    Keys.onReturnPressed: item.tapped()
    Keys.onEnterPressed: item.tapped()

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: AppTheme.withAlpha(AppTheme.onSurfaceVariant, 0.06)
        border.width: 1
        border.color: AppTheme.withAlpha(AppTheme.onSurfaceVariant, 0.15)
    }

    InkRipple {
        id: ink
        anchors.fill: parent
        radius: 12
        hovered: area.containsMouse
    }

    AppIcon {
        id: leadingIcon
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        name: item.icon
        color: AppTheme.primary
    }

    Column {
        anchors.left: leadingIcon.right
        anchors.leftMargin: 12
        anchors.right: copyIcon.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            width: parent.width
            textFormat: Text.PlainText
            text: item.label
            color: AppTheme.onSurfaceVariant
            font.pixelSize: 12
            elide: Text.ElideRight
        }

        Text {
            objectName: "contactValue"
            width: parent.width
            textFormat: Text.PlainText
            text: item.value
            color: AppTheme.onSurface
            font.pixelSize: 14
            font.weight: Font.Medium
            elide: Text.ElideRight
        }
    }

    AppIcon {
        id: copyIcon
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        name: "content_copy"
        size: 20
        color: AppTheme.onSurfaceVariant
    }

    FocusRing {}

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onPressed: mouse => ink.press(mouse.x, mouse.y)
        onReleased: ink.release()
        onCanceled: ink.release()
        onClicked: item.tapped()
    }
}
