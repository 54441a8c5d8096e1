import QtQuick
import Quorvel.Theme

// Fixed under the content at the end: how many people use it, and the closing button.
Column {
    id: section

    property string line
    property string buttonText
    property real pulse: 0
    signal started

    topPadding: 16
    bottomPadding: 24

    Text {
        x: 20
        width: section.width - 40
        text: section.line
        color: AppTheme.withAlpha(AppTheme.onSurfaceVariant, 0.7)
        font.pixelSize: 13
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }

    Item {
        width: 1
        height: 12
    }

    PulsingButton {
        objectName: "startButton"
        x: 20
        width: section.width - 40
        text: section.buttonText
        pulse: section.pulse
        onClicked: section.started()
    }

    Item {
        width: 1
        height: 20
    }
}
