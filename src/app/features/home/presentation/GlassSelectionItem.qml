import QtQuick
import Quorvel.Theme
import Quorvel.Glass
import Quorvel.Focus

// One choice of a selector: the name, an optional two-line description, tinted when chosen.
Item {
    id: item

    property string title
    property string subtitle
    property bool isSelected: false
    signal tapped

    implicitHeight: column.implicitHeight + 18 + 6
    Accessible.role: Accessible.ListItem
    Accessible.name: title
    activeFocusOnTab: true
    Keys.onSpacePressed: item.tapped()
    Keys.onReturnPressed: item.tapped()
    Keys.onEnterPressed: item.tapped()
    Accessible.selected: isSelected

    Rectangle {
        id: background
        anchors.fill: parent
        anchors.margins: 3
        radius: 16
        color: item.isSelected ? AppTheme.withAlpha(AppTheme.secondary, 0.15) : "transparent"
        clip: true

        Rectangle {
            anchors.fill: parent
            radius: 16
            color: AppTheme.withAlpha(AppTheme.secondary, 0.1)
            visible: area.containsMouse
        }
        InkRipple {
            id: ink
            anchors.fill: parent
            radius: 16
            color: AppTheme.withAlpha(AppTheme.secondary, 0.2)
        }

        Column {
            id: column
            x: 9
            y: 9
            width: parent.width - 18
            spacing: 4

            Text {
                width: parent.width
                textFormat: Text.PlainText
                text: item.title
                color: item.isSelected ? AppTheme.secondary : AppTheme.onSurface
                font.pixelSize: 16
                font.weight: item.isSelected ? Font.DemiBold : Font.Medium
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                visible: item.subtitle !== ""
                textFormat: Text.PlainText
                text: item.subtitle
                color: AppTheme.onSurfaceVariant
                font.pixelSize: 12
                lineHeight: 1.4
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
            }
        }

        FocusRing {
            control: item
        }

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
}
