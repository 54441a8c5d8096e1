import QtQuick
import Quorvel.Theme

// One weakness of the demo prompt: its name in the error colour over a short description. Tag
// number `index` waits index × 200 ms, then grows from nothing with an elastic overshoot.
Rectangle {
    id: tag

    property string title
    property string description
    required property int index

    implicitWidth: texts.implicitWidth + 24
    implicitHeight: texts.implicitHeight + 12
    radius: 16
    color: AppTheme.withAlpha(AppTheme.error, 0.1)
    border.width: 1
    border.color: AppTheme.withAlpha(AppTheme.error, 0.3)
    scale: 0

    Column {
        id: texts
        x: 12
        y: 6

        Text {
            text: tag.title
            color: AppTheme.error
            font.pixelSize: 13
            font.bold: true
        }

        Text {
            text: tag.description
            color: AppTheme.onSurfaceVariant
            font.pixelSize: 11
        }
    }

    SequentialAnimation {
        running: true

        PauseAnimation {
            duration: tag.index * 200
        }

        NumberAnimation {
            target: tag
            property: "scale"
            from: 0
            to: 1
            duration: 400
            easing.type: Easing.OutElastic
            easing.amplitude: 1
            easing.period: 0.4
        }
    }
}
