import QtQuick
import Quorvel.Theme

// The demo prompt as it is typed in, under a light-bulb header, and once shown its three
// weaknesses in a wrapping row.
Column {
    id: card

    property string title
    property string typedText
    property bool tagsShown: false
    // [{ title, description }]
    property var tags: []

    Row {
        spacing: 8

        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "lightbulb_outline"
            size: 18
            color: AppTheme.primary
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
        objectName: "typedPrompt"
        width: card.width
        text: card.typedText
        color: AppTheme.onSurfaceVariant
        font.pixelSize: 15
        lineHeightMode: Text.FixedHeight
        lineHeight: 15 * 1.5
        wrapMode: Text.Wrap
    }

    Item {
        visible: card.tagsShown
        width: 1
        height: 12
    }

    Flow {
        objectName: "problemTags"
        visible: card.tagsShown
        width: card.width
        spacing: 8

        Repeater {
            model: card.tagsShown ? card.tags.length : 0

            ProblemTag {
                objectName: "problemTag" + index
                title: card.tags[index].title
                description: card.tags[index].description
            }
        }
    }
}
