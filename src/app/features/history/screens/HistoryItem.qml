import QtQuick
import Quorvel.Theme
import Quorvel.Glass

// One history row: the summary (up to two lines) and a chevron, then the time and the kind badge;
// a tap anywhere calls `tapped`. While searching, `summary` and `snippet` carry styled text with
// the matches marked.
Item {
    id: item

    property string summary
    property string timeText
    property string badgeText
    property bool isUser: true
    // A passage with a match when the summary shows none; empty otherwise.
    property string snippet

    signal tapped

    readonly property color badgeColor: isUser ? AppTheme.primary : AppTheme.secondary

    implicitWidth: 320
    implicitHeight: column.implicitHeight + 24
    objectName: "historyItem"

    InkRipple {
        id: ink
        anchors.fill: parent
        radius: 12
        color: AppTheme.primary
        hovered: area.containsMouse
    }

    Column {
        id: column
        x: 16
        y: 12
        width: parent.width - 32
        spacing: 8

        Row {
            width: parent.width
            spacing: 12

            Text {
                objectName: "historySummary"
                width: parent.width - chevron.width - parent.spacing
                anchors.verticalCenter: parent.verticalCenter
                text: item.summary
                textFormat: Text.StyledText
                color: AppTheme.onSurface
                font.pixelSize: 16
                font.weight: Font.Medium
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
            }
            AppIcon {
                id: chevron
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron_right"
                size: 20
                color: AppTheme.onSurfaceVariant
            }
        }

        Text {
            objectName: "historySnippet"
            visible: item.snippet !== ""
            width: parent.width
            text: item.snippet
            textFormat: Text.StyledText
            color: AppTheme.onSurfaceVariant
            font.pixelSize: 13
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
        }

        Row {
            spacing: 12

            Text {
                objectName: "historyTime"
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: item.timeText
                color: AppTheme.onSurfaceVariant
                font.pixelSize: 12
            }
            Rectangle {
                objectName: "historyBadge"
                anchors.verticalCenter: parent.verticalCenter
                width: badgeLabel.implicitWidth + 16
                height: badgeLabel.implicitHeight + 6
                radius: 4
                color: AppTheme.withAlpha(item.badgeColor, 0.15)
                border.width: 0.5
                border.color: AppTheme.withAlpha(item.badgeColor, 0.3)

                Text {
                    id: badgeLabel
                    objectName: "historyBadgeText"
                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    text: item.badgeText
                    color: item.badgeColor
                    font.pixelSize: 10
                    font.weight: Font.DemiBold
                }
            }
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
        onClicked: item.tapped()
    }
}
