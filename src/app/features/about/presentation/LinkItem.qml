import QtQuick
import Quorvel.Theme
import Quorvel.Glass
import Quorvel.Focus

// A link inside an expanded row: leading icon, a small label above the link text in the primary
// colour, and an "open outside" icon at the right. The whole item is tappable.
Item {
    id: item

    property string icon
    property string label
    property string linkText

    signal tapped

    implicitWidth: 320
    implicitHeight: 60
    Accessible.role: Accessible.Link
    Accessible.name: label + " " + linkText
    activeFocusOnTab: true
    Keys.onSpacePressed: item.tapped()
    Keys.onReturnPressed: item.tapped()
    Keys.onEnterPressed: item.tapped()

    InkRipple {
        id: ink
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        radius: 12
        hovered: area.containsMouse
    }

    AppIcon {
        id: leadingIcon
        anchors.left: parent.left
        anchors.leftMargin: 24
        anchors.verticalCenter: parent.verticalCenter
        name: item.icon
        size: 22
        color: AppTheme.onSurfaceVariant
    }

    Column {
        anchors.left: leadingIcon.right
        anchors.leftMargin: 16
        anchors.right: openIcon.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            width: parent.width
            textFormat: Text.PlainText
            text: item.label
            color: AppTheme.onSurfaceVariant
            font.pixelSize: 12
        }

        Text {
            objectName: "linkText"
            width: parent.width
            textFormat: Text.PlainText
            text: item.linkText
            color: AppTheme.primary
            font.pixelSize: 14
            font.weight: Font.Medium
            elide: Text.ElideRight
        }
    }

    AppIcon {
        id: openIcon
        anchors.right: parent.right
        anchors.rightMargin: 24
        anchors.verticalCenter: parent.verticalCenter
        name: "open_in_new"
        size: 18
        color: AppTheme.onSurfaceVariant
    }

    FocusRing {}

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onPressed: mouse => ink.press(mouse.x - ink.x, mouse.y)
        onReleased: ink.release()
        onCanceled: ink.release()
        onClicked: item.tapped()
    }
}
