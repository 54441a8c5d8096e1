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
    color: AppTheme.withAlpha(tint, 0.12)
    border.width: 1
    border.color: AppTheme.withAlpha(tint, 0.3)

    Text {
        id: label
        anchors.centerIn: parent
        text: badge.text
        color: badge.tint
        font.pixelSize: 11
        font.weight: Font.Medium
    }
}
