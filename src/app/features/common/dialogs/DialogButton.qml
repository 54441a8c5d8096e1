import QtQuick
import Quorvel.Theme
import Quorvel.Glass
import Quorvel.Focus

// A flat text button for dialogs (primary colour, 14 px, medium weight).
Item {
    id: button

    property string text
    property color color: AppTheme.primary
    signal clicked

    implicitWidth: label.implicitWidth + 24
    implicitHeight: 40
    Accessible.role: Accessible.Button
    Accessible.name: text
    activeFocusOnTab: true
    Keys.onSpacePressed: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    InkRipple {
        id: ink
        anchors.fill: parent
        radius: height / 2
        color: button.color
        hovered: area.containsMouse
    }

    FocusRing {
        radius: height / 2
    }

    Text {
        id: label
        anchors.centerIn: parent
        text: button.text
        color: button.color
        font.pixelSize: AppTheme.textButtonFontSize
        font.weight: Font.Medium
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onPressed: mouse => ink.press(mouse.x, mouse.y)
        onReleased: ink.release()
        onCanceled: ink.release()
        onClicked: button.clicked()
    }
}
