import QtQuick
import Quorvel.Theme

// A small rounded label in one colour: the text in that colour on a pale tint of it.
Rectangle {
    id: badge

    property string text
    property color tint: AppTheme.primary

    implicitWidth: label.implicitWidth + 12
    implicitHeight: label.implicitHeight + 4
    radius: 4
    color: AppTheme.withAlpha(tint, 0.16)
    border.width: 1
    border.color: AppTheme.withAlpha(tint, 0.45)

    Text {
        id: label
        anchors.centerIn: parent
        text: badge.text
        // The tint, deepened on light glass and brightened on dark glass so that it reads.
        color: AppTheme.mix(Qt.darker(badge.tint, 1.35), Qt.lighter(badge.tint, 1.5), AppTheme.darkness)
        font.pixelSize: 11
        font.weight: Font.DemiBold
    }
}
