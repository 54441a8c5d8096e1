import QtQuick
import Quorvel.Theme
import Quorvel.Animation

// One sample post: a small platform badge beside the post's text. After `delayMs` it slides in
// from 0.3 of its width to the right while fading in, over 400 ms.
Rectangle {
    id: card

    property string label
    property string text
    property int delayMs: 0
    property real entrance: 0

    implicitHeight: Math.max(badge.height, post.implicitHeight) + 24
    radius: 8
    color: AppTheme.withAlpha(AppTheme.primary, 0.08)
    border.width: 1
    border.color: AppTheme.withAlpha(AppTheme.primary, 0.2)
    opacity: Curves.easeOut(entrance)
    transform: Translate {
        x: 0.3 * card.width * (1 - Curves.easeOutCubic(card.entrance))
    }

    Rectangle {
        id: badge
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: badgeText.implicitWidth + 16
        height: badgeText.implicitHeight + 8
        radius: 4
        color: AppTheme.primary

        Text {
            id: badgeText
            anchors.centerIn: parent
            text: card.label
            color: "white"
            font.pixelSize: 11
            font.bold: true
        }
    }

    Text {
        id: post
        anchors.left: badge.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: card.text
        color: AppTheme.onSurface
        font.pixelSize: 13
        lineHeightMode: Text.FixedHeight
        lineHeight: 13 * 1.4
        wrapMode: Text.Wrap
    }

    SequentialAnimation {
        running: true

        PauseAnimation {
            duration: card.delayMs
        }

        NumberAnimation {
            target: card
            property: "entrance"
            from: 0
            to: 1
            duration: 400
        }
    }
}
