import QtQuick
import Qt5Compat.GraphicalEffects
import Quorvel.Theme
import Quorvel.Glass
import Quorvel.Focus

// The centred pill that rewrites the demo prompt: a primary gradient, a magic-wand icon and the
// label, over a glow that breathes with `glow` (0 … 1).
Item {
    id: button

    property string text
    property real glow: 0
    signal clicked

    implicitHeight: pill.height
    Accessible.role: Accessible.Button
    Accessible.name: text
    activeFocusOnTab: true
    Keys.onSpacePressed: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    RectangularGlow {
        anchors.fill: pill
        glowRadius: 15 + 10 * button.glow
        spread: 0
        cornerRadius: pill.radius + glowRadius
        color: AppTheme.primary
        opacity: 0.3 + 0.2 * button.glow
    }

    Rectangle {
        id: pill
        objectName: "upgradePill"
        anchors.horizontalCenter: parent.horizontalCenter
        width: row.implicitWidth + 64
        height: row.implicitHeight + 28
        radius: 26
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop {
                position: 0
                color: AppTheme.primary
            }
            GradientStop {
                position: 1
                color: AppTheme.withAlpha(AppTheme.primary, 0.9)
            }
        }

        InkRipple {
            id: ink
            anchors.fill: parent
            radius: pill.radius
            color: AppTheme.onPrimary
            hovered: area.containsMouse
        }

        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8

            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "auto_fix_high"
                size: 20
                color: "white"
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                color: AppTheme.onPrimary
                font.pixelSize: 16
                font.bold: true
            }
        }

        FocusRing {
            control: button
            radius: pill.radius + margin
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
