import QtQuick
import Quorvel.Theme

// The improved prompt as it is typed in, under a check-mark header; below it, once shown, the
// three strength bars and the two sample posts.
Column {
    id: card

    property string title
    property string typedText
    property bool detailsShown: false
    // [{ label, color }]; whether each bar shows and its value (0 … 100), in the same order
    property var bars: []
    property var barsShown: []
    property var barValues: []
    property bool postsShown: false
    // [{ label, text }]
    property var posts: []

    Row {
        spacing: 8

        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "check_circle"
            size: 20
            color: "#4CAF50"
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: card.title
            color: AppTheme.onSurface
            font.pixelSize: 17
            font.bold: true
        }
    }

    Item {
        width: 1
        height: 12
    }

    Text {
        objectName: "typedResult"
        width: card.width
        text: card.typedText
        color: AppTheme.onSurfaceVariant
        font.pixelSize: 15
        lineHeightMode: Text.FixedHeight
        lineHeight: 15 * 1.5
        wrapMode: Text.Wrap
    }

    Item {
        visible: card.detailsShown
        width: 1
        height: 16
    }

    Column {
        visible: card.detailsShown
        width: card.width
        spacing: 10

        Repeater {
            model: card.bars.length

            Loader {
                id: slot

                required property int index

                width: card.width
                active: card.barsShown[index] === true
                visible: active
                sourceComponent: AnimatedProgressItem {
                    objectName: "progressItem" + slot.index
                    label: card.bars[slot.index].label
                    barColor: card.bars[slot.index].color
                    value: card.barValues[slot.index] || 0
                }
            }
        }
    }

    Item {
        visible: card.postsShown
        width: 1
        height: 16
    }

    Column {
        visible: card.postsShown
        width: card.width
        spacing: 10

        Repeater {
            model: card.postsShown ? card.posts.length : 0

            VideoPreviewCard {
                required property int index

                objectName: "videoPreview" + index
                width: card.width
                label: card.posts[index].label
                text: card.posts[index].text
                delayMs: index * 300
            }
        }
    }
}
