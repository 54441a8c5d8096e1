import QtQuick
import Quorvel.Theme

// The thin line between the rows of a section: 1 px, inset 16 px on both sides.
Item {
    implicitHeight: 1
    implicitWidth: 320

    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        color: AppTheme.dividerColor
    }
}
