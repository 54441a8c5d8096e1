import QtQuick
import Qt5Compat.GraphicalEffects
import Quorvel.Glass
import Quorvel.Focus

// The closing button: a full-width green stadium with 36 px margins over a soft glow of the same
// green, scaled by 1 + 0.05 × `pulse` (0 … 1).
Item {
    id: button

    property string text
    property real pulse: 0
    readonly property color green: "#33CC99"
    signal clicked

    implicitHeight: label.implicitHeight + 32
    scale: 1 + 0.05 * pulse
    Accessible.role: Accessible.Button
    Accessible.name: text
    activeFocusOnTab: true
    Keys.onSpacePressed: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    RectangularGlow {
        anchors.fill: face
        anchors.margins: -2
        glowRadius: 20
        spread: 0
        cornerRadius: 25 + glowRadius
        color: Qt.rgba(button.green.r, button.green.g, button.green.b, 0.4)
    }

    Rectangle {
        id: face
        objectName: "pulsingButtonFace"
        anchors.fill: parent
        anchors.leftMargin: 36
        anchors.rightMargin: 36
        radius: height / 2
        color: button.green

        FocusRing {
            control: button
            radius: face.radius + margin
        }

        InkRipple {
            id: ink
            anchors.fill: parent
            radius: face.radius
            color: "white"
            hovered: area.containsMouse
        }

        Text {
            id: label
            anchors.centerIn: parent
            text: button.text
            color: "white"
            font.pixelSize: 16
            font.bold: true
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
}
