import QtQuick
import Quorvel.Theme
import Quorvel.Glass

// One filter of the template list; the selected one has bold text in the primary colour on a
// tint of it.
Rectangle {
    id: chip

    property string text
    property bool selected: false
    signal clicked

    implicitWidth: label.implicitWidth + 28
    implicitHeight: 34
    radius: AppTheme.chipRadius
    color: selected ? AppTheme.chipSelectedColor : AppTheme.mix(Qt.rgba(1, 1, 1, 0.45), Qt.rgba(1, 1, 1, 0.06),
                                                                 AppTheme.darkness)
    border.width: 1
    border.color: selected ? AppTheme.withAlpha(AppTheme.primary, 0.4) : AppTheme.fieldBorderColor
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.checked: selected

    InkRipple {
        id: ink
        anchors.fill: parent
        radius: chip.radius
        hovered: area.containsMouse
        color: AppTheme.primary
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: -3
        radius: chip.radius + 3
        color: "transparent"
        border.width: 2
        border.color: AppTheme.primary
        visible: chip.activeFocus
    }

    Text {
        id: label
        objectName: "chipLabel"
        anchors.centerIn: parent
        text: chip.text
        // The primary colour, brightened on dark glass so that it reads.
        color: chip.selected ? AppTheme.mix(AppTheme.primary, Qt.lighter(AppTheme.primary, 1.5),
                                            AppTheme.darkness) : AppTheme.onSurface
        font.pixelSize: AppTheme.chipFontSize
        font.weight: chip.selected ? Font.Bold : Font.Normal
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onPressed: mouse => ink.press(mouse.x, mouse.y)
        onReleased: ink.release()
        onCanceled: ink.release()
        onClicked: chip.clicked()
    }

    Keys.onSpacePressed: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
}
