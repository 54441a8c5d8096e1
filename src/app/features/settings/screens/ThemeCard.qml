import QtQuick
import Quorvel.Theme
import Quorvel.Animation
import Quorvel.Focus

// One choice of the theme or language row: an icon (28 px) above its label (12 px) in a rounded
// box. The selected card has a 2 px primary border, a light primary fill, a primary icon and a
// semi-bold label; the change between the two looks takes 250 ms (ease-out cubic). A tap always
// reports, also on the selected card.
Item {
    id: card

    property string icon
    property string label
    property bool selected: false
    // 0 unselected … 1 selected.
    property real look: selected ? 1 : 0

    signal tapped

    Behavior on look {
        NumberAnimation {
            duration: 250
            easing.type: Easing.Bezier
            easing.bezierCurve: Curves.easeOutCubicPoints
        }
    }

    implicitWidth: 96
    implicitHeight: 84
    Accessible.role: Accessible.RadioButton
    Accessible.name: label
    activeFocusOnTab: true
    Keys.onSpacePressed: card.tapped()
    Keys.onReturnPressed: card.tapped()
    Keys.onEnterPressed: card.tapped()
    Accessible.checked: selected

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: AppTheme.withAlpha(AppTheme.primary, 0.1 * card.look)
        border.width: 1 + card.look
        border.color: AppTheme.mix(AppTheme.withAlpha(AppTheme.onSurfaceVariant, 0.25), AppTheme.primary, card.look)
    }

    Column {
        anchors.centerIn: parent
        spacing: 6

        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: card.icon
            size: 28
            color: AppTheme.mix(AppTheme.onSurfaceVariant, AppTheme.primary, card.look)
        }

        Text {
            objectName: "themeCardLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            text: card.label
            color: AppTheme.mix(AppTheme.onSurfaceVariant, AppTheme.primary, card.look)
            font.pixelSize: 12
            font.weight: card.selected ? Font.DemiBold : Font.Normal
        }
    }

    FocusRing {}

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: card.tapped()
    }
}
